/*
 * Drives a collection view through a screen double and checks where items are laid out, which
 * cells are live, and what the delegate hears about selection and scrolling. A test adjusts the
 * shared layout first, then makeCollection joins layout, screen and collection, and setCounts
 * loads the items. The screen fills cells by dequeuing them and writes its callbacks down as text
 * in the order they come, so a test can compare whole sequences. Animations and deceleration move
 * on when a test calls advance.
 */
#include "platform/ui/collection_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/platform_test.h"

namespace vlm::ui {
namespace {

// The animation's last step comes on the first tick of its clock at or after its end.
constexpr auto kLastStep = std::chrono::milliseconds(20);

std::string pathText(IndexPath path) {
    return std::to_string(path.section) + "/" + std::to_string(path.row);
}

// Numbers go through a stream at its default precision, so whole values print bare: "5,65 100x50".
// A half point would show as "5.5" and fail the comparison.
std::string rectText(Rect rect) {
    std::ostringstream text;
    text << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height;
    return text.str();
}

// An item cell as the screens register them: one label, counts of making and reuse.
class TileCell : public CollectionViewCell {
  public:
    // The constructor is protected, which rules out std::make_shared, so the pointer is built from
    // new inside the class. The label is in place before a data source sees the cell.
    static std::shared_ptr<TileCell> make(const std::string& id) {
        ++made;
        std::shared_ptr<TileCell> cell(new TileCell(id));
        cell->lblTitle = Label::make();
        cell->contentView()->addSubview(cell->lblTitle);
        return cell;
    }
    void prepareForReuse() override {
        ++reused;
        lblTitle->setText("");
    }

    std::shared_ptr<Label> lblTitle;
    // Static, so a count left by one test would leak into the next; the fixture's SetUp puts both
    // back to zero.
    static inline int made = 0;
    static inline int reused = 0;

  protected:
    explicit TileCell(const std::string& id) : CollectionViewCell(id) {}
};

class OtherTileCell : public CollectionViewCell {
  public:
    static std::shared_ptr<OtherTileCell> make(const std::string& id) {
        return std::shared_ptr<OtherTileCell>(new OtherTileCell(id));
    }

  protected:
    explicit OtherTileCell(const std::string& id) : CollectionViewCell(id) {}
};

// The screen side: item counts per section, optional per-item sizes, and a record of the
// callbacks.
class GridScreen : public CollectionViewDataSource, public CollectionViewDelegateFlowLayout {
  public:
    std::vector<int> counts{0};
    std::map<std::pair<int, int>, Size> sizes;
    // The item that cellForItem answers with null. While this is empty it equals no path, so no
    // item is refused.
    std::optional<IndexPath> withoutCell;
    std::vector<std::string> events;
    std::map<std::pair<int, int>, Rect> framesWhenFilled;

    // CollectionViewDataSource:
    int numberOfSections(CollectionView&) override { return static_cast<int>(counts.size()); }
    int numberOfItems(CollectionView&, int section) override {
        return counts[static_cast<std::size_t>(section)];
    }
    std::shared_ptr<CollectionViewCell> cellForItem(CollectionView& collection,
                                                    IndexPath path) override {
        if (withoutCell == path) {
            return nullptr;
        }
        // The cell may have shown another item before, so its text is set on each call. The frame
        // is noted before the cell is returned, which shows whether dequeue had already placed it.
        auto cell = collection.dequeue<TileCell>("TileCell", path);
        cell->lblTitle->setText("item " + pathText(path));
        framesWhenFilled[{path.section, path.row}] = cell->frame();
        return cell;
    }

