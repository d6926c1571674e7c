/*
 * Checks scrolling: paging, deceleration, animated offsets, nested scroll views, and the page dots
 * that follow an offset. Input comes either from drag() with a distance and a release velocity, or
 * from a simulated mouse over views in a window. Delegates record their callbacks in order, and
 * the tests advance the manual clock to carry motion to its end before comparing the record with
 * the resting offset. The interface tests run the same steps over a scroll view, a table and a
 * collection view, which report through the same callbacks.
 */
#include "platform/ui/scroll_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ui/collection_view.h"
#include "platform/ui/page_control.h"
#include "platform/ui/table_view.h"
#include "platform/ui/window.h"
#include "tests/support/case_name.h"
#include "tests/support/mouse.h"
#include "tests/support/platform_test.h"

namespace vlm::ui {
namespace {

// A slider as the event screen has it: pages of the scroll view's width, the page dots
// following the offset, and a record of the scrolling callbacks.
class SliderScreen : public ScrollViewDelegate {
  public:
    std::shared_ptr<PageControl> pagger = PageControl::make({0, 80, 320, 20});
    std::vector<std::string> events;
    // While this is set, it replaces the resting place the scroll view proposes at the end of a
    // drag.
    std::optional<Point> redirectTo;

    void didScroll(ScrollView& scrollView) override {
        // The cast drops the fraction, so a page becomes current once its full width has been
        // scrolled: with pages 320 wide, offset 319 is still page 0 and 320 is page 1.
        pagger->setCurrentPage(
            static_cast<int>(scrollView.contentOffset().x / scrollView.bounds().width));
    }
    void willBeginDragging(ScrollView&) override { events.push_back("begin"); }
    // The target is passed by reference, so writing to it changes where the scroll view comes to
    // rest. The event text is built afterwards and so names the redirected place.
    void willEndDragging(ScrollView&, Point, Point& target) override {
        if (redirectTo) {
            target = *redirectTo;
        }
        // A stream prints a whole double as "320", the form the expected events use, where
        // std::to_string would give "320.000000".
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
        // Four pages of 320 make 1280 points of content, so the largest offset is 1280 - 320 =
        // 960. The content is as high as the view, which leaves no vertical range.
        slider->setContentSize({320 * 4, 100});
        // The dots keep the current page within their count, so without this they could not follow
        // the offset to the later pages.
        screen->pagger->setNumberOfPages(4);
    }

    std::shared_ptr<SliderScreen> screen;
    std::shared_ptr<ScrollView> slider;
};

// A list laid into a page at its whole height does not scroll, so the wheel turned and the
// drag begun over it move the page, as on the phone; a list that scrolls keeps them.
struct NestedCase {
    std::string name;
    double listContentHeight;  // the list is 200 high
    bool listScrollEnabled;
    bool wheel;  // else a drag upwards
    bool pageMoves;
    bool listMoves;
};

class NestedScrollTest : public testing::PlatformTest,
                         public ::testing::WithParamInterface<NestedCase> {};

TEST_P(NestedScrollTest, InputOverAListThatCannotMoveMovesThePage) {
    const NestedCase& c = GetParam();
    auto window = Window::make({0, 0, 320, 480});
    auto page = ScrollView::make({0, 0, 320, 480});
    // Content of 1500 in a 480-point view leaves the page room to move in every case, so the list
    // alone decides who scrolls.
    page->setContentSize({320, 1500});
    auto list = ScrollView::make({0, 100, 320, 200});
    list->setContentSize({320, c.listContentHeight});
    list->setScrollEnabled(c.listScrollEnabled);
    auto row = View::make({0, 0, 320, 44});
    list->addSubview(row);
    page->addSubview(list);
    window->addSubview(page);
    window->makeKeyAndVisible();

    testing::Mouse mouse(*list);
    if (c.wheel)
        mouse.wheel({100, 20}, 2);
    else
        mouse.drag({100, 150}, {100, 50});

    // Both offsets start at zero, so any movement shows as a positive value. The distance itself
    // is not checked, just printed when a case fails.
    EXPECT_EQ(page->contentOffset().y > 0, c.pageMoves) << page->contentOffset().y;
    EXPECT_EQ(list->contentOffset().y > 0, c.listMoves) << list->contentOffset().y;
}

// Content 200 high fits the list exactly and leaves it nothing to scroll, while 900 leaves 700
// points. With 900 the list still gives way to the page when its scrolling is switched off.
INSTANTIATE_TEST_SUITE_P(
    Inputs, NestedScrollTest,
    ::testing::Values(NestedCase{"WheelOverFittedList", 200, true, true, true, false},
                      NestedCase{"DragOverFittedList", 200, true, false, true, false},
                      NestedCase{"DragOverListNotScrolling", 900, false, false, true, false},
                      NestedCase{"WheelOverListNotScrolling", 900, false, true, true, false},
                      NestedCase{"WheelOverLongList", 900, true, true, false, true},
                      NestedCase{"DragOverLongList", 900, true, false, false, true}),
    testing::CaseName{});

// A drag starts at startOffset, moves the offset by dragBy and is let go at the given velocity.
// Positive values lead towards later pages.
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
    // Setting the offset from code adds no events, so the record holds just the drag that follows.
    slider->setContentOffset({paging.startOffset, 0});
    slider->drag({paging.dragBy, 0}, {paging.velocity, 0});
    // Long enough for the deceleration to end, so that the offset and the closing event are both
    // final.
    advance(std::chrono::seconds(2));
    EXPECT_EQ(slider->contentOffset(), (Point{paging.restsAt, 0}));
    EXPECT_EQ(screen->events, paging.events);
    EXPECT_EQ(screen->pagger->currentPage(), static_cast<int>(paging.restsAt / 320));
}

// A flick turns the page in its direction however short the drag: 40 points at speed 500 go on to
// 320. Without speed the nearer page wins: 320 + 100 = 420 lies 100 from page 1 and 220 from page
// 2 and settles back, while 520 lies 120 from page 2 and goes on to 640. A drag released exactly
// on a page has no distance left, so it reports "drag still" and no deceleration follows. The last
// page stops at 960 whatever the speed.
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
    vlm::testing::CaseName{});

