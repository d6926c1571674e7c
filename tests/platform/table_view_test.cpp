/*
 * Checks a table view from the screen's side: where rows lie, which cells exist, and what the data
 * source and delegate are asked and told. One object plays both roles, holding the rows and
 * logging the callbacks in order. The table keeps the counts and heights it was given until it is
 * reloaded or updated, so a test changes the data first and then triggers the reload. Most tests
 * use a table 100 points high with 44-point rows, where three rows show at the top. Counting cells
 * reveal when cells are made anew and when they are reused.
 */
#include "platform/ui/table_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/platform_test.h"

namespace vlm::ui {
namespace {

std::string pathText(IndexPath path) {
    // Written as section/row, so {0, 1} becomes "0/1".
    return std::to_string(path.section) + "/" + std::to_string(path.row);
}

// A cell class as the screens register them: counts how often it is made and reused.
class CountingCell : public TableViewCell {
  public:
    static std::shared_ptr<CountingCell> make(const std::string& id) {
        ++made;
        // The constructor is protected, which std::make_shared could not reach, so the object is
        // made with new.
        std::shared_ptr<CountingCell> cell(new CountingCell(id));
        cell->setFrame({0, 0, 320, 44});
        return cell;
    }
    void prepareForReuse() override { ++reused; }
    void awakeFromNib() override { ++awoken; }

    // Static, because the table makes the cells and a test has no instance to ask. The counts
    // outlive a test, so the fixture sets them to zero before each one.
    static inline int made = 0;
    static inline int reused = 0;
    static inline int awoken = 0;

  protected:
    explicit CountingCell(const std::string& id) : TableViewCell(Style::Default, id) {}
};

// The screen side of a table: rows as titles per section, and a record of the callbacks.
class RowsScreen : public TableViewDataSource, public TableViewDelegate {
  public:
    std::vector<std::vector<std::string>> sections;
    // Keyed by section and row. A row without an entry gets no delegate height and falls back to
    // the table's own row height.
    std::map<std::pair<int, int>, double> heights;
    std::vector<std::string> events;
    std::optional<IndexPath> withoutCell;  // the data source gives no cell for this row
    // Turns off the one-line limit on titles, so that a long title can make its row taller.
    bool wrapTitles = false;

    const std::string& title(IndexPath path) const {
        // The path is not checked, so it must name an existing row.
        return sections[static_cast<std::size_t>(path.section)][static_cast<std::size_t>(path.row)];
    }

    // TableViewDataSource:
    int numberOfSections(TableView&) override { return static_cast<int>(sections.size()); }
    int numberOfRows(TableView&, int section) override {
        return static_cast<int>(sections[static_cast<std::size_t>(section)].size());
    }
    std::shared_ptr<TableViewCell> cellForRow(TableView& table, IndexPath path) override {
        // An empty optional equals no path, so normally every row gets its cell.
        if (withoutCell == path) {
            return nullptr;
        }
        // With a class registered for "Cell" this gives a reused or newly made cell; without one
        // it gives null and a plain cell is made below.
        auto cell = table.dequeueReusableCell("Cell");
        if (!cell) {
            cell = TableViewCell::make(TableViewCell::Style::Default, "Plain");
        }
        // The title and the line limit are set on each call, because a reused cell still shows its
        // former row.
        cell->textLabel()->setText(title(path));
        cell->textLabel()->setNumberOfLines(wrapTitles ? 0 : 1);
        events.push_back("cell " + pathText(path));
        return cell;
    }
    bool canEditRow(TableView&, IndexPath path) override { return title(path) != "fixed"; }
    void commitDelete(TableView& table, IndexPath path) override {
        events.push_back("delete " + pathText(path));
        // The row leaves the data before the reload, so that the table counts the rows anew from
        // the shortened list.
        auto& rows = sections[static_cast<std::size_t>(path.section)];
        rows.erase(rows.begin() + path.row);
        table.reloadData();
    }

