#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/geometry.h"
#include "platform/ui/view.h"

namespace vlm::ui {

// A view that lines its arranged subviews up along one axis, in the order they were added,
// with a fixed spacing between them; each fills the stack's breadth across the axis. A
// hidden arranged view takes no space (and no spacing). A view removed from the stack
// (removeFromSuperview) stops being arranged.
//
// The length of an arranged view along the axis is its measure at the stack's breadth, or,
// without a measure, its frame's height (vertical) or width (horizontal) when it was added.
// The stack does not resize itself: its owner asks fittingLength() and gives it that
// length (a table cell grows its row with it).
class StackView : public View {
  public:
    enum class Axis { Horizontal, Vertical };
    // The length a view needs along the axis for a breadth across it.
    using Measure = std::function<double(double breadth)>;

    static std::shared_ptr<StackView> make(Rect frame = {});

    Axis axis() const { return axis_; }
    void setAxis(Axis axis);
    double spacing() const { return spacing_; }
    void setSpacing(double spacing);

    void addArrangedSubview(const std::shared_ptr<View>& view, Measure measure = nullptr);
    // The arranged views still in the stack, in order (hidden ones included).
    std::vector<std::shared_ptr<View>> arrangedSubviews() const;

    // The length along the axis that the shown arranged views take at breadth.
    double fittingLength(double breadth) const;

    void layoutSubviews() override;

  private:
    StackView() = default;

    struct Arranged {
        std::shared_ptr<View> view;
        Measure measure;
    };
    // The entries whose view is still a subview of this stack.
    std::vector<Arranged> liveEntries() const;
    double lengthOf(const Arranged& entry, double breadth) const;

    std::vector<Arranged> arranged_;
    Axis axis_ = Axis::Vertical;
    double spacing_ = 0;
};

}  // namespace vlm::ui