    // CollectionViewDelegateFlowLayout:
    std::optional<Size> sizeForItem(CollectionView&, CollectionViewFlowLayout&,
                                    IndexPath path) override {
        // No entry gives nullopt, which leaves the item at the layout's own item size, as in the
        // FlowCase tests.
        auto size = sizes.find({path.section, path.row});
        return size == sizes.end() ? std::nullopt : std::optional(size->second);
    }
    void didSelectItem(CollectionView&, IndexPath path) override {
        events.push_back("select " + pathText(path));
    }
    void didDeselectItem(CollectionView&, IndexPath path) override {
        events.push_back("deselect " + pathText(path));
    }
    // Notes the target but leaves it unchanged, so the resting place the tests see is chosen by
    // the collection and its layout, not by this delegate.
    void willEndDragging(ScrollView&, Point velocity, Point& target) override {
        std::ostringstream text;
        text << "will end " << velocity.x << " -> " << target.x;
        events.push_back(text.str());
    }
    void didEndDragging(ScrollView&, bool willDecelerate) override {
        events.push_back(willDecelerate ? "drag decelerating" : "drag still");
    }
    void didEndDecelerating(ScrollView&) override { events.push_back("decelerated"); }
    void didEndScrollingAnimation(ScrollView&) override { events.push_back("animation ended"); }
};

class CollectionViewTest : public testing::PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        TileCell::made = TileCell::reused = 0;
        screen = std::make_shared<GridScreen>();
        layout = std::make_shared<CollectionViewFlowLayout>();
    }

    // Takes whatever layout points to at this moment, so a fixture with its own layout must swap
    // it in beforehand. The cell class is registered ahead of the data source, whose cellForItem
    // dequeues by that identifier. The name is what the death tests look for.
    void makeCollection(Rect frame) {
        collection = CollectionView::make(frame, layout);
        collection->setName("collGrid");
        collection->registerCellClass<TileCell>("TileCell");
        collection->setDataSource(screen);
        collection->setDelegate(screen);
    }

    void setCounts(std::vector<int> counts) {
        screen->counts = std::move(counts);
        collection->reloadData();
    }

    // Keeps drag and deceleration events in their order and drops selections and "animation
    // ended". Comparing find with 0 asks for a prefix, not for the word anywhere in the text.
    std::vector<std::string> scrollEvents() const {
        std::vector<std::string> found;
        for (const auto& event : screen->events) {
            if (event.find("drag") == 0 || event.find("will end") == 0 || event == "decelerated") {
                found.push_back(event);
            }
        }
        return found;
    }

    std::shared_ptr<GridScreen> screen;
    std::shared_ptr<CollectionViewFlowLayout> layout;
    std::shared_ptr<CollectionView> collection;
};

struct FlowCase {
    std::string name;
    CollectionViewFlowLayout::ScrollDirection direction;
    Size bounds;
    Size itemSize;
    double lineSpacing;
    double interitemSpacing;
    EdgeInsets insets;
    std::vector<int> counts;
    std::map<std::string, std::string> frames;  // "section/item" -> "x,y wxh"
    Size contentSize;
};

class CollectionViewFlowTest : public CollectionViewTest,
                               public ::testing::WithParamInterface<FlowCase> {};

TEST_P(CollectionViewFlowTest, LayoutPlacesItemsInLines) {
    const FlowCase& flow = GetParam();
    layout->setScrollDirection(flow.direction);
    layout->setItemSize(flow.itemSize);
    layout->setMinimumLineSpacing(flow.lineSpacing);
    layout->setMinimumInteritemSpacing(flow.interitemSpacing);
    layout->setSectionInset(flow.insets);
    makeCollection({0, 0, flow.bounds.width, flow.bounds.height});
    setCounts(flow.counts);

    for (const auto& [path, frame] : flow.frames) {
        // A key such as "0/6" has a one-digit section, so the item number starts at character 2.
        const int section = path[0] - '0';
        const int item = std::stoi(path.substr(2));
        auto attributes = collection->layoutAttributesForItem({section, item});
        ASSERT_TRUE(attributes.has_value()) << path;
        EXPECT_EQ(rectText(attributes->frame), frame) << path;
    }
    // For the strip the length is 1 + 5 x 80 + 4 x 5 + 1 = 422; across the scroll direction the
    // content is as high as the bounds, 100.
    EXPECT_EQ(collection->contentSize(), flow.contentSize);
}

using Direction = CollectionViewFlowLayout::ScrollDirection;