TEST_F(ScrollViewTest, DecelerationEndsOnlyAfterTheClockMoves) {
    slider->drag({40, 0}, {500, 0});
    // Runs the posted work without moving the clock, so the slider must still be decelerating
    // afterwards.
    runPending();
    EXPECT_TRUE(slider->isDecelerating());
    EXPECT_EQ(screen->events.back(), "drag decelerating");
    advance(std::chrono::milliseconds(100));
    // After 100ms the offset lies strictly between the release point, 40, and the page it is
    // heading for, 320. This shows gradual movement, not a jump.
    EXPECT_GT(slider->contentOffset().x, 40);
    EXPECT_LT(slider->contentOffset().x, 320);
    advance(std::chrono::seconds(1));
    EXPECT_EQ(screen->events.back(), "decelerated");
    EXPECT_FALSE(slider->isDecelerating());
}

TEST_F(ScrollViewTest, OffsetSetFromCodeMovesPagesWithoutDragCallbacks) {
    slider->setContentOffset({640, 0}, true);
    advance(std::chrono::seconds(1));
    // The dots follow didScroll, which runs for offsets set from code too: 640 / 320 is page 2.
    EXPECT_EQ(screen->pagger->currentPage(), 2);
    EXPECT_TRUE(screen->events.empty());
}

TEST_F(ScrollViewTest, OffsetSetDuringDecelerationStopsItWithoutTheEndCallback) {
    slider->drag({40, 0}, {500, 0});
    // Setting an offset takes over from the deceleration begun by the flick. The second that
    // follows would be enough for the old motion to pull the slider to 320 if it were still
    // running.
    slider->setContentOffset({0, 0});
    advance(std::chrono::seconds(1));
    EXPECT_EQ(slider->contentOffset(), (Point{0, 0}));
    // The last event is still the one from letting go, so "decelerated" was never reported. Code
    // that waits for that callback will not hear it in this case.
    EXPECT_EQ(screen->events.back(), "drag decelerating");
}

TEST_F(ScrollViewTest, DelegateMayMoveTheRestingPlace) {
    // Without the redirect this flick would rest at 320, so reaching 960 shows that the delegate's
    // choice was used.
    screen->redirectTo = Point{960, 0};
    slider->drag({40, 0}, {500, 0});
    advance(std::chrono::seconds(2));
    EXPECT_EQ(slider->contentOffset(), (Point{960, 0}));
}

