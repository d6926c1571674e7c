#include "platform/ui/scroll_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ui/page_control.h"
#include "tests/support/platform_test.h"

namespace vlm::ui {
namespace {

// A slider as the event screen has it: pages of the scroll view's width, the page dots
// following the offset, and a record of the scrolling callbacks.
class SliderScreen : public ScrollViewDelegate {
  public:
    std::shared_ptr<PageControl> pagger = PageControl::make({0, 80, 320, 20});
    std::vector<std::string> events;
    std::optional<Point> redirectTo;

    void didScroll(ScrollView& scrollView) override {
        pagger->setCurrentPage(
            static_cast<int>(scrollView.contentOffset().x / scrollView.bounds().width));
    }
    void willBeginDragging(ScrollView&) override { events.push_back("begin"); }
    void willEndDragging(ScrollView&, Point, Point& target) override {
        if (redirectTo) {
            target = *redirectTo;
        }
        std::ostringstream text;
        text << "will end at " << target.x;
        events.push_back(text.str());
    }
    void didEndDragging(ScrollView&, bool willDecelerate) override {
        events.push_back(willDecelerate ? "drag decelerating" : "drag still");
    }
    void didEndDecelerating(ScrollView&) override { events.push_back("decelerated"); }
};

class ScrollViewTest : public testing::PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        screen = std::make_shared<SliderScreen>();
        slider = ScrollView::make({0, 0, 320, 100});
        slider->setDelegate(screen);
        slider->setPagingEnabled(true);
        slider->setContentSize({320 * 4, 100});
        screen->pagger->setNumberOfPages(4);
    }

    std::shared_ptr<SliderScreen> screen;
    std::shared_ptr<ScrollView> slider;
};

struct PagingCase {
    std::string name;
    double startOffset;
    double dragBy;
    double velocity;
    double restsAt;
    std::vector<std::string> events;
};

class ScrollViewPagingTest : public ScrollViewTest,
                             public ::testing::WithParamInterface<PagingCase> {};

TEST_P(ScrollViewPagingTest, DragComesToRestOnAPage) {
    const PagingCase& paging = GetParam();
    slider->setContentOffset({paging.startOffset, 0});
    slider->drag({paging.dragBy, 0}, {paging.velocity, 0});
    advance(std::chrono::seconds(2));
    EXPECT_EQ(slider->contentOffset(), (Point{paging.restsAt, 0}));
    EXPECT_EQ(screen->events, paging.events);
    EXPECT_EQ(screen->pagger->currentPage(), static_cast<int>(paging.restsAt / 320));
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ScrollViewPagingTest,
    ::testing::Values(PagingCase{"FlickForwardTurnsThePage",
                                 0,
                                 40,
                                 500,
                                 320,
                                 {"begin", "will end at 320", "drag decelerating", "decelerated"}},
                      PagingCase{"FlickBackTurnsBack",
                                 640,
                                 -40,
                                 -500,
                                 320,
                                 {"begin", "will end at 320", "drag decelerating", "decelerated"}},
                      PagingCase{"SlowShortDragSettlesBack",
                                 320,
                                 100,
                                 0,
                                 320,
                                 {"begin", "will end at 320", "drag decelerating", "decelerated"}},
                      PagingCase{"SlowLongDragSettlesOnTheNearerPage",
                                 320,
                                 200,
                                 0,
                                 640,
                                 {"begin", "will end at 640", "drag decelerating", "decelerated"}},
                      PagingCase{"DragEndingOnAPageStaysStill",
                                 0,
                                 320,
                                 0,
                                 320,
                                 {"begin", "will end at 320", "drag still"}},
                      PagingCase{"FlickPastTheLastPageStopsThere",
                                 960,
                                 50,
                                 900,
                                 960,
                                 {"begin", "will end at 960", "drag decelerating", "decelerated"}}),
    [](const auto& tested) { return tested.param.name; });