// The expected numbers follow from the space between the insets. In the first case 320 - 5 - 5 =
// 310 holds 3 x 100 + 2 x 5 exactly, so columns start at 5, 110 and 215. With two 140 wide columns
// in 300 the gap grows from 10 to 20, hence x = 170. In the sections case the first section takes
// 20 + 100 + 30 = 150, so the next one's item starts at 150 + 20 = 170; alone in its section, it
// sits centred at x = 100.
INSTANTIATE_TEST_SUITE_P(
    Grids, CollectionViewFlowTest,
    ::testing::Values(
        // Three columns spread to the edges; the left-over item keeps the left edge.
        FlowCase{"VerticalThreeColumns",
                 Direction::Vertical,
                 {320, 480},
                 {100, 50},
                 10,
                 5,
                 {5, 5, 5, 5},
                 {7},
                 {{"0/0", "5,5 100x50"},
                  {"0/2", "215,5 100x50"},
                  {"0/3", "5,65 100x50"},
                  {"0/6", "5,125 100x50"}},
                 {320, 180}},
        // Two columns: the spare width goes between them.
        FlowCase{"VerticalTwoColumnsSpread",
                 Direction::Vertical,
                 {320, 480},
                 {140, 40},
                 10,
                 10,
                 {10, 10, 10, 10},
                 {3},
                 {{"0/0", "10,10 140x40"}, {"0/1", "170,10 140x40"}, {"0/2", "10,60 140x40"}},
                 {320, 110}},
        // A second section starts below the first one's bottom inset.
        FlowCase{"VerticalSections",
                 Direction::Vertical,
                 {300, 400},
                 {100, 100},
                 0,
                 0,
                 {20, 0, 30, 0},
                 {3, 1},
                 {{"0/2", "200,20 100x100"}, {"1/0", "100,170 100x100"}},
                 {300, 300}},
        // A strip: one item per column, centred across, columns apart by the line spacing.
        FlowCase{"HorizontalStrip",
                 Direction::Horizontal,
                 {320, 100},
                 {80, 80},
                 5,
                 5,
                 {1, 1, 1, 1},
                 {5},
                 {{"0/0", "1,10 80x80"}, {"0/1", "86,10 80x80"}, {"0/4", "341,10 80x80"}},
                 {422, 100}},
        // Two rows in a horizontal grid fill top to bottom, then the next column.
        FlowCase{"HorizontalTwoRows",
                 Direction::Horizontal,
                 {320, 100},
                 {60, 45},
                 10,
                 10,
                 {0, 0, 0, 0},
                 {3},
                 {{"0/0", "0,0 60x45"}, {"0/1", "0,55 60x45"}, {"0/2", "70,0 60x45"}},
                 {130, 100}}),
    vlm::testing::CaseName{});

// The line is as high as its tallest item, 60, and the 40 high ones get half of the spare 20 above
// them, hence y = 10. Without spacing, three 100 wide items fill the 300 exactly and stay in one
// line.
TEST_F(CollectionViewTest, DelegateSizesCentreThinnerItemsInTheirLine) {
    layout->setMinimumInteritemSpacing(0);
    screen->sizes[{0, 0}] = {100, 40};
    screen->sizes[{0, 1}] = {100, 60};
    screen->sizes[{0, 2}] = {100, 40};
    makeCollection({0, 0, 300, 400});
    setCounts({3});
    EXPECT_EQ(rectText(collection->layoutAttributesForItem({0, 0})->frame), "0,10 100x40");
    EXPECT_EQ(rectText(collection->layoutAttributesForItem({0, 1})->frame), "100,0 100x60");
    EXPECT_EQ(rectText(collection->layoutAttributesForItem({0, 2})->frame), "200,10 100x40");
}

