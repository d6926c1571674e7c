#include "platform/media/capture_session.h"

#include <QFileDialog>
#include <QImage>
#include <QObject>
#include <QPainter>
#include <QPointer>
#include <QThreadPool>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <utility>

#include "platform/foundation/log.h"
#include "platform/media/camera_probe.h"
#include "platform/media/code_reader_p.h"
#include "platform/media/multimedia_backend_p.h"
#include "platform/media/multimedia_loader_p.h"
#include "platform/ui/image_p.h"
#include "platform/ui/view_p.h"

namespace vlm::media {
namespace {

std::atomic<bool>& pictureSourceEnabled() {
    static std::atomic<bool> enabled{true};
    return enabled;
}

constexpr double kChooseButtonHeight = 44;

// The reader takes a few megabytes of working memory for every frame and frees it again.
// With the C library's default settings that memory goes back to the system after each frame
// and is faulted in and zeroed anew for the next, which costs several times the decoding
// itself. Once a camera session runs, freed memory up to these sizes stays in the process.
void keepDecoderMemoryBetweenFrames() {
#ifdef __GLIBC__
    static const bool kept = [] {
        constexpr int kLargestHeapBlock = 16 << 20;  // larger blocks are mapped on their own
        constexpr int kFreeMemoryKept = 64 << 20;
        return mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock) == 1 &&
               mallopt(M_TRIM_THRESHOLD, kFreeMemoryKept) == 1;
    }();
    (void)kept;
#endif
}

ui::Image wrap(QImage pixels) {
    auto impl = std::make_shared<ui::Image::Impl>();
    impl->image = std::move(pixels);
    return ui::Image(impl);
}

// The rectangle an image of size fills in bounds when scaled to cover them, centred.
QRectF aspectFillRect(const QSizeF& image, const QSizeF& bounds) {
    const QSizeF size = image.scaled(bounds, Qt::KeepAspectRatioByExpanding);
    return {(bounds.width() - size.width()) / 2, (bounds.height() - size.height()) / 2,
            size.width(), size.height()};
}

// The preview's picture of frame: exactly pixels in size, the frame filling it (aspect fill,
// cut at the edges), drawn into buffer when it is free to reuse. Made off the main thread, so
// painting the preview there is a plain copy of pixels.
QImage previewPicture(const QImage& frame, const QSize& pixels, double pixelRatio, QImage& buffer) {
    if (buffer.size() != pixels || buffer.format() != QImage::Format_RGB32)
        buffer = QImage(pixels, QImage::Format_RGB32);
    {
        buffer.fill(Qt::black);  // as the view's background shows through a frame
        QPainter painter(&buffer);
        painter.drawImage(aspectFillRect(QSizeF(frame.size()), QSizeF(pixels)), frame);
    }
    if (buffer.devicePixelRatio() != pixelRatio)
        buffer.setDevicePixelRatio(pixelRatio);
    return buffer;
}

}  // namespace

// The preview's state: the picture shown, the size of the frame it was made from, and the
// picture chooser.
struct CapturePreviewView::PreviewImpl : ui::View::Impl {
    QImage picture;
    QSize frameSize;
    std::shared_ptr<ui::Button> chooseButton;
};

namespace {

// What the decoder's thread needs to make the preview's picture: its size in device pixels
// (empty: no picture is made).
struct PreviewTarget {
    QSize pixels;
    double pixelRatio = 1;
};

}  // namespace

struct CaptureSession::Impl : std::enable_shared_from_this<CaptureSession::Impl> {
    CaptureSource source = CaptureSource::Pictures;
    bool hasInput = false;
    bool running = false;
    std::weak_ptr<CaptureMetadataOutputDelegate> delegate;
    std::set<CodeType> types;
    std::shared_ptr<CapturePreviewView> preview;

    std::atomic<std::size_t> decoded{0};
    std::atomic<std::size_t> dropped{0};
    std::atomic<bool> decoding{false};

    // Results come back to the main thread through this object's queue.
    std::unique_ptr<QObject> mainContext = std::make_unique<QObject>();
    QThreadPool decoder;

    std::unique_ptr<backend::Camera> camera;
    // The decoder thread's two preview pictures, drawn into in turn: the one not shown is
    // free again once the main thread has taken the newer one.
    QImage previewBuffers[2];
    int nextBuffer = 0;

    Impl() { decoder.setMaxThreadCount(1); }
    ~Impl() {
        decoder.waitForDone();
        mainContext.reset();  // drops results still queued for a session that is gone
    }

