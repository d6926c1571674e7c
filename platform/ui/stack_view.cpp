/*
 * Computes the frames of a row or column of subviews. Setters and additions only mark the layout
 * as stale; layoutSubviews() later walks the entries with a running offset. fittingLength() adds
 * up the same lengths through lengthOf(), so it agrees with what layout places at the same
 * breadth.
 */
#include "platform/ui/stack_view.h"

#include <algorithm>

namespace vlm::ui {

std::shared_ptr<StackView> StackView::make(Rect frame) {
    auto stack = std::shared_ptr<StackView>(new StackView());
    stack->setFrame(frame);
    return stack;
}

void StackView::setAxis(Axis axis) {
    axis_ = axis;
    setNeedsLayout();
}

void StackView::setSpacing(double spacing) {
    spacing_ = spacing;
    setNeedsLayout();
}

void StackView::addArrangedSubview(const std::shared_ptr<View>& view, Measure measure) {
    if (!measure) {
        const Rect frame = view->frame();
        // Read once, along the axis in force now: a 100 by 40 view added to a vertical stack keeps
        // 40, even if its frame or the axis changes later.
        const double length = axis_ == Axis::Vertical ? frame.height : frame.width;
        measure = [length](double) { return length; };
    }
    arranged_.push_back({view, std::move(measure)});
    addSubview(view);
    setNeedsLayout();
}

std::vector<StackView::Arranged> StackView::liveEntries() const {
    std::vector<Arranged> live;
    for (const auto& entry : arranged_) {
        if (entry.view->superview().get() == this)
            live.push_back(entry);
    }
    return live;
}

std::vector<std::shared_ptr<View>> StackView::arrangedSubviews() const {
    std::vector<std::shared_ptr<View>> views;
    for (const auto& entry : liveEntries())
        views.push_back(entry.view);
    return views;
}

double StackView::lengthOf(const Arranged& entry, double breadth) const {
    // A negative measure counts as zero, so it cannot pull the next view back over this one.
    return std::max(0.0, entry.measure(breadth));
}

double StackView::fittingLength(double breadth) const {
    double length = 0;
    int shown = 0;
    for (const auto& entry : liveEntries()) {
        if (entry.view->isHidden())
            continue;
        length += lengthOf(entry, breadth);
        ++shown;
    }
    // Gaps lie between shown views only: three views of 20 with a spacing of 8 give 60 + 16 = 76.
    return shown > 1 ? length + spacing_ * (shown - 1) : length;
}

void StackView::layoutSubviews() {
    // Views removed from the stack are forgotten here, so they are not kept alive by it.
    arranged_ = liveEntries();
    const Rect area = bounds();
    const double breadth = axis_ == Axis::Vertical ? area.width : area.height;
    double offset = 0;
    for (const auto& entry : arranged_) {
        if (entry.view->isHidden())
            continue;
        const double length = lengthOf(entry, breadth);
        entry.view->setFrame(axis_ == Axis::Vertical ? Rect{0, offset, breadth, length}
                                                     : Rect{offset, 0, length, breadth});
        // With those numbers the views start at 0, 28 and 56; the spacing added after the last one
        // is not used.
        offset += length + spacing_;
    }
}

}  // namespace vlm::ui
