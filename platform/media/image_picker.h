#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/image.h"

namespace vlm::ui {
class ViewController;
}

namespace vlm::media {

// What a person picked: a picture (originalImage) or a video (mediaURL, its local file).
struct PickedMedia {
    std::optional<std::string> mediaURL;
    std::optional<ui::Image> originalImage;
};

// Lets a person pick a picture or a video. The photo library is a file chooser over the
// window; the camera is offered only where cameraAccess() says one may be used (there is
// none on a desktop without one). The choice, or the cancel, arrives on a later turn; the
// chooser is closed by then.
class ImagePicker : public std::enable_shared_from_this<ImagePicker> {
  public:
    enum class SourceType { PhotoLibrary, Camera };
    enum class MediaKind { Images, Movies };

    // The library always; the camera when cameraAccess() is Available.
    static bool isSourceTypeAvailable(SourceType source);
    static std::shared_ptr<ImagePicker> make(SourceType source, MediaKind kind);

    SourceType sourceType() const { return source_; }
    MediaKind mediaKind() const { return kind_; }
    void setDidFinishPicking(std::function<void(const PickedMedia&)> handler);
    void setDidCancel(std::function<void()> handler);

    // Opens the chooser over host's window. A picture that does not decode counts as a
    // cancel.
    void present(const std::shared_ptr<ui::ViewController>& host);
    bool isPresented() const { return presented_; }

    // Tests: what the next presented picker chooses, instead of opening a chooser: a file's
    // path, or the empty text for a person who cancels. Kept until changed.
    static void setChoiceForTesting(std::optional<std::string> path);
    // The picker open now, if any.
    static std::shared_ptr<ImagePicker> presentedPicker();

  private:
    ImagePicker(SourceType source, MediaKind kind) : source_(source), kind_(kind) {}
    void choose(const std::string& path);

    SourceType source_;
    MediaKind kind_;
    bool presented_ = false;
    std::function<void(const PickedMedia&)> didFinish_;
    std::function<void()> didCancel_;
};

// Presents a picker of source and kind over host: picked runs with what the person chose,
// or cancelled (when given) when they chose nothing, on a later turn. The picker keeps
// itself while it is open, so the screen need not hold it.
void presentImagePicker(const std::shared_ptr<ui::ViewController>& host,
                        ImagePicker::SourceType source, ImagePicker::MediaKind kind,
                        std::function<void(const PickedMedia&)> picked,
                        std::function<void()> cancelled = nullptr);

}  // namespace vlm::media