    bool makeCamera();
    // Takes a frame for decoding; false (the frame dropped) while stopped or busy.
    bool accept();
    PreviewTarget previewTarget() const;
    void decode(QImage picture);
    void decode(backend::CameraFrame frame);
    // On the decoder's thread: reads the frame, hands its codes to the main thread at once,
    // then makes and hands over the preview's picture (from shown, else from frame), which
    // ends the frame.
    void process(const QImage& frame, const PreviewTarget& target,
                 const std::function<QImage()>& shown = {});
    void deliver(QSize frameSize, std::vector<MachineReadableCode> codes);
    void finish(QImage picture);
    // Queues work for the main thread, dropped when the session is gone by then.
    template <class Work>
    void onMainThread(Work work);
};

bool CaptureSession::Impl::makeCamera() {
    backend::Backend* media = multimediaBackend();
    if (media == nullptr)
        return false;
    // The camera goes before this state (the session's destructor stops and drops it).
    camera = media->makeCamera(
        [this](backend::CameraFrame frame) { decode(std::move(frame)); },
        [](const QString& text) { foundation::log("camera: " + text.toStdString()); });
    return true;
}

bool CaptureSession::Impl::accept() {
    bool idle = false;
    if (!running || !decoding.compare_exchange_strong(idle, true)) {
        ++dropped;
        return false;
    }
    return true;
}

PreviewTarget CaptureSession::Impl::previewTarget() const {
    if (!preview)
        return {};
    const ui::Rect area = preview->bounds();
    const double ratio = preview->impl().widget()->devicePixelRatioF();
    return {QSize(int(std::ceil(area.width * ratio)), int(std::ceil(area.height * ratio))), ratio};
}

void CaptureSession::Impl::decode(QImage picture) {
    if (!accept())
        return;
    // The pool's job ends before the state it uses: the destructor waits for it.
    decoder.start([this, picture = std::move(picture), target = previewTarget()] {
        process(picture, target);
    });
}

// A camera frame, converted on the decoder's thread, which keeps the main thread free: the
// reader gets the frame's grey samples where the camera delivers them apart, and the colour
// conversion is left for the preview, after the codes went out.
void CaptureSession::Impl::decode(backend::CameraFrame frame) {
    if (!accept())
        return;
    decoder.start([this, frame = std::move(frame), target = previewTarget()] {
        const QImage grey = frame.luminance();
        if (grey.isNull())
            process(frame.colour(), target);
        else
            process(grey, target, frame.colour);
    });
}

void CaptureSession::Impl::process(const QImage& frame, const PreviewTarget& target,
                                   const std::function<QImage()>& shown) {
    auto codes = readCodes(frame);
    onMainThread([size = frame.size(), codes = std::move(codes)](Impl& self) mutable {
        self.deliver(size, std::move(codes));
    });
    QImage picture = shown ? shown() : frame;
    // A preview not laid out yet when the frame came gets the whole frame, scaled as painted.
    if (!target.pixels.isEmpty() && !picture.isNull()) {
        picture =
            previewPicture(picture, target.pixels, target.pixelRatio, previewBuffers[nextBuffer]);
        nextBuffer = 1 - nextBuffer;
    }
    onMainThread(
        [picture = std::move(picture)](Impl& self) mutable { self.finish(std::move(picture)); });
}

template <class Work>
void CaptureSession::Impl::onMainThread(Work work) {
    QMetaObject::invokeMethod(
        mainContext.get(),
        [weak = weak_from_this(), work = std::move(work)]() mutable {
            if (auto self = weak.lock())
                work(*self);
        },
        Qt::QueuedConnection);
}

void CaptureSession::Impl::deliver(QSize frameSize, std::vector<MachineReadableCode> codes) {
    if (preview && !frameSize.isEmpty())
        preview->preview().frameSize = frameSize;  // the codes' bounds map onto this frame
    std::erase_if(codes,
                  [this](const MachineReadableCode& code) { return !types.count(code.type); });
    if (!running || codes.empty())
        return;
    if (auto listener = delegate.lock())
        listener->captureOutput(codes);
}

void CaptureSession::Impl::finish(QImage picture) {
    if (preview && !picture.isNull()) {
        preview->preview().picture = std::move(picture);
        preview->preview().update();
    }
    ++decoded;
    decoding = false;
}

CaptureSession::CaptureSession() : impl_(std::make_shared<Impl>()) {}

CaptureSession::~CaptureSession() {
    impl_->camera.reset();
}

std::shared_ptr<CaptureSession> CaptureSession::make() {
    return std::shared_ptr<CaptureSession>(new CaptureSession());
}

CaptureInputResult CaptureSession::addVideoInput() {
    switch (cameraAccess()) {
        case CameraAccess::Denied:
            return CaptureInputResult::NotAllowed;
        case CameraAccess::Available:
            if (!impl_->makeCamera())
                return CaptureInputResult::NoDevice;
            impl_->source = CaptureSource::Camera;
            break;
        case CameraAccess::NoCamera:
            if (!pictureSourceEnabled())
                return CaptureInputResult::NoDevice;
            impl_->source = CaptureSource::Pictures;
            break;
    }
    impl_->hasInput = true;
    return CaptureInputResult::Added;
}

