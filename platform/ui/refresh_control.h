#pragma once

#include <functional>
#include <memory>

#include "platform/ui/view.h"

namespace vlm::ui {

// Pull to refresh on a table: a person pulls the list down past its top and lets go, the
// control starts refreshing and sends its value-changed actions; the owner ends it.
class RefreshControl : public View {
  public:
    // How fast a pull past the top must let go (points per second) to count.
    static constexpr double kPullVelocity = 250;

    static std::shared_ptr<RefreshControl> make();

    // The value-changed action; several may be added.
    void addValueChangedAction(std::function<void()> action);
    bool isRefreshing() const { return refreshing_; }
    void beginRefreshing();
    void endRefreshing();

    // Told by the table when a drag lets go: offsetY is where the list was, velocityY how it
    // was moving (negative while pulled down). Starts refreshing for a pull at the top.
    void tableDidEndDragging(double offsetY, double velocityY);

  protected:
    RefreshControl();

  private:
    std::vector<std::function<void()>> actions_;
    bool refreshing_ = false;
};

}  // namespace vlm::ui
