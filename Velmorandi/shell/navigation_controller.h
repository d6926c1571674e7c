#pragma once

#include "platform/ui/navigation_controller.h"

namespace vlm::shell {

// The content navigation controller, made by the storyboard as "contentViewController".
class NavigationController : public ui::NavigationController {
  public:
    using ui::NavigationController::NavigationController;

    // Action of a pan gesture of the storyboard: dismisses the keyboard in this view and in
    // the container's view.
    void panGestureRecognized();
};

}  // namespace vlm::shell