bool CaptureSession::hasInput() const {
    return impl_->hasInput;
}

CaptureSource CaptureSession::source() const {
    return impl_->source;
}

void CaptureSession::setMetadataOutput(std::weak_ptr<CaptureMetadataOutputDelegate> delegate,
                                       std::set<CodeType> types) {
    impl_->delegate = std::move(delegate);
    impl_->types = std::move(types);
}

std::shared_ptr<CapturePreviewView> CaptureSession::previewView() {
    if (impl_->preview)
        return impl_->preview;
    impl_->preview = std::shared_ptr<CapturePreviewView>(new CapturePreviewView());
    impl_->preview->setName("previewLayer");
    if (impl_->hasInput && impl_->source == CaptureSource::Pictures) {
        auto button = ui::Button::make();
        button->setName("choosePictureButton");
        button->setTitle("Resim Seç");
        button->setTitleColor(ui::Color::whiteColor());
        button->setBackgroundColor(ui::Color::white(0, 0.55));
        std::weak_ptr<CaptureSession> weak = weak_from_this();
        button->addAction([weak] {
            const QString path = QFileDialog::getOpenFileName(
                nullptr, "Resim Seç", QString(), "Resimler (*.png *.jpg *.jpeg *.bmp *.gif)");
            if (auto self = weak.lock(); self && !path.isEmpty())
                self->injectPicture(path.toStdString());
        });
        impl_->preview->preview().chooseButton = button;
        impl_->preview->addSubview(button);
    }
    return impl_->preview;
}

void CaptureSession::startRunning() {
    if (impl_->running || !impl_->hasInput)
        return;
    keepDecoderMemoryBetweenFrames();
    impl_->running = true;
    if (impl_->camera)
        impl_->camera->start();
}

void CaptureSession::stopRunning() {
    if (!impl_->running)
        return;
    impl_->running = false;
    if (impl_->camera)
        impl_->camera->stop();
}

bool CaptureSession::isRunning() const {
    return impl_->running;
}

void CaptureSession::injectFrame(const ui::Image& frame) {
    impl_->decode(ui::qImageOf(frame));
}

bool CaptureSession::injectPicture(const std::string& path) {
    QImage picture(QString::fromStdString(path));
    if (picture.isNull()) {
        foundation::log("capture: not a picture");
        return false;
    }
    impl_->decode(std::move(picture));
    return true;
}

std::size_t CaptureSession::decodedFrameCount() const {
    return impl_->decoded;
}

std::size_t CaptureSession::droppedFrameCount() const {
    return impl_->dropped;
}

bool CaptureSession::isDecoding() const {
    return impl_->decoding;
}

void CaptureSession::setPictureSourceEnabled(bool enabled) {
    pictureSourceEnabled() = enabled;
}

// CapturePreviewView.

CapturePreviewView::CapturePreviewView() : ui::View(std::make_unique<PreviewImpl>()) {
    setClipsToBounds(true);
    setBackgroundColor(ui::Color::black());
    auto& state = preview();
    state.paintContent = [&state](QPainter& painter, const QRectF& bounds) {
        if (state.picture.isNull())
            return;
        // Made for these bounds, the picture is copied as it is; any other is scaled to fill
        // them until the next frame.
        const QSizeF made = state.picture.deviceIndependentSize();
        if (std::abs(made.width() - bounds.width()) < 1 &&
            std::abs(made.height() - bounds.height()) < 1)
            painter.drawImage(QPointF(0, 0), state.picture);
        else
            painter.drawImage(aspectFillRect(made, bounds.size()), state.picture);
    };
}

CapturePreviewView::PreviewImpl& CapturePreviewView::preview() const {
    return static_cast<PreviewImpl&>(impl());
}

std::optional<ui::Rect> CapturePreviewView::transformedBounds(const ui::Rect& bounds) const {
    const QSize frame = preview().frameSize;
    if (frame.isEmpty())
        return std::nullopt;
    const QRectF shown =
        aspectFillRect(QSizeF(frame), QSizeF(this->bounds().width, this->bounds().height));
    const double scale = shown.width() / frame.width();
    return ui::Rect{shown.x() + bounds.x * scale, shown.y() + bounds.y * scale,
                    bounds.width * scale, bounds.height * scale};
}

ui::Image CapturePreviewView::currentFrame() const {
    return wrap(preview().picture);
}

std::shared_ptr<ui::Button> CapturePreviewView::choosePictureButton() const {
    return preview().chooseButton;
}

void CapturePreviewView::layoutSubviews() {
    if (auto button = preview().chooseButton) {
        const ui::Rect area = bounds();
        button->setFrame({0, area.height - kChooseButtonHeight, area.width, kChooseButtonHeight});
    }
}

}  // namespace vlm::media