TEST_F(ScrollViewTest, DragStaysWithinTheContent) {
    // With paging on, the slider would settle on a page by itself and hide whether the drag was
    // held to the content's edges.
    slider->setPagingEnabled(false);
    // Goes past the left edge and also 30 points down, where there is no range, so both
    // coordinates must come back to zero.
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
    // Still showing after 400ms and gone after 600ms, so the hiding must fall between these two
    // checks.
    advance(std::chrono::milliseconds(400));
    EXPECT_TRUE(slider->isShowingScrollIndicators());
    advance(std::chrono::milliseconds(200));
    EXPECT_FALSE(slider->isShowingScrollIndicators());
}

// One delegate of the scroll view's kind, whatever list it watches: the five scrolling
// callbacks (didScroll counted, the others in order).
template <class Delegate>
class ScrollRecorder : public Delegate {
  public:
    std::vector<std::string> events;
    int scrolls = 0;

    // These take a ScrollView even when the base is a table or collection delegate, which is what
    // lets one template serve all three kinds.
    void didScroll(ScrollView&) override { ++scrolls; }
    void willBeginDragging(ScrollView&) override { events.push_back("begin"); }
    void didEndDragging(ScrollView&, bool willDecelerate) override {
        events.push_back(willDecelerate ? "drag decelerating" : "drag still");
    }
    void didEndDecelerating(ScrollView&) override { events.push_back("decelerated"); }
    void didEndScrollingAnimation(ScrollView&) override { events.push_back("animation ended"); }
};

// A hundred rows, and a hundred 50-point tiles (five to a line), for the lists.
class ListRecorder : public ScrollRecorder<TableViewDelegate>, public TableViewDataSource {
  public:
    // A hundred rows give the table far more than its 100-point height, so it can scroll to the
    // offsets the shared tests use.
    int numberOfRows(TableView&, int) override { return 100; }
    std::shared_ptr<TableViewCell> cellForRow(TableView&, IndexPath) override {
        return TableViewCell::make(TableViewCell::Style::Default, "");
    }
};

class GridRecorder : public ScrollRecorder<CollectionViewDelegate>,
                     public CollectionViewDataSource {
  public:
    int numberOfItems(CollectionView&, int) override { return 100; }
    std::shared_ptr<CollectionViewCell> cellForItem(CollectionView& collection,
                                                    IndexPath path) override {
        return collection.dequeueReusableCell("Tile", path);
    }
};

// Bundles a view with the recorder watching it, hiding the concrete types so that one test body
// can handle each kind.
struct ScrollingView {
    std::shared_ptr<ScrollView> view;
    // Owns the recorder without naming its type. The two pointers below point into that object, so
    // they are valid while this member keeps it alive.
    std::shared_ptr<void> delegate;
    const std::vector<std::string>* events;
    const int* scrolls;
};

template <class Recorder>
ScrollingView watched(std::shared_ptr<ScrollView> view, std::shared_ptr<Recorder> recorder) {
    // The recorder is copied here, not moved, because the next two members still take addresses
    // through it.
    return {std::move(view), recorder, &recorder->events, &recorder->scrolls};
}

struct ScrollKind {
    std::string name;
    // A function rather than a finished view, because parameters are created when the tests are
    // registered. The view is thus built inside the running test, after the fixture's setup.
    std::function<ScrollingView()> make;
};

class ScrollInterfaceTest : public testing::PlatformTest,
                            public ::testing::WithParamInterface<ScrollKind> {};

TEST_P(ScrollInterfaceTest, OneDelegateHearsDragDecelerationAndAnimation) {
    // Keep this object for the whole test: it holds the view and the recorder that the references
    // and pointers below lead to.
    const ScrollingView tested = GetParam().make();
    auto& view = *tested.view;
    view.drag({0, 100}, {0, 800});
    EXPECT_EQ(view.contentOffset(), (Point{0, 100}));
    EXPECT_TRUE(view.isDecelerating());
    advance(std::chrono::seconds(2));
    // Letting go at speed 800 carries the view 400 points beyond the 100 it was dragged. Each kind
    // has enough content to reach 500, so the same numbers hold for all three.
    EXPECT_EQ(view.contentOffset(), (Point{0, 500}));
    EXPECT_EQ(*tested.events,
              (std::vector<std::string>{"begin", "drag decelerating", "decelerated"}));

    const int scrollsBefore = *tested.scrolls;
    view.setContentOffset({0, 200}, true);
    // An animated change does not jump: the offset stays at 500 until the clock moves.
    EXPECT_EQ(view.contentOffset(), (Point{0, 500}));
    advance(ScrollView::kScrollAnimationDuration / 2);
    // Halfway from 500 to 200 is 350. The tolerance of 20 leaves room for the animation advancing
    // in steps.
    EXPECT_NEAR(view.contentOffset().y, 350, 20);
    EXPECT_TRUE(view.isScrollAnimating());
    EXPECT_FALSE(view.isDecelerating());
    // The extra 20ms carries the clock past the end, so the final step and its callback are
    // included.
    advance(ScrollView::kScrollAnimationDuration / 2 + std::chrono::milliseconds(20));
    EXPECT_EQ(view.contentOffset(), (Point{0, 200}));
    // More than five didScroll calls show that the offset passed through places in between.
    EXPECT_GT(*tested.scrolls - scrollsBefore, 5);
    EXPECT_EQ(tested.events->back(), "animation ended");
}