    // TableViewDelegate:
    std::optional<double> heightForRow(TableView&, IndexPath path) override {
        auto height = heights.find({path.section, path.row});
        // A stored kAutomaticDimension passes through like any other height and asks the table to
        // measure that row.
        return height == heights.end() ? std::nullopt : std::optional(height->second);
    }
    void willDisplayCell(TableView&, TableViewCell&, IndexPath path) override {
        events.push_back("display " + pathText(path));
    }
    void didSelectRow(TableView&, IndexPath path) override {
        events.push_back("select " + pathText(path));
    }
    void didEndDragging(ScrollView&, bool willDecelerate) override {
        events.push_back(willDecelerate ? "drag decelerating" : "drag still");
    }
    void didEndDecelerating(ScrollView&) override { events.push_back("decelerated"); }
};

// A sibling of CountingCell, not a base or subclass of it, so a request for one cannot be met by
// the other.
class OtherCell : public TableViewCell {
  public:
    static std::shared_ptr<OtherCell> make(const std::string& id) {
        return std::shared_ptr<OtherCell>(new OtherCell(id));
    }

  protected:
    explicit OtherCell(const std::string& id) : TableViewCell(Style::Default, id) {}
};

// Long enough to need several lines at the test table's width of 320.
const std::string kLongText =
    "Tarlanızdaki mısır için önerilen ekim zamanı, toprak sıcaklığı on derecenin üzerine "
    "çıktığında başlar ve yaklaşık üç hafta sürer; bu süre bölgeye göre değişebilir.";

class TableViewTest : public testing::PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        CountingCell::made = CountingCell::reused = CountingCell::awoken = 0;
        screen = std::make_shared<RowsScreen>();
        // Rows of 44 start at 0, 44 and 88, so three of them reach into the 100 points, the last
        // one in part.
        table = TableView::make({0, 0, 320, 100});
        table->setDataSource(screen);
        table->setDelegate(screen);
    }

    // Swaps in the new rows and reloads in one step, since the table would otherwise go on with
    // the old counts.
    void setRows(std::vector<std::vector<std::string>> sections) {
        screen->sections = std::move(sections);
        table->reloadData();
    }

    static std::vector<std::string> numberedRows(int count) {
        std::vector<std::string> rows;
        for (int i = 0; i < count; ++i) {
            rows.push_back("row " + std::to_string(i));
        }
        return rows;
    }

    // What a person sees: the shown rows' titles with their top edge.
    std::string rowsAsText() {
        // Built from the table's own list of visible rows, with the top edge in content
        // coordinates: two rows at the top give "0: a" and "44: b".
        std::ostringstream text;
        for (IndexPath path : table->indexPathsForVisibleRows()) {
            auto cell = table->cellForRow(path);
            text << cell->frame().y << ": " << cell->textLabel()->text() << "\n";
        }
        return text.str();
    }

    std::shared_ptr<RowsScreen> screen;
    std::shared_ptr<TableView> table;
};

TEST_F(TableViewTest, SectionsStackRowsWithDelegateAndDefaultHeights) {
    // Set before the rows, because the table asks for heights when it loads them.
    screen->heights[{0, 1}] = 80;
    setRows({{"a", "b"}, {"c"}});

    EXPECT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(table->numberOfRows(0), 2);
    EXPECT_EQ(table->numberOfRows(1), 1);
    EXPECT_EQ(table->numberOfRows(5), 0);
    EXPECT_EQ(table->rectForRow({0, 1}), (Rect{0, 44, 320, 80}));
    // Sections follow each other without a gap: 44 + 80 = 124 is the top of the second one, and
    // another 44 gives the content height of 168.
    EXPECT_EQ(table->rectForRow({1, 0}), (Rect{0, 124, 320, 44}));
    EXPECT_EQ(table->contentSize().height, 168);
    // Row c starts at 124, below the 100 visible points, so it is not listed.
    EXPECT_EQ(rowsAsText(), "0: a\n44: b\n");
}

TEST_F(TableViewTest, RowHeightAppliesToRowsWithoutDelegateHeight) {
    table->setRowHeight(30);
    setRows({{"a", "b", "c", "d"}});
    // Three rows of 30 end at 90, which leaves 10 points in which the fourth row shows.
    EXPECT_EQ(table->rectForRow({0, 3}).y, 90);
    EXPECT_EQ(table->indexPathsForVisibleRows().size(), 4u);
}

