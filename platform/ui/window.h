#pragma once

#include <memory>
#include <optional>

#include "platform/foundation/run_loop.h"
#include "platform/ui/geometry.h"
#include "platform/ui/image.h"
#include "platform/ui/view.h"
#include "platform/ui/view_controller.h"

namespace vlm::ui {

// The application window: the phone-sized top-level window with a root view controller.
class Window : public View {
  public:
    static std::shared_ptr<Window> make(Rect frame);
    void setRootViewController(std::shared_ptr<ViewController> root);
    std::shared_ptr<ViewController> rootViewController() const;
    void makeKeyAndVisible();
    // The controller shown on top: the root, or the last one presented over it.
    std::shared_ptr<ViewController> topPresentedViewController() const;

    // The launch screen: puts the window on the desktop at once with picture over all of it,
    // before any controller is made, so the first frame needs nothing else. The window is
    // not key yet and no appearance runs: makeKeyAndVisible still does both. The picture
    // stays over everything until removeLaunchImage.
    void showLaunchImage(const Image& picture);
    void removeLaunchImage();
    // When the launch picture was first painted (the run loop's clock): none before that,
    // and none once it is gone.
    std::optional<foundation::WallTime> launchImageShownSince() const;

  protected:
    Window();

  private:
    std::shared_ptr<ViewController> root_;
    std::shared_ptr<View> launchImage_;
    std::optional<foundation::WallTime> launchImagePaintedAt_;
};

}  // namespace vlm::ui