// At offset 0 the 250 high window touches rows 0 to 2, nine items. At 650 it spans 650 to 900,
// rows 6 to 8, so items 18 to 26 are shown; row 9 starts right at 900 and stays out.
TEST_F(CollectionViewTest, ShownCellsSitAtTheirFramesWithTheirContent) {
    layout->setItemSize({100, 100});
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    makeCollection({0, 0, 300, 250});
    setCounts({30});
    EXPECT_EQ(collection->indexPathsForVisibleItems().size(), 9u);

    collection->setContentOffset({0, 650});

    const auto visible = collection->indexPathsForVisibleItems();
    ASSERT_EQ(visible.size(), 9u);
    EXPECT_EQ(visible.front(), (IndexPath{0, 18}));
    // Item 19 is second in row 6, so its frame is at 100, 600: frames are in content coordinates,
    // whatever the offset. So is the point 150, 720 below, in row 7 and column 1: 7 x 3 + 1 = 22.
    auto cell = std::dynamic_pointer_cast<TileCell>(collection->cellForItem({0, 19}));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->lblTitle->text(), "item 0/19");
    EXPECT_EQ(rectText(cell->frame()), "100,600 100x100");
    EXPECT_EQ(collection->indexPathForItem({150, 720}), (IndexPath{0, 22}));
}

TEST_F(CollectionViewTest, DequeuedCellHasItsItemsFrameWhileBeingFilled) {
    layout->setItemSize({100, 100});
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    makeCollection({0, 0, 300, 250});
    setCounts({30});
    collection->setContentOffset({0, 650});
    // Without this, the loop might pass on newly made cells and say nothing about a recycled one
    // that kept its former frame.
    ASSERT_GT(TileCell::reused, 0) << "the later cells are reused ones";
    for (const auto& [section, item] : {std::pair{0, 0}, std::pair{0, 4}, std::pair{0, 22}}) {
        ASSERT_TRUE(screen->framesWhenFilled.contains({section, item}));
        EXPECT_EQ(rectText(screen->framesWhenFilled[{section, item}]),
                  rectText(collection->layoutAttributesForItem({section, item})->frame));
    }
}

TEST_F(CollectionViewTest, ScrollingFarKeepsLiveCellsBoundedAndReusesThem) {
    layout->setItemSize({100, 100});
    layout->setMinimumLineSpacing(0);
    makeCollection({0, 0, 320, 480});
    setCounts({3000});
    const std::size_t firstScreen = collection->liveCellCount();
    EXPECT_EQ(firstScreen, 15u);

    // Steps of 130 are shorter than the 480 high window, so no row is skipped. Rows are 100 high,
    // and a window from 130 to 610 touches six of them, hence the bound of 3 x 6 = 18; the first
    // screen touches five, hence 15.
    for (double y = 0; y <= collection->contentSize().height - 480; y += 130) {
        collection->setContentOffset({0, y});
        ASSERT_LE(collection->liveCellCount(), 18u) << "at " << y;
    }

    // The 3000 items are filled at least once with at most 18 cells made, so at least 2982 fills
    // use a recycled cell; 2900 leaves some room.
    EXPECT_LE(TileCell::made, 18);
    EXPECT_GT(TileCell::reused, 2900);
    const IndexPath last = collection->indexPathsForVisibleItems().back();
    auto cell = std::dynamic_pointer_cast<TileCell>(collection->cellForItem(last));
    EXPECT_EQ(cell->lblTitle->text(), "item 0/" + std::to_string(last.row));
}

TEST_F(CollectionViewTest, TappingItemSelectsItAloneAndTellsTheDelegate) {
    makeCollection({0, 0, 320, 480});
    setCounts({6});
    // selectItem goes the way of a tap and tells the delegate. With single selection, the second
    // call lets go of 0/1 before it takes 0/4, and the events come in that order.
    collection->selectItem({0, 1});
    collection->selectItem({0, 4});
    EXPECT_EQ(collection->indexPathsForSelectedItems(), (std::vector<IndexPath>{{0, 4}}));
    EXPECT_FALSE(collection->cellForItem({0, 1})->isSelected());
    EXPECT_TRUE(collection->cellForItem({0, 4})->isSelected());
    EXPECT_EQ(screen->events,
              (std::vector<std::string>{"select 0/1", "deselect 0/1", "select 0/4"}));

    collection->deselectItem({0, 4});
    EXPECT_TRUE(collection->indexPathsForSelectedItems().empty());
    EXPECT_EQ(screen->events.size(), 3u);  // deselecting from code tells nobody
}