TEST_F(TableViewTest, TableWithDataSourceLoadsRowsAtFirstLayout) {
    screen->sections = {{"a"}};
    auto fresh = TableView::make({0, 0, 320, 100});
    fresh->setDataSource(screen);
    // No reloadData is called here; the rows have to come from the layout that the new frame
    // brings about.
    fresh->setFrame({0, 0, 320, 200});
    EXPECT_EQ(fresh->subviews().empty(), false);
    EXPECT_EQ(fresh->cellForRow({0, 0})->textLabel()->text(), "a");
}

TEST_F(TableViewTest, ScrollingReusesCellsOfRowsNoLongerShown) {
    table->registerCellClass<CountingCell>("Cell");
    setRows({numberedRows(20)});
    EXPECT_EQ(CountingCell::made, 3);
    EXPECT_EQ(CountingCell::awoken, 3);

    // Offset 440 is the top of row 10. None of the first three rows is still in view, so all three
    // cells are free for the new rows.
    table->setContentOffset({0, 440});

    EXPECT_EQ(rowsAsText(), "440: row 10\n484: row 11\n528: row 12\n");
    EXPECT_EQ(CountingCell::made, 3);
    EXPECT_EQ(CountingCell::reused, 3);
}

TEST_F(TableViewTest, CellForRowMakesRowsOutsideTheShownArea) {
    setRows({numberedRows(20)});
    // Row 15 starts at 660, far below the visible 100 points, so its cell is made on request and
    // placed where the row lies.
    auto cell = table->cellForRow({0, 15});
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->textLabel()->text(), "row 15");
    EXPECT_EQ(cell->frame().y, 15 * 44);
    // Rows are counted from 0, so row 20 is the first one past the end; like the missing section
    // below, it gives null.
    EXPECT_EQ(table->cellForRow({0, 20}), nullptr);
    EXPECT_EQ(table->cellForRow({1, 0}), nullptr);
}

TEST_F(TableViewTest, DequeueWithoutRegistrationOrFreeCellGivesNothing) {
    EXPECT_EQ(table->dequeueReusableCell("Unknown"), nullptr);
}

TEST_F(TableViewTest, WillDisplayFollowsTheCellBeforeItShows) {
    setRows({{"a"}});
    // The cell is asked for first and announced after that, so the delegate sees it already filled
    // in.
    EXPECT_EQ(screen->events, (std::vector<std::string>{"cell 0/0", "display 0/0"}));
}

TEST_F(TableViewTest, ReloadDataAsksCountsAndCellsAgain) {
    setRows({{"a", "b"}});
    screen->sections = {{"x"}};
    EXPECT_EQ(table->numberOfRows(0), 2);  // until reloaded
    table->reloadData();
    EXPECT_EQ(table->numberOfRows(0), 1);
    EXPECT_EQ(rowsAsText(), "0: x\n");
}

TEST_F(TableViewTest, FooterSitsBelowTheLastRowAndCountsInContentHeight) {
    table->setTableFooterView(View::make({0, 0, 0, 30}));
    setRows({{"a", "b"}});
    // The footer came with a width of 0 and is stretched to the table's 320. It keeps its height
    // of 30 and starts at 88, where the two rows end.
    EXPECT_EQ(table->tableFooterView()->frame(), (Rect{0, 88, 320, 30}));
    EXPECT_EQ(table->contentSize().height, 118);
}

TEST_F(TableViewTest, SeparatorsFollowShownRowsOnlyWithSingleLineStyle) {
    setRows({{"a", "b"}});
    ASSERT_EQ(table->separatorViews().size(), 2u);
    // The line is half a point thick and lies inside its row, against the lower edge at 88; it is
    // inset by 15 on the left.
    EXPECT_EQ(table->separatorViews()[1]->frame().y, 88 - 0.5);
    EXPECT_EQ(table->separatorViews()[1]->frame().x, 15);

    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    EXPECT_TRUE(table->separatorViews().empty());
}

