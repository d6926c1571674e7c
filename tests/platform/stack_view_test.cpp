/*
 * Checks how a stack view lines up its arranged views: one after another along its axis, stretched
 * across the other direction, with spacing between the shown ones. The tests compare two results
 * of the same arrangement, the length the stack asks for at a given breadth and the frames its
 * views end up with, the latter written as one line of text.
 */
#include "platform/ui/stack_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ui/table_view.h"
#include "tests/support/platform_test.h"

namespace vlm::ui {
namespace {

class StackViewTest : public vlm::testing::PlatformTest {
  protected:
    static std::shared_ptr<View> viewOfHeight(double height) {
        // The width of 10 differs from the stacks' breadth, so a frame as wide as the stack shows
        // that the stack stretched it.
        return View::make({0, 0, 10, height});
    }
};

std::string framesAsText(const StackView& stack) {
    std::string text;
    for (const auto& view : stack.arrangedSubviews()) {
        const Rect frame = view->frame();
        if (!text.empty())
            text += " | ";
        // A hidden view keeps its place in the text but not its frame. Coordinates are cut to
        // whole numbers, so fractions would not show here.
        text += view->isHidden()
                    ? std::string("hidden")
                    : std::to_string(int(frame.x)) + "," + std::to_string(int(frame.y)) + " " +
                          std::to_string(int(frame.width)) + "x" +
                          std::to_string(int(frame.height));
    }
    return text;
}

TEST_F(StackViewTest, VerticalStackFillsTheBreadthAndSpacesShownViewsOnly) {
    auto stack = StackView::make({0, 0, 200, 10});
    stack->setSpacing(4);
    auto middle = viewOfHeight(30);
    stack->addArrangedSubview(viewOfHeight(20));
    stack->addArrangedSubview(middle);
    stack->addArrangedSubview(viewOfHeight(40));
    EXPECT_EQ(stack->fittingLength(200), 20 + 4 + 30 + 4 + 40);
    // The third view starts at 20 + 4 + 30 + 4 = 58.
    EXPECT_EQ(framesAsText(*stack), "0,0 200x20 | 0,24 200x30 | 0,58 200x40");

    middle->setHidden(true);
    stack->setNeedsLayout();
    // The hidden view takes one spacing with it, so the last view moves up from 58 to 24.
    EXPECT_EQ(stack->fittingLength(200), 20 + 4 + 40);
    EXPECT_EQ(framesAsText(*stack), "0,0 200x20 | hidden | 0,24 200x40");
}

TEST_F(StackViewTest, HorizontalStackAndMeasuresFollowTheBreadth) {
    auto stack = StackView::make({0, 0, 10, 50});
    stack->setAxis(StackView::Axis::Horizontal);
    stack->addArrangedSubview(View::make({0, 0, 30, 5}));
    // This view has no size of its own; its length comes from the function, which gets the breadth
    // of 50 and returns 100.
    stack->addArrangedSubview(View::make(), [](double breadth) { return breadth * 2; });
    EXPECT_EQ(stack->fittingLength(50), 30 + 100);
    EXPECT_EQ(framesAsText(*stack), "0,0 30x50 | 30,0 100x50");
}

TEST_F(StackViewTest, RemovedViewsStopBeingArrangedAndTakeNoSpace) {
    auto stack = StackView::make({0, 0, 100, 10});
    stack->setSpacing(8);
    auto first = viewOfHeight(20);
    stack->addArrangedSubview(first);
    stack->addArrangedSubview(viewOfHeight(20));
    // The view leaves through its superview link, not through a call on the stack, and must still
    // drop out of the arranged list along with its spacing of 8.
    first->removeFromSuperview();
    EXPECT_EQ(stack->arrangedSubviews().size(), 1u);
    EXPECT_EQ(stack->fittingLength(100), 20);
    EXPECT_EQ(stack->fittingLength(0), 20);
    auto empty = StackView::make();
    EXPECT_EQ(empty->fittingLength(100), 0);
}

}  // namespace
}  // namespace vlm::ui