TEST_F(CollectionViewTest, MultipleSelectionTogglesTappedItems) {
    makeCollection({0, 0, 320, 480});
    collection->setAllowsMultipleSelection(true);
    setCounts({6});
    collection->selectItem({0, 1});
    collection->selectItem({0, 3});
    // Item 1 is already selected, so this second tap takes it out again. Item 9 lies past the six
    // items: that call changes nothing and leaves no event.
    collection->selectItem({0, 1});
    collection->selectItem({0, 9});
    EXPECT_EQ(collection->indexPathsForSelectedItems(), (std::vector<IndexPath>{{0, 3}}));
    EXPECT_EQ(screen->events,
              (std::vector<std::string>{"select 0/1", "select 0/3", "deselect 0/1"}));
}

TEST_F(CollectionViewTest, ScrollToItemCentresItWithinTheContent) {
    layout->setScrollDirection(Direction::Horizontal);
    layout->setItemSize({80, 80});
    layout->setMinimumLineSpacing(20);
    makeCollection({0, 0, 300, 100});
    setCounts({10});  // item k at x = 100k; content 980 wide
    // Item 4 spans 400 to 480, so its middle, 440, goes to the middle of the 300 wide window: 290.
    // For item 0 the same sum gives 40 - 150 = -110, which is held at 0. Item 9 at the left edge
    // would need 900, but the content ends at 980, so 680 is the furthest.
    collection->scrollToItem({0, 4}, CollectionView::ScrollPosition::CenteredHorizontally);
    EXPECT_EQ(collection->contentOffset(), (Point{440 - 150, 0}));
    collection->scrollToItem({0, 0}, CollectionView::ScrollPosition::CenteredHorizontally);
    EXPECT_EQ(collection->contentOffset(), (Point{0, 0}));
    collection->scrollToItem({0, 9}, CollectionView::ScrollPosition::Left);
    EXPECT_EQ(collection->contentOffset(), (Point{980 - 300, 0}));
}

// The content moves over the platform's scroll duration, not at once, and the delegate
// hears the end of the animation once it has arrived.
TEST_F(CollectionViewTest, AnimatedScrollToItemMovesOverTheScrollDuration) {
    layout->setScrollDirection(Direction::Horizontal);
    layout->setItemSize({80, 80});
    layout->setMinimumLineSpacing(20);
    makeCollection({0, 0, 300, 100});
    setCounts({10});
    collection->scrollToItem({0, 9}, CollectionView::ScrollPosition::Left, true);
    EXPECT_EQ(collection->contentOffset(), (Point{0, 0}));
    advance(ScrollView::kScrollAnimationDuration / 2);
    // Half way in time, the offset must lie between 272 and 408, around the middle of the 680 to
    // go.
    EXPECT_GT(collection->contentOffset().x, 680 * 0.4);
    EXPECT_LT(collection->contentOffset().x, 680 * 0.6);
    EXPECT_TRUE(screen->events.empty());
    // Stopping exactly at the duration could fall just short of the last tick and leave the offset
    // below 680, hence the extra step.
    advance(ScrollView::kScrollAnimationDuration / 2 + kLastStep);
    EXPECT_EQ(collection->contentOffset(), (Point{680, 0}));
    EXPECT_EQ(screen->events, (std::vector<std::string>{"animation ended"}));
    EXPECT_EQ(collection->indexPathsForVisibleItems().back(), (IndexPath{0, 9}));
}

// A list built hidden and shown later, as a wizard's step is, shows its items without a
// reload from its screen.
TEST_F(CollectionViewTest, DataSourceSetWhileHiddenLoadsItemsAtTheNextLayout) {
    screen->counts = {3};
    // Built by hand, because setCounts would reload the data, which is the very thing this test
    // has to do without.
    collection = CollectionView::make({0, 0, 320, 200}, layout);
    collection->registerCellClass<TileCell>("TileCell");
    collection->setHidden(true);
    collection->setDataSource(screen);
    // Work queued while the list is hidden runs off here. Nothing is run after setHidden(false),
    // so by then the three items must have been asked for.
    runPending();
    collection->setHidden(false);
    EXPECT_EQ(screen->framesWhenFilled.size(), 3u);  // asked before anything else loads it
    EXPECT_EQ(collection->liveCellCount(), 3u);
}

