/*
 * Turns one file choice into either a picked picture or video, or a cancel. present() gets a path
 * from a file dialog or from the test choice, and both routes end in choose(), which builds the
 * result and posts it to the main run loop. Handlers are read when that posted task runs, so they
 * should be set before present(). The picker must be owned by a shared_ptr, because its callbacks
 * hold a share of it to keep it alive.
 */
#include "platform/media/image_picker.h"

#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <QStandardPaths>

#include "platform/foundation/run_loop.h"
#include "platform/media/camera_probe.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/view_p.h"

namespace vlm::media {
namespace {

std::optional<std::string> testChoice;
// Weak, so that remembering the picker here does not prolong its life.
std::weak_ptr<ImagePicker> openPicker;

QString filterOf(ImagePicker::MediaKind kind) {
    return kind == ImagePicker::MediaKind::Images
               ? QStringLiteral("Resimler (*.jpg *.jpeg *.png *.gif)")
               : QStringLiteral("Videolar (*.mp4 *.m4v *.mov *.avi *.mpg *.mpeg *.webm)");
}

// Where a person keeps pictures (or videos), else the home folder: never the folder the
// program happened to start in.
QString startFolder(ImagePicker::MediaKind kind) {
    const auto place = kind == ImagePicker::MediaKind::Movies ? QStandardPaths::MoviesLocation
                                                              : QStandardPaths::PicturesLocation;
    const QString folder = QStandardPaths::writableLocation(place);
    // writableLocation can name a folder that does not exist, so a non-empty answer is not enough.
    return !folder.isEmpty() && QDir(folder).exists() ? folder : QDir::homePath();
}

}  // namespace

bool ImagePicker::isSourceTypeAvailable(SourceType source) {
    return source == SourceType::PhotoLibrary || cameraAccess() == CameraAccess::Available;
}

// The constructor is private, out of make_shared's reach, hence the plain new.
std::shared_ptr<ImagePicker> ImagePicker::make(SourceType source, MediaKind kind) {
    return std::shared_ptr<ImagePicker>(new ImagePicker(source, kind));
}

void ImagePicker::setDidFinishPicking(std::function<void(const PickedMedia&)> handler) {
    didFinish_ = std::move(handler);
}

void ImagePicker::setDidCancel(std::function<void()> handler) {
    didCancel_ = std::move(handler);
}

void ImagePicker::setChoiceForTesting(std::optional<std::string> path) {
    testChoice = std::move(path);
}

std::shared_ptr<ImagePicker> ImagePicker::presentedPicker() {
    return openPicker.lock();
}

void ImagePicker::present(const std::shared_ptr<ui::ViewController>& host) {
    // A repeated call while a choice is pending is ignored; choose() clears the flag, after which
    // the picker can be presented again.
    if (presented_ || !isSourceTypeAvailable(source_))
        return;
    presented_ = true;
    openPicker = weak_from_this();
    auto self = shared_from_this();
    if (testChoice) {
        // The path is copied now, so changing the test choice later does not affect this pick.
        foundation::RunLoop::main().post([self, path = *testChoice] { self->choose(path); });
        return;
    }
    QWidget* parent = host ? host->view()->impl().widget()->window() : nullptr;
    auto* dialog =
        new QFileDialog(parent, QStringLiteral("Seç"), startFolder(kind_), filterOf(kind_));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                     [self](const QString& file) { self->choose(file.toStdString()); });
    // Both connections hold self, which keeps the picker alive until the closed dialog is deleted
    // and drops them. The empty path stands for a cancel.
    QObject::connect(dialog, &QFileDialog::rejected, dialog, [self] { self->choose({}); });
    dialog->open();
}

void ImagePicker::choose(const std::string& path) {
    // Lets only the first outcome of each presentation through.
    if (!presented_)
        return;
    presented_ = false;
    PickedMedia picked;
    if (!path.empty() && kind_ == MediaKind::Movies) {
        picked.mediaURL = path;
    } else if (!path.empty()) {
        // An undecodable picture leaves picked empty, so chosen is false and didCancel_ runs; a
        // video's path is passed on without being opened.
        if (auto image = ui::Image::fromFile(path); !image.isEmpty())
            picked.originalImage = image;
    }
    const bool chosen = picked.mediaURL || picked.originalImage;
    auto self = shared_from_this();
    foundation::RunLoop::main().post([self, picked, chosen] {
        if (chosen && self->didFinish_)
            self->didFinish_(picked);
        else if (!chosen && self->didCancel_)
            self->didCancel_();
    });
}

void presentImagePicker(const std::shared_ptr<ui::ViewController>& host,
                        ImagePicker::SourceType source, ImagePicker::MediaKind kind,
                        std::function<void(const PickedMedia&)> picked,
                        std::function<void()> cancelled) {
    auto picker = ImagePicker::make(source, kind);
    picker->setDidFinishPicking(std::move(picked));
    picker->setDidCancel(std::move(cancelled));
    picker->present(host);
}

}  // namespace vlm::media