TEST_F(TableViewTest, SelectingRowMarksItAndTellsDelegate) {
    setRows({{"a", "b"}});
    table->selectRow({0, 1});
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 1}));
    EXPECT_TRUE(table->cellForRow({0, 1})->isSelected());

    // One row is selected at a time, so choosing another clears the mark on the first.
    table->selectRow({0, 0});
    EXPECT_FALSE(table->cellForRow({0, 1})->isSelected());
    table->deselectRow({0, 0}, true);
    EXPECT_FALSE(table->cellForRow({0, 0})->isSelected());
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
    // Deselecting tells the delegate nothing, so the last entry is still the selection before it.
    EXPECT_EQ(screen->events.back(), "select 0/0");
}

TEST_F(TableViewTest, SelectionIsIgnoredWhenNotAllowedOrPastTheEnd) {
    setRows({{"a"}});
    screen->events.clear();
    // The two refusals are tried apart: first a missing row while selection is allowed, then a
    // real row while it is not.
    table->selectRow({0, 3});
    table->setAllowsSelection(false);
    table->selectRow({0, 0});
    EXPECT_TRUE(screen->events.empty());
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
}

TEST_F(TableViewTest, SelectedCellShowsItsSelectedBackgroundUnlessStyleNone) {
    setRows({{"a"}});
    auto cell = table->cellForRow({0, 0});
    auto highlight = View::make();
    cell->setSelectedBackgroundView(highlight);
    table->selectRow({0, 0});
    EXPECT_EQ(highlight->superview(), cell);
    EXPECT_EQ(highlight->frame(), cell->bounds());

    // The row is still selected here; changing the style alone takes the highlight out of the
    // cell.
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    EXPECT_EQ(highlight->superview(), nullptr);
}

TEST_F(TableViewTest, SwipeToDeleteCommitsOnlyEditableRows) {
    setRows({{"fixed", "removable"}});
    screen->events.clear();
    table->swipeToDelete({0, 0});
    table->swipeToDelete({0, 1});
    // The refused row leaves no entry, so the delete comes first. The reload after it logs cells
    // too, which is why the whole list is not compared.
    EXPECT_EQ(screen->events.front(), "delete 0/1");
    EXPECT_EQ(table->numberOfRows(0), 1);
    EXPECT_EQ(std::count(screen->events.begin(), screen->events.end(), "delete 0/0"), 0);
}

TEST_F(TableViewTest, DragEndWithDecelerationReportsDecelerationOnLaterTurn) {
    table->beginDragging();
    // A speed above zero at release is enough to count as slowing down, even in a table without
    // rows. The end of it is reported on a later turn of the run loop, not inside this call.
    table->endDragging({0, 1});
    EXPECT_EQ(screen->events, (std::vector<std::string>{"drag decelerating"}));
    runPending();
    EXPECT_EQ(screen->events, (std::vector<std::string>{"drag decelerating", "decelerated"}));
}

TEST_F(TableViewTest, DragEndWithoutDecelerationReportsOnlyTheDrag) {
    table->beginDragging();
    // No speed at release, so no "decelerated" may follow, even after pending work has run.
    table->endDragging({});
    runPending();
    EXPECT_EQ(screen->events, (std::vector<std::string>{"drag still"}));
}

TEST_F(TableViewTest, ScrollToRowStopsAtTheEndOfTheContent) {
    setRows({numberedRows(5)});
    table->scrollToRow({0, 1});
    EXPECT_EQ(table->contentOffset().y, 44);
    table->scrollToRow({0, 4});
    // Row 4 starts at 176, but the content of 220 lets a table of 100 scroll no further than 120.
    EXPECT_EQ(table->contentOffset().y, 5 * 44 - 100);
}

TEST_F(TableViewTest, DefaultCellPutsImageAtLeftMarginAndTitleAfterIt) {
    auto cell = TableViewCell::make(TableViewCell::Style::Default, "Cell");
    cell->setFrame({0, 0, 300, 50});
    cell->textLabel()->setText("Adana");
    cell->imageView()->setImage(Image::filled({20, 20}, Color::red255()));
    // The cell belongs to no table, so the test asks for the layout itself.
    cell->layoutSubviews();

    EXPECT_EQ(cell->contentView()->frame(), (Rect{0, 0, 300, 50}));
    // Centred in the height: (50 - 20) / 2 = 15, which here equals the left margin.
    EXPECT_EQ(cell->imageView()->frame(), (Rect{15, 15, 20, 20}));
    // The title starts after the margin, the image and another gap: 15 + 20 + 15 = 50. On the
    // right it stops 15 short of the cell's 300.
    EXPECT_EQ(cell->textLabel()->frame().x, 50);
    EXPECT_EQ(cell->textLabel()->frame().maxX(), 285);
}