TEST_F(ScrollViewTest, DecelerationEndsOnlyAfterTheClockMoves) {
    slider->drag({40, 0}, {500, 0});
    runPending();
    EXPECT_TRUE(slider->isDecelerating());
    EXPECT_EQ(screen->events.back(), "drag decelerating");
    advance(std::chrono::milliseconds(100));
    EXPECT_GT(slider->contentOffset().x, 40);
    EXPECT_LT(slider->contentOffset().x, 320);
    advance(std::chrono::seconds(1));
    EXPECT_EQ(screen->events.back(), "decelerated");
    EXPECT_FALSE(slider->isDecelerating());
}

TEST_F(ScrollViewTest, OffsetSetFromCodeMovesPagesWithoutDragCallbacks) {
    slider->setContentOffset({640, 0}, true);
    advance(std::chrono::seconds(1));
    EXPECT_EQ(screen->pagger->currentPage(), 2);
    EXPECT_TRUE(screen->events.empty());
}

TEST_F(ScrollViewTest, OffsetSetDuringDecelerationStopsItWithoutTheEndCallback) {
    slider->drag({40, 0}, {500, 0});
    slider->setContentOffset({0, 0});
    advance(std::chrono::seconds(1));
    EXPECT_EQ(slider->contentOffset(), (Point{0, 0}));
    EXPECT_EQ(screen->events.back(), "drag decelerating");
}

TEST_F(ScrollViewTest, DelegateMayMoveTheRestingPlace) {
    screen->redirectTo = Point{960, 0};
    slider->drag({40, 0}, {500, 0});
    advance(std::chrono::seconds(2));
    EXPECT_EQ(slider->contentOffset(), (Point{960, 0}));
}

TEST_F(ScrollViewTest, DragStaysWithinTheContent) {
    slider->setPagingEnabled(false);
    slider->drag({-50, 30}, {0, 0});
    EXPECT_EQ(slider->contentOffset(), (Point{0, 0}));
    slider->drag({5000, 0}, {0, 0});
    EXPECT_EQ(slider->contentOffset(), (Point{960, 0}));
}

TEST_F(ScrollViewTest, SubviewsMoveWithTheContent) {
    auto slide = View::make({320, 0, 320, 100});
    slider->addSubview(slide);
    EXPECT_EQ(slide->superview(), slider);
    slider->setContentOffset({320, 0});
    EXPECT_EQ(slide->frame(), (Rect{320, 0, 320, 100}));  // frames are content coordinates
}

TEST_F(ScrollViewTest, FlashShowsIndicatorsThatHideAfterAMoment) {
    slider->flashScrollIndicators();
    slider->flashScrollIndicators();
    EXPECT_EQ(slider->scrollIndicatorFlashCount(), 2);
    EXPECT_TRUE(slider->isShowingScrollIndicators());
    advance(std::chrono::milliseconds(400));
    EXPECT_TRUE(slider->isShowingScrollIndicators());
    advance(std::chrono::milliseconds(200));
    EXPECT_FALSE(slider->isShowingScrollIndicators());
}

class PageControlTest : public testing::PlatformTest {};

TEST_F(PageControlTest, CurrentPageStaysWithinThePages) {
    auto pager = PageControl::make({0, 0, 200, 20});
    pager->setNumberOfPages(3);
    pager->setCurrentPage(7);
    EXPECT_EQ(pager->currentPage(), 2);
    pager->setCurrentPage(-1);
    EXPECT_EQ(pager->currentPage(), 0);
    pager->setCurrentPage(2);
    pager->setNumberOfPages(2);
    EXPECT_EQ(pager->currentPage(), 1);
}

TEST_F(PageControlTest, DotsShowUnlessThereIsNoPageOrALoneHiddenOne) {
    auto pager = PageControl::make({0, 0, 200, 20});
    EXPECT_FALSE(pager->showsDots());
    pager->setNumberOfPages(1);
    EXPECT_TRUE(pager->showsDots());
    pager->setHidesForSinglePage(true);
    EXPECT_FALSE(pager->showsDots());
    pager->setNumberOfPages(2);
    EXPECT_TRUE(pager->showsDots());
    pager->setCurrentPageIndicatorTintColor(Color::red255());
    EXPECT_EQ(pager->currentPageIndicatorTintColor(), Color::red255());
}

}  // namespace
}  // namespace vlm::ui
