#pragma once

#include <memory>

#include "platform/ui/geometry.h"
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

  protected:
    Window();

  private:
    std::shared_ptr<ViewController> root_;
};

}  // namespace vlm::ui