TEST_F(TableViewTest, TypedDequeueGivesTheRegisteredClassOrABaseOfIt) {
    table->registerCellClass<CountingCell>("Cell");
    auto cell = table->dequeue<CountingCell>("Cell", {0, 0});
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->reuseIdentifier(), "Cell");
    EXPECT_EQ(CountingCell::awoken, 1);
    // The first cell has not been given back, so a second one is made; asking for it as the base
    // class is allowed.
    EXPECT_NE(table->dequeue<TableViewCell>("Cell"), nullptr);
    EXPECT_EQ(CountingCell::made, 2);
}

using TableViewDeathTest = TableViewTest;

TEST_F(TableViewDeathTest, TypedDequeueOfUnknownIdentifierStopsNamingIt) {
    table->setName("tblNews");
    // The pattern wants the identifier first and the table's name after it, so the message must
    // hold both.
    EXPECT_DEATH(table->dequeue<CountingCell>("NewsCell", {0, 0}), "'NewsCell'.*tblNews");
}

TEST_F(TableViewDeathTest, TypedDequeueOfAnotherClassStopsNamingTheIdentifier) {
    table->registerCellClass<OtherCell>("Cell");
    EXPECT_DEATH(table->dequeue<CountingCell>("Cell", {0, 0}), "'Cell'.*another class");
}

TEST_F(TableViewDeathTest, DataSourceGivingNoCellStopsNamingTableAndRow) {
    table->setName("tblNews");
    screen->withoutCell = IndexPath{0, 1};
    // Set directly and not through setRows, which would reload at once and end the process outside
    // the death check.
    screen->sections = {{"a", "b"}};
    EXPECT_DEATH(table->reloadData(), "tblNews.*no cell for row 0/1");
}

class TableViewSelfSizingTest : public TableViewTest {
  protected:
    void SetUp() override {
        TableViewTest::SetUp();
        // Tall enough for a few wrapped rows to be shown together, since rows out of view keep
        // their estimate.
        table->setFrame({0, 0, 320, 600});
        table->setRowHeight(TableView::kAutomaticDimension);
        table->setEstimatedRowHeight(60);
        screen->wrapTitles = true;
    }
};

TEST_F(TableViewSelfSizingTest, LongTextMakesATallerRowThanShortText) {
    setRows({{"Kısa", kLongText, "Kısa"}});
    const Rect shortRow = table->rectForRow({0, 0});
    const Rect longRow = table->rectForRow({0, 1});
    // A single line still gets 44 points, so measuring does not shrink a short row below that
    // height.
    EXPECT_EQ(shortRow.height, 44);
    EXPECT_GT(longRow.height, 2 * shortRow.height);
    EXPECT_EQ(longRow.y, shortRow.maxY());
    EXPECT_EQ(table->rectForRow({0, 2}).y, longRow.maxY());
    EXPECT_EQ(table->contentSize().height, longRow.height + 2 * 44);
}

TEST_F(TableViewSelfSizingTest, RowsNotYetShownCountAsTheEstimate) {
    setRows({numberedRows(40)});
    // About fourteen rows fit into 600 points. Row 0 is among them and is measured, while row 39
    // is far below and keeps the estimate of 60.
    EXPECT_EQ(table->rectForRow({0, 0}).height, 44);
    EXPECT_EQ(table->rectForRow({0, 39}).height, 60);
}

TEST_F(TableViewSelfSizingTest, DelegateAutomaticHeightMixesWithFixedRows) {
    // Both rows hold the same long text. The first has no delegate height and takes the fixed 30;
    // the second is measured because the delegate asks for the automatic height.
    table->setRowHeight(30);
    screen->heights[{0, 1}] = TableView::kAutomaticDimension;
    setRows({{kLongText, kLongText}});
    EXPECT_EQ(table->rectForRow({0, 0}).height, 30);
    EXPECT_GT(table->rectForRow({0, 1}).height, 88);
}

