/*
 * Stays hidden except while refreshing: a drag let go fast enough at or above the top shows it and
 * runs the actions, and endRefreshing hides it again. beginRefreshing called from code runs no
 * action.
 */
#include "platform/ui/refresh_control.h"

namespace vlm::ui {

std::shared_ptr<RefreshControl> RefreshControl::make() {
    auto control = std::shared_ptr<RefreshControl>(new RefreshControl());
    control->setName("refreshControl");
    control->setHidden(true);
    return control;
}

RefreshControl::RefreshControl() = default;

void RefreshControl::addValueChangedAction(std::function<void()> action) {
    actions_.push_back(std::move(action));
}

void RefreshControl::beginRefreshing() {
    refreshing_ = true;
    setHidden(false);
}

void RefreshControl::endRefreshing() {
    refreshing_ = false;
    setHidden(true);
}

void RefreshControl::tableDidEndDragging(double offsetY, double velocityY) {
    // At offset 0, a velocityY of -300 starts a refresh and -200 does not.
    if (refreshing_ || offsetY > 0 || velocityY > -kPullVelocity)
        return;
    beginRefreshing();
    const auto actions = actions_;  // an action may add another
    for (const auto& action : actions)
        action();
}

}  // namespace vlm::ui