TEST_F(CollectionViewTest, FlashingShowsIndicatorsBrieflyAndCountsIt) {
    makeCollection({0, 0, 320, 200});
    setCounts({100});
    collection->flashScrollIndicators();
    EXPECT_EQ(collection->scrollIndicatorFlashCount(), 1);
    EXPECT_TRUE(collection->isShowingScrollIndicators());
    advance(std::chrono::seconds(1));
    EXPECT_FALSE(collection->isShowingScrollIndicators());
}

// A layout that brings the item whose left edge is nearest to 16 pt inside the proposed
// area exactly to 16 pt from the left edge, as the crop detail's timeline does.
class SnappingLayout : public CollectionViewFlowLayout {
  public:
    // 75 wide items 16 apart stand at 16, 107, 198 and so on, a pitch of 91 that the snap cases
    // count on. The insets leave 107 - 32 = 75 of the test collection's height, room for a single
    // row.
    void awakeFromNib() override {
        setItemSize({75, 75});
        setMinimumInteritemSpacing(16);
        setMinimumLineSpacing(16);
        setScrollDirection(ScrollDirection::Horizontal);
        setSectionInset({16, 16, 16, 16});
    }

    // The area is the window as it would stand at the proposed offset, so just the items in view
    // there compete. Its size comes from the collection, so the layout must already belong to one.
    // The speed is not used, and y passes through unchanged.
    Point targetContentOffset(Point proposed, Point) override {
        const Rect area{proposed.x, 0, collectionView()->bounds().width,
                        collectionView()->bounds().height};
        std::optional<double> nearest;
        for (const auto& attributes : layoutAttributesForElements(area)) {
            // The sign is kept, so adding the distance moves the content either way. Proposed 50
            // puts the 16 pt line at 66: item 0 at 16 is -50 away, item 1 at 107 is 41 away, so
            // the result is 50 + 41 = 91.
            const double distance = attributes.frame.x - (proposed.x + 16);
            // The empty check comes first, so the optional is not read before it has a value. The
            // strict comparison keeps the earlier item when two are equally near.
            if (!nearest || std::abs(distance) < std::abs(*nearest)) {
                nearest = distance;
            }
        }
        return nearest ? Point{proposed.x + *nearest, proposed.y} : proposed;
    }
};

class CollectionViewSnapTest : public CollectionViewTest,
                               public ::testing::WithParamInterface<std::pair<double, double>> {
  protected:
    // The base SetUp creates a plain flow layout, so the snapping one has to be put in after it
    // and before makeCollection hands it over.
    void SetUp() override {
        CollectionViewTest::SetUp();
        layout = std::make_shared<SnappingLayout>();
        makeCollection({0, 0, 320, 107});
        setCounts({20});  // item k at x = 16 + 91k
    }
};

TEST_P(CollectionViewSnapTest, ProposedOffsetSnapsToTheNearestItemEdge) {
    const auto [proposed, snapped] = GetParam();
    EXPECT_EQ(layout->targetContentOffset({proposed, 0}, {}), (Point{snapped, 0}));
}

// 40 and 50 lie on either side of 45.5, half the pitch, and so go to different items. For 1200 the
// line is at 1216; item 13 at 16 + 13 x 91 = 1199 is -17 away, which gives 1183.
INSTANTIATE_TEST_SUITE_P(Offsets, CollectionViewSnapTest,
                         ::testing::Values(std::pair{0.0, 0.0}, std::pair{40.0, 0.0},
                                           std::pair{50.0, 91.0}, std::pair{91.0, 91.0},
                                           std::pair{140.0, 182.0}, std::pair{1200.0, 1183.0}));