TEST_F(TableViewSelfSizingTest, RowGrowsAfterReloadRowsWhenItsContentChanged) {
    setRows({{"Kısa", "Alt"}});
    screen->sections[0][0] = kLongText;
    EXPECT_EQ(table->rectForRow({0, 0}).height, 44);  // until reloaded
    table->reloadRows({{0, 0}});
    EXPECT_GT(table->rectForRow({0, 0}).height, 88);
    // Rows below the reloaded one move down with its new height, and the cell's own frame has to
    // match as well.
    EXPECT_EQ(table->rectForRow({0, 1}).y, table->rectForRow({0, 0}).maxY());
    EXPECT_EQ(table->cellForRow({0, 0})->frame(), table->rectForRow({0, 0}));
}

TEST_F(TableViewSelfSizingTest, EndUpdatesMeasuresAShownCellWhoseContentGrew) {
    setRows({{"Kısa", "Alt"}});
    // Changes the label on screen but not the data, so the new height can come from measuring the
    // shown cell and not from asking for it again.
    table->cellForRow({0, 0})->textLabel()->setText(kLongText);
    table->beginUpdates();
    table->endUpdates();
    EXPECT_GT(table->rectForRow({0, 0}).height, 88);
    EXPECT_EQ(table->cellForRow({0, 1})->frame().y, table->rectForRow({0, 0}).maxY());
}

TEST_F(TableViewTest, EndUpdatesAsksDelegateHeightsAgain) {
    setRows({{"a", "b"}});
    screen->heights[{0, 0}] = 100;
    table->beginUpdates();
    // Updates nest: heights are asked for again when the outer one ends, so two ends are needed
    // for two begins.
    table->beginUpdates();
    table->endUpdates();
    EXPECT_EQ(table->rectForRow({0, 0}).height, 44);  // still inside the outer update
    table->endUpdates();
    EXPECT_EQ(table->rectForRow({0, 0}).height, 100);
    EXPECT_EQ(table->rectForRow({0, 1}).y, 100);
}

// Scrolling a long table end to end keeps only the shown rows' cells and separators, and
// reuses both instead of making new ones.
TEST_F(TableViewTest, ScrollingBigTableKeepsCellsAndSeparatorsToTheShownRows) {
    table->registerCellClass<CountingCell>("Cell");
    setRows({numberedRows(5000)});
    std::set<View*> separatorsSeen;
    // Steps of 37 do not line up with rows of 44, so the table is checked at many alignments. At
    // offset 37, for example, it covers 37 to 137 and shows four rows, 0 to 3.
    for (double y = 0; y + 100 <= table->contentSize().height; y += 37) {
        table->setContentOffset({0, y});
        const auto visible = table->indexPathsForVisibleRows();
        // Stops at the first mismatch, because the same failure could repeat at thousands of
        // offsets.
        ASSERT_EQ(table->separatorViews().size(), visible.size()) << "at " << y;
        for (const auto& line : table->separatorViews()) {
            separatorsSeen.insert(line.get());
        }
    }
    // Four rows are the most that 100 points can touch, so four cells and four lines are enough
    // for the whole way down.
    EXPECT_LE(CountingCell::made, 4);
    EXPECT_LE(separatorsSeen.size(), 4u);
    EXPECT_GT(CountingCell::reused, 4000);
    // The content is 220000 high, so this is offset 219900. Row 4997 ends at 219912 and still
    // shows its last 12 points.
    table->setContentOffset({0, table->contentSize().height - 100});
    EXPECT_EQ(rowsAsText(), "219868: row 4997\n219912: row 4998\n219956: row 4999\n");
}