TEST_P(ScrollInterfaceTest, DragStopsAnAnimationWithoutItsEndCallback) {
    const ScrollingView tested = GetParam().make();
    auto& view = *tested.view;
    view.setContentOffset({0, 300}, true);
    advance(ScrollView::kScrollAnimationDuration / 2);
    // Interrupts the animation halfway. With no velocity there is nothing to decelerate, so the
    // drag ends where it is let go.
    view.drag({0, 10}, {});
    advance(std::chrono::seconds(1));
    EXPECT_FALSE(view.isScrollAnimating());
    // The interrupted animation leaves no "animation ended" entry, so a caller waiting for that
    // callback gets just the drag events.
    EXPECT_EQ(*tested.events, (std::vector<std::string>{"begin", "drag still"}));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ScrollInterfaceTest,
    ::testing::Values(ScrollKind{"ScrollView",
                                 [] {
                                     auto view = ScrollView::make({0, 0, 320, 100});
                                     view->setContentSize({320, 5000});
                                     auto recorder =
                                         std::make_shared<ScrollRecorder<ScrollViewDelegate>>();
                                     view->setDelegate(recorder);
                                     return watched(view, recorder);
                                 }},
                      ScrollKind{"TableView",
                                 [] {
                                     auto table = TableView::make({0, 0, 320, 100});
                                     auto recorder = std::make_shared<ListRecorder>();
                                     // One recorder serves as both data source and delegate, so
                                     // the single pointer kept in the result covers both roles.
                                     table->setDataSource(recorder);
                                     table->setDelegate(recorder);
                                     return watched<ListRecorder>(table, recorder);
                                 }},
                      ScrollKind{"CollectionView",
                                 [] {
                                     auto grid = CollectionView::make({0, 0, 320, 100});
                                     // The grid's data source dequeues under "Tile", so the
                                     // identifier must be registered before the grid asks for
                                     // items.
                                     grid->registerCellClass<CollectionViewCell>("Tile");
                                     auto recorder = std::make_shared<GridRecorder>();
                                     grid->setDataSource(recorder);
                                     grid->setDelegate(recorder);
                                     return watched<GridRecorder>(grid, recorder);
                                 }}),
    testing::CaseName{});

class PageControlTest : public testing::PlatformTest {};

TEST_F(PageControlTest, CurrentPageStaysWithinThePages) {
    auto pager = PageControl::make({0, 0, 200, 20});
    pager->setNumberOfPages(3);
    // Pages count from zero, so with three of them 7 is held to 2, and -1 below is held to 0.
    pager->setCurrentPage(7);
    EXPECT_EQ(pager->currentPage(), 2);
    pager->setCurrentPage(-1);
    EXPECT_EQ(pager->currentPage(), 0);
    pager->setCurrentPage(2);
    // Shrinking the count pulls the current page along: page 2 no longer exists among two pages,
    // so it becomes 1.
    pager->setNumberOfPages(2);
    EXPECT_EQ(pager->currentPage(), 1);
}

TEST_F(PageControlTest, DotsShowUnlessThereIsNoPageOrALoneHiddenOne) {
    auto pager = PageControl::make({0, 0, 200, 20});
    EXPECT_FALSE(pager->showsDots());
    pager->setNumberOfPages(1);
    EXPECT_TRUE(pager->showsDots());
    // Hiding applies to a single page alone, so the dots come back when a second page is added,
    // with the setting still on.
    pager->setHidesForSinglePage(true);
    EXPECT_FALSE(pager->showsDots());
    pager->setNumberOfPages(2);
    EXPECT_TRUE(pager->showsDots());
    pager->setCurrentPageIndicatorTintColor(Color::red255());
    EXPECT_EQ(pager->currentPageIndicatorTintColor(), Color::red255());
}

}  // namespace
}  // namespace vlm::ui
