#pragma once

// Private to platform/: helpers shared by the controller sources.

#include <functional>
#include <memory>

#include "platform/foundation/run_loop.h"
#include "platform/ui/view.h"

namespace vlm::ui {

// How long an animated push, pop, presentation or menu slide takes on the run loop's clock.
inline constexpr foundation::Duration kTransitionDuration{300};
foundation::Duration transitionDuration(bool animated);

// A plain view that lets its controller lay out its children when its size changes.
class ContainerView : public View {
  public:
    static std::shared_ptr<View> make(Rect frame, std::function<void()> onLayout);
    void layoutSubviews() override;

  private:
    ContainerView() = default;
    std::function<void()> onLayout_;
};

}  // namespace vlm::ui
