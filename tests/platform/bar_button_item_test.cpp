/*
 * Checks bar button items: the badge with its visibility, size and bounce, and the item's view
 * with its tap. Most tests set values on a bell item and read the badge label's model or
 * presentation straight away. Whether the badge bounces depends on the value set before, so the
 * order of the setBadgeValue() calls is part of what is tested.
 */
#include "platform/ui/bar_button_item.h"

#include <gtest/gtest.h>

#include "tests/support/platform_test.h"

namespace vlm::ui {
namespace {

class BarButtonItemTest : public vlm::testing::PlatformTest {
  protected:
    // The bell as the screens make it: an image item with the badge settings of the bell.
    std::shared_ptr<BarButtonItem> bell() {
        auto item = BarButtonItem::withImage(Image::filled({20, 20}, Color::black()));
        // Places the badge from the right edge of the item's view. The view is 30 wide for this 20
        // wide image, so the origin is 30 - 20 - 12 = -2, slightly outside on the left.
        item->badgeStyle().originX = item->view()->frame().width - 20 - 12;
        return item;
    }
};

struct BadgeCase {
    std::string value;
    bool visible;
};

class BarButtonItemBadgeTest : public BarButtonItemTest,
                               public ::testing::WithParamInterface<BadgeCase> {};

TEST_P(BarButtonItemBadgeTest, BadgeShowsNumbersAndHidesAtZeroOrEmpty) {
    auto item = bell();
    // Makes the badge visible first, so that the "0" and empty cases have to hide it and cannot
    // pass on a badge that was never shown.
    item->setBadgeValue("5");
    item->setBadgeValue(GetParam().value);
    EXPECT_EQ(item->isBadgeVisible(), GetParam().visible);
    EXPECT_EQ(item->badgeValue(), GetParam().value);
    // The label's text is checked only while it can be seen; badgeValue() has to match in either
    // case.
    if (GetParam().visible) {
        EXPECT_EQ(item->badgeLabel()->text(), GetParam().value);
    }
}

INSTANTIATE_TEST_SUITE_P(Values, BarButtonItemBadgeTest,
                         ::testing::Values(BadgeCase{"7", true}, BadgeCase{"120", true},
                                           BadgeCase{"0", false}, BadgeCase{"", false}));

TEST_F(BarButtonItemTest, BadgeIsARedPillThatWidensForLongerNumbers) {
    auto item = bell();
    item->setBadgeValue("7");
    const Rect single = item->badgeFrame();
    const Size text = item->badgeLabel()->intrinsicContentSize();
    // The text height, at least 8, plus 6 of padding. The corner radius checked below is half of
    // this, which rounds the ends fully.
    EXPECT_EQ(single.height, std::max(text.height, 8.0) + 6);
    EXPECT_EQ(single.width, single.height) << "one digit makes a circle";
    EXPECT_EQ(single.x, 30 - 20 - 12);
    EXPECT_EQ(single.y, 0);
    EXPECT_EQ(item->badgeLabel()->layer().cornerRadius, single.height / 2);
    EXPECT_EQ(item->badgeLabel()->backgroundColor(), Color::red255());
    EXPECT_EQ(item->badgeLabel()->font(), Font::system(12));

    item->setBadgeValue("120");
    const Rect wide = item->badgeFrame();
    EXPECT_EQ(wide.height, single.height);
    // Here the text is wide enough to set the width by itself. For one digit the width equals the
    // height.
    EXPECT_EQ(wide.width, item->badgeLabel()->intrinsicContentSize().width + 6);
    EXPECT_GT(wide.width, single.width);
}

TEST_F(BarButtonItemTest, ChangedValueBouncesTheBadge) {
    auto item = bell();
    item->setBadgeValue("1");
    EXPECT_EQ(item->badgeLabel()->presentation().transform, Transform::identity())
        << "first showing";
    item->setBadgeValue("2");
    // The bounce starts at its largest right away, and the 300 ms below bring it back to normal
    // size.
    EXPECT_EQ(item->badgeLabel()->presentation().transform, Transform::scale(1.5, 1.5));
    advance(std::chrono::milliseconds(300));
    EXPECT_EQ(item->badgeLabel()->presentation().transform, Transform::identity());
    // Setting the value it already has must not draw attention again.
    item->setBadgeValue("2");
    EXPECT_EQ(item->badgeLabel()->presentation().transform, Transform::identity()) << "same value";
}

TEST_F(BarButtonItemTest, ZeroShowsWhenHidingAtZeroIsOff) {
    auto item = bell();
    // Set before the value, since the test reads the visibility directly after setBadgeValue().
    item->badgeStyle().hideWhenZero = false;
    item->setBadgeValue("0");
    EXPECT_TRUE(item->isBadgeVisible());
}

TEST_F(BarButtonItemTest, ItemViewTapRunsTheActionAndCustomViewsAreUsedAsIs) {
    int taps = 0;
    auto item = BarButtonItem::withTitle("Kaydet", [&] { ++taps; });
    auto parent = View::make({0, 0, 375, 44});
    parent->addSubview(item->view());
    item->view()->tap();
    EXPECT_EQ(taps, 1);
    // Keeps the view alive after the item is gone, as a bar still showing the button would.
    auto button = item->view();
    item.reset();
    button->tap();  // the item is gone: nothing runs, nothing breaks
    EXPECT_EQ(taps, 1);

    auto custom = View::make({0, 0, 40, 40});
    // The very same view object must come back, not a wrapper around it.
    EXPECT_EQ(BarButtonItem::withCustomView(custom)->view(), custom);
}

}  // namespace
}  // namespace vlm::ui
