#include "platform/media/capture_session.h"

#include <QFileDialog>
#include <QImage>
#include <QObject>
#include <QPainter>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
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

}  // namespace

// The preview's state: the frame shown and the picture chooser.
struct CapturePreviewView::PreviewImpl : ui::View::Impl {
    QImage frame;
    std::shared_ptr<ui::Button> chooseButton;
};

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

    Impl() { decoder.setMaxThreadCount(1); }
    ~Impl() {
        decoder.waitForDone();
        mainContext.reset();  // drops results still queued for a session that is gone
    }

    bool makeCamera();
    // Takes a frame for decoding; false (the frame dropped) while stopped or busy.
    bool accept();
    void decode(QImage picture, bool showDecoded);
    void decode(backend::FrameConversion frame);
    void deliver(const QImage& shown, std::vector<MachineReadableCode> codes);
    void finishDecoding(QImage shown, std::vector<MachineReadableCode> codes);
    void show(const QImage& frame);
};

bool CaptureSession::Impl::makeCamera() {
    backend::Backend* media = multimediaBackend();
    if (media == nullptr)
        return false;
    // The camera goes before this state (the session's destructor stops and drops it).
    camera = media->makeCamera(
        [this](backend::FrameConversion frame) { decode(std::move(frame)); },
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

void CaptureSession::Impl::decode(QImage picture, bool showDecoded) {
    if (!accept())
        return;
    if (!showDecoded)
        show(picture);
    // The pool's job ends before the state it uses: the destructor waits for it.
    decoder.start([this, picture = std::move(picture), showDecoded] {
        auto codes = readCodes(picture);
        finishDecoding(showDecoded ? picture : QImage(), std::move(codes));
    });
}

// A camera frame: converted to pixels on the decoder's thread, which keeps the main thread
// free; the converted frame comes back as the preview's picture.
void CaptureSession::Impl::decode(backend::FrameConversion frame) {
    if (!accept())
        return;
    decoder.start([this, frame = std::move(frame)] {
        QImage picture = frame();
        auto codes = readCodes(picture);
        finishDecoding(std::move(picture), std::move(codes));
    });
}

// On the decoder's thread: hands the outcome to the main thread and frees the slot there.
void CaptureSession::Impl::finishDecoding(QImage shown, std::vector<MachineReadableCode> codes) {
    std::weak_ptr<Impl> weak = weak_from_this();
    QMetaObject::invokeMethod(
        mainContext.get(),
        [weak, shown = std::move(shown), codes = std::move(codes)]() mutable {
            if (auto self = weak.lock())
                self->deliver(shown, std::move(codes));
        },
        Qt::QueuedConnection);
}

void CaptureSession::Impl::deliver(const QImage& shown, std::vector<MachineReadableCode> codes) {
    ++decoded;
    decoding = false;
    if (!shown.isNull())
        show(shown);
    std::erase_if(codes,
                  [this](const MachineReadableCode& code) { return !types.count(code.type); });
    if (!running || codes.empty())
        return;
    if (auto listener = delegate.lock())
        listener->captureOutput(codes);
}

void CaptureSession::Impl::show(const QImage& frame) {
    if (!preview)
        return;
    preview->preview().frame = frame;
    preview->preview().update();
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
    impl_->decode(ui::qImageOf(frame), false);
}

bool CaptureSession::injectPicture(const std::string& path) {
    QImage picture(QString::fromStdString(path));
    if (picture.isNull()) {
        foundation::log("capture: not a picture");
        return false;
    }
    impl_->decode(std::move(picture), false);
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
        if (state.frame.isNull())
            return;
        painter.drawImage(aspectFillRect(QSizeF(state.frame.size()), bounds.size()), state.frame);
    };
}

CapturePreviewView::PreviewImpl& CapturePreviewView::preview() const {
    return static_cast<PreviewImpl&>(impl());
}

std::optional<ui::Rect> CapturePreviewView::transformedBounds(const ui::Rect& bounds) const {
    const QImage& frame = preview().frame;
    if (frame.isNull())
        return std::nullopt;
    const QRectF shown =
        aspectFillRect(QSizeF(frame.size()), QSizeF(this->bounds().width, this->bounds().height));
    const double scale = shown.width() / frame.width();
    return ui::Rect{shown.x() + bounds.x * scale, shown.y() + bounds.y * scale,
                    bounds.width * scale, bounds.height * scale};
}

ui::Image CapturePreviewView::currentFrame() const {
    return wrap(preview().frame);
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
