/*
 * Ends text editing in this view and, when there is a side menu container, in its view too.
 */
#include "Velmorandi/shell/navigation_controller.h"

#include "platform/ui/side_menu.h"

namespace vlm::shell {

void NavigationController::panGestureRecognized() {
    view()->endEditing(true);
    if (auto container = sideMenuViewController()) {
        container->view()->endEditing(true);
    }
}

}  // namespace vlm::shell