// Coasting to 130 puts the line at 146, where item 1 is 39 away and item 2 is 52 away, so the
// layout turns 130 into 91, and the delegate hears that snapped target. A TEST_F on this
// parameterized fixture has no parameter, so GetParam must not be called here.
TEST_F(CollectionViewSnapTest, DragEndRestsWhereTheLayoutSnaps) {
    collection->drag({30, 0}, {200, 0});  // would coast to 130

    EXPECT_EQ(scrollEvents(),
              (std::vector<std::string>{"will end 200 -> 91", "drag decelerating"}));
    advance(std::chrono::seconds(2));
    EXPECT_EQ(collection->contentOffset(), (Point{91, 0}));
    EXPECT_EQ(scrollEvents().back(), "decelerated");
}

class CollectionViewPagingTest : public CollectionViewTest {
  protected:
    // An item is exactly as wide as the window and there is no gap, so page k and item k both
    // start at 320k.
    void SetUp() override {
        CollectionViewTest::SetUp();
        layout->setScrollDirection(Direction::Horizontal);
        layout->setItemSize({320, 100});
        layout->setMinimumLineSpacing(0);
        makeCollection({0, 0, 320, 100});
        collection->setPagingEnabled(true);
        setCounts({5});
    }
};

TEST_F(CollectionViewPagingTest, DragWithSpeedDeceleratesToTheNextPageOnTheClock) {
    // The drag leaves the content at 100, which by itself is nearer to page 0; the speed carries
    // it on to 320.
    collection->drag({100, 0}, {300, 0});
    EXPECT_EQ(scrollEvents(),
              (std::vector<std::string>{"will end 300 -> 320", "drag decelerating"}));
    runPending();
    EXPECT_EQ(scrollEvents().size(), 2u);  // the deceleration takes time
    advance(std::chrono::seconds(1));
    EXPECT_EQ(collection->contentOffset(), (Point{320, 0}));
    EXPECT_EQ(scrollEvents().back(), "decelerated");
    EXPECT_FALSE(collection->isDecelerating());
}

TEST_F(CollectionViewPagingTest, DragEndingOnAPageWithoutSpeedDoesNotDecelerate) {
    // The content already rests on page 1, so there is nothing left to move. The wait would let a
    // late "decelerated" turn up in the list.
    collection->drag({320, 0}, {0, 0});
    advance(std::chrono::seconds(1));
    EXPECT_EQ(scrollEvents(), (std::vector<std::string>{"will end 0 -> 320", "drag still"}));
}

TEST_F(CollectionViewPagingTest, OffsetSetFromCodeReportsNoDragOrDeceleration) {
    collection->setContentOffset({640, 0});
    advance(std::chrono::seconds(1));
    EXPECT_TRUE(scrollEvents().empty());
    EXPECT_EQ(collection->indexPathsForVisibleItems(), (std::vector<IndexPath>{{0, 2}}));
}

using CollectionViewDeathTest = CollectionViewTest;

// EXPECT_DEATH runs the call in a child process and matches the pattern against its error output,
// so the collection here lives on and is used again below.
TEST_F(CollectionViewDeathTest, DequeueOfUnknownIdentifierStopsNamingIt) {
    makeCollection({0, 0, 320, 480});
    EXPECT_DEATH(collection->dequeue<TileCell>("PlantCell", {0, 0}), "'PlantCell'.*collGrid");
    collection->registerCellClass<OtherTileCell>("FarmCell");
    EXPECT_DEATH(collection->dequeue<TileCell>("FarmCell", {0, 0}), "'FarmCell'.*another class");
}

TEST_F(CollectionViewDeathTest, DataSourceGivingNoCellStopsNamingCollectionAndItem) {
    makeCollection({0, 0, 320, 480});
    runPending();  // the first layout, with every cell given
    // The counts are set straight on the screen, because the reload inside setCounts would stop
    // the test program itself instead of the child process. Items 0/0 and 0/1 still get cells; the
    // third does not.
    screen->withoutCell = IndexPath{0, 2};
    screen->counts = {4};
    EXPECT_DEATH(collection->reloadData(), "collGrid.*no cell for item 0/2");
}

}  // namespace
}  // namespace vlm::ui
