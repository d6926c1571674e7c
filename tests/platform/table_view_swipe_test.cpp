/*
 * Checks the buttons that a sideways drag uncovers on a table row: when they appear, what a click
 * on them does and what makes them go away. Simulated mouse input goes to the table, which gets
 * its rows, their editability and their actions from one recording object. That object logs
 * selections and actions that ran, and the tests compare this log with what is visible, namely the
 * button and how far the row has slid. Input is followed by a run of pending work where the table
 * finishes its response later.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/button.h"
#include "platform/ui/table_view.h"
#include "platform/ui/table_view_swipe.h"
#include "platform/ui/window.h"
#include "tests/support/mouse.h"
#include "tests/support/platform_test.h"

namespace vlm::ui {
namespace {

// Rows numbered from 0, the one titled "fixed" not editable; the "Sil" action and the
// selections are recorded.
class SwipeRows : public TableViewDataSource, public TableViewDelegate {
  public:
    std::vector<std::string> titles;
    std::vector<std::string> events;

    int numberOfRows(TableView&, int) override { return static_cast<int>(titles.size()); }
    std::shared_ptr<TableViewCell> cellForRow(TableView& table, IndexPath path) override {
        auto cell = table.dequeueReusableCell("Cell");
        if (!cell)
            cell = TableViewCell::make(TableViewCell::Style::Default, "Cell");
        // Set on each call, because a reused cell still carries the title of its former row.
        cell->textLabel()->setText(titles[static_cast<std::size_t>(path.row)]);
        return cell;
    }
    bool canEditRow(TableView&, IndexPath path) override {
        return titles[static_cast<std::size_t>(path.row)] != "fixed";
    }
    // Offers the action for "fixed" as well, so it is canEditRow alone that keeps that row closed.
    std::vector<RowAction> editActionsForRow(TableView&, IndexPath) override {
        return {{"Sil", Color::red255(), [this](IndexPath path) {
                     events.push_back("Sil " + titles[static_cast<std::size_t>(path.row)]);
                 }}};
    }
    void didSelectRow(TableView&, IndexPath path) override {
        events.push_back("select " + titles[static_cast<std::size_t>(path.row)]);
    }
};

class TableViewSwipeTest : public testing::PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window = Window::make({0, 0, 320, 480});
        rows = std::make_shared<SwipeRows>();
        // Titles match their row numbers except for row 1, so "Sil row 2" in the log names row 2.
        // The thirty rows overfill the 440-point table, which leaves room to scroll.
        rows->titles = {"row 0", "fixed", "row 2"};
        for (int i = 3; i < 30; ++i)
            rows->titles.push_back("row " + std::to_string(i));
        table = TableView::make({0, 0, 320, 440});
        table->setDataSource(rows);
        table->setDelegate(rows);
        window->addSubview(table);
        window->makeKeyAndVisible();
        table->reloadData();
        runPending();
    }
    void TearDown() override {
        // The table and the window go before the shared application state is reset, and the base
        // fixture comes last.
        table.reset();
        window.reset();
        Application::shared().reset();
        PlatformTest::TearDown();
    }

    // The middle of a row, at x, in the table's coordinates (the table is not scrolled).
    Point onRow(int row, double x = 250) const {
        const Rect box = table->rectForRow({0, row});
        return {x, box.y + box.height / 2 - table->contentOffset().y};
    }
    // The action button a person sees on the table, if any.
    std::shared_ptr<Button> shownAction(const std::string& title) const {
        for (const auto& panel : table->subviews()) {
            if (panel->isHidden())
                continue;
            for (const auto& view : panel->subviews()) {
                auto button = std::dynamic_pointer_cast<Button>(view);
                if (button && button->currentTitle() == title && button->frame().width > 0)
                    return button;
            }
        }
        return nullptr;
    }
    // Zero at rest and negative once the row has slid left; the row must exist, since its cell is
    // used unchecked.
    double rowSlide(int row) { return table->cellForRow({0, row})->frame().x; }

    std::shared_ptr<Window> window;
    std::shared_ptr<SwipeRows> rows;
    std::shared_ptr<TableView> table;
};

TEST_F(TableViewSwipeTest, SidewaysDragRevealsActionsOnlyPastTheDistanceOnEditableRows) {
    struct Case {
        const char* name;
        int row;
        double dx;
        double dy;
        bool revealed;
    };
    // The offsets are added to the middle of the row. A pull of 60 to the left opens the row and
    // one of 25 does not, so the deciding distance lies between them.
    const Case cases[] = {
        {"left beyond the distance", 2, -60, 0, true},
        {"left, a little askew", 2, -60, 12, true},
        {"left short of the distance", 2, -25, 0, false},
        {"right", 2, 60, 0, false},
        {"mostly down", 2, -20, -60, false},
        {"row without actions", 1, -80, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::Mouse(*table).drag(onRow(c.row), {onRow(c.row).x + c.dx, onRow(c.row).y + c.dy});
        runPending();
        EXPECT_EQ(shownAction("Sil") != nullptr, c.revealed);
        // An opened row settles at the full action width, however far the mouse went.
        EXPECT_EQ(rowSlide(c.row), c.revealed ? -TableRowSwipe::kActionWidth : 0);
        // GoogleTest evaluates the message only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(rows->events.empty()) << rows->events.front();
        // A tap on another row hides what was revealed and selects nothing.
        testing::Mouse(*table).click(onRow(5));
        runPending();
        EXPECT_EQ(shownAction("Sil"), nullptr);
        // With nothing revealed the same tap is an ordinary one and does select its row.
        if (!c.revealed) {
            ASSERT_EQ(rows->events, std::vector<std::string>{"select row 5"});
        }
        rows->events.clear();
        // Back to the top for the next case, in case a drag such as the mostly downward one
        // scrolled the table.
        table->setContentOffset({0, 0});
    }
}

TEST_F(TableViewSwipeTest, ClickOnRevealedActionRunsItForItsRowAndHidesIt) {
    // From x 250 to 150 is 100 to the left, well past the distance needed.
    testing::Mouse(*table).drag(onRow(2), onRow(2, 150));
    auto action = shownAction("Sil");
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->frame().width, TableRowSwipe::kActionWidth);

    testing::Mouse::click(*action);
    runPending();

    EXPECT_EQ(rows->events, std::vector<std::string>{"Sil row 2"});
    EXPECT_EQ(shownAction("Sil"), nullptr);
    EXPECT_EQ(rowSlide(2), 0);
}

TEST_F(TableViewSwipeTest, RevealedActionsGoOnDragBackTapOnTheRowScrollOrReload) {
    // Each entry pairs a label for failure messages with one way of closing the row; all start
    // from the same opened state.
    const std::vector<std::pair<const char*, std::function<void()>>> hiders = {
        {"drag back", [&] { testing::Mouse(*table).drag(onRow(2, 150), onRow(2, 250)); }},
        {"tap on the row", [&] { testing::Mouse(*table).click(onRow(2, 100)); }},
        {"scroll",
         [&] {
             table->setContentOffset({0, 30});
         }},
        {"reload", [&] { table->reloadData(); }},
    };
    for (const auto& [name, hide] : hiders) {
        SCOPED_TRACE(name);
        // An earlier entry may have left the table scrolled, as "scroll" does, so each round
        // starts from the top.
        table->setContentOffset({0, 0});
        testing::Mouse(*table).drag(onRow(2), onRow(2, 150));
        ASSERT_NE(shownAction("Sil"), nullptr);
        hide();
        runPending();
        EXPECT_EQ(shownAction("Sil"), nullptr);
        EXPECT_EQ(table->cellForRow({0, 2})->frame().x, 0);
        // Closing must be all that happens: the tap on the row selects nothing, and no way of
        // closing runs the action.
        EXPECT_TRUE(rows->events.empty()) << rows->events.front();
    }
}

TEST_F(TableViewSwipeTest, DragBackShortOfTheDistanceKeepsActionsRevealed) {
    testing::Mouse(*table).drag(onRow(2), onRow(2, 150));
    // A move of 20 to the right is too short to close the row, which returns to its full slide and
    // does not stay partly closed.
    testing::Mouse(*table).drag(onRow(2, 150), onRow(2, 170));
    EXPECT_NE(shownAction("Sil"), nullptr);
    EXPECT_EQ(rowSlide(2), -TableRowSwipe::kActionWidth);
}

}  // namespace
}  // namespace vlm::ui