// A table laid out at its whole height inside a scroll view (below a 60-point header): every
// row gets a cell, unless the table keeps cells only where that scroll view shows it; then
// the rows on screen get theirs, and those further down once the page is scrolled there.
TEST_F(TableViewTest, TableInsideAScrollViewCanKeepCellsToTheRowsOnScreen) {
    table->registerCellClass<CountingCell>("Cell");
    auto page = ScrollView::make({0, 0, 320, 200});
    auto holder = View::make({0, 60, 320, 0});
    page->addSubview(holder);
    holder->addSubview(table);
    setRows({numberedRows(40)});
    // At its full height of 1760 the table has no rows out of its own view, so all 40 get a cell.
    table->setFrame({0, 0, 320, table->contentSize().height});
    EXPECT_EQ(CountingCell::made, 40);

    // Emptying the table frees its 40 cells for the second half, where the count must stay at 40.
    setRows({});
    table->setRowsShownWithin(page);
    setRows({numberedRows(40)});
    EXPECT_EQ(table->contentSize().height, 40 * 44);
    // The page shows 200 points and the table starts at 60, which leaves 140 points of it in view.
    // Row 3 starts at 132 and is the last to show.
    EXPECT_EQ(rowsAsText(), "0: row 0\n44: row 1\n88: row 2\n132: row 3\n");
    // The extra 200 points let the page scroll until the table has left it at the top.
    page->setContentSize({320, 60 + 40 * 44 + 200});
    // Brings the table's 890 to the top of the page. The view reaches to 1090, from row 20 (880 to
    // 924) to row 24 (1056 to 1100).
    page->setContentOffset({0, 60 + 20 * 44 + 10});
    // It was the page that scrolled and not the table, so the test asks the table for a new
    // layout.
    table->setNeedsLayout();
    std::vector<std::string> shown;
    // Goes through the real subviews to see what is on screen. These include hidden cells and
    // other views, and their order need not follow the rows, hence the filter and the sort.
    for (const auto& view : table->subviews()) {
        auto cell = std::dynamic_pointer_cast<TableViewCell>(view);
        if (cell && !cell->isHidden())
            shown.push_back(cell->textLabel()->text());
    }
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<std::string>{"row 20", "row 21", "row 22", "row 23", "row 24"}));
    EXPECT_EQ(CountingCell::made, 40) << "the cells of the first table were reused";

    // Places the table's lower end exactly at the top of the page, so no row may be left visible.
    page->setContentOffset({0, 60 + 40 * 44});
    table->setNeedsLayout();
    for (const auto& view : table->subviews()) {
        auto cell = std::dynamic_pointer_cast<TableViewCell>(view);
        EXPECT_TRUE(!cell || cell->isHidden()) << "a row below the table's end is shown";
    }
}

TEST_F(TableViewTest, DragWithVelocityDeceleratesOnTheRunLoopClock) {
    setRows({numberedRows(100)});
    table->drag({0, 100}, {0, 800});
    // The drag itself moves the content by its 100 points at once; the speed takes effect as the
    // clock advances.
    EXPECT_EQ(table->contentOffset().y, 100);
    EXPECT_EQ(screen->events.back(), "drag decelerating");
    EXPECT_TRUE(table->isDecelerating());
    advance(std::chrono::seconds(2));
    // A release at 800 carries on for half that number, 400 points, and comes to rest at 500. Row
    // 11 covers 484 to 528 and is then on top.
    EXPECT_EQ(table->contentOffset().y, 100 + 800 * 0.5);
    EXPECT_EQ(screen->events.back(), "decelerated");
    EXPECT_EQ(table->indexPathsForVisibleRows().front(), (IndexPath{0, 500 / 44}));
}

TEST_F(TableViewTest, ScreenshotShowsRowsAndSeparators) {
    table->setFrame({0, 0, 200, 120});
    setRows({{"Adana", "Bursa", "Çorum"}});
    const auto path = std::filesystem::path(VLM_BUILD_DIR) / "screenshots" / "table_view_rows.png";
    // Creates the folder if it is missing and does nothing if it is already there.
    std::filesystem::create_directories(path.parent_path());
    EXPECT_TRUE(table->grabToFile(path.string()));
    // Proves that a picture was written, not what it shows; the image is not compared with
    // another.
    EXPECT_GT(std::filesystem::file_size(path), 0u);
}

}  // namespace
}  // namespace vlm::ui
