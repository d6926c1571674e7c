/*
 * Checks when pulling a table view down triggers its refresh control. The fixture joins a table, a
 * row source and a control whose value-changed action counts the pulls. Each test drags the table
 * by an offset and a release velocity and then reads that count. A control that has fired stays
 * refreshing until endRefreshing() is called, and further pulls add nothing meanwhile.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/refresh_control.h"
#include "platform/ui/table_view.h"
#include "tests/support/platform_test.h"

namespace vlm::testing {
namespace {

class Rows : public ui::TableViewDataSource {
  public:
    int count = 30;
    int numberOfRows(ui::TableView&, int) override { return count; }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  ui::IndexPath path) override {
        return table.dequeueReusableCell("row", path);
    }
};

class RefreshControlTest : public PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        table_ = ui::TableView::make({0, 0, 320, 400});
        // The data source dequeues its cells under "row", so the identifier is registered before
        // the source is attached.
        table_->registerCell("row", [](const std::string& id) {
            return ui::TableViewCell::make(ui::TableViewCell::Style::Default, id);
        });
        table_->setDataSource(rows_);
        table_->setRefreshControl(control_);
        control_->addValueChangedAction([this] { ++pulls_; });
    }

    std::shared_ptr<Rows> rows_ = std::make_shared<Rows>();
    std::shared_ptr<ui::TableView> table_;
    std::shared_ptr<ui::RefreshControl> control_ = ui::RefreshControl::make();
    int pulls_ = 0;
};

TEST_F(RefreshControlTest, APullPastTheTopRefreshesOnceUntilEnded) {
    // Negative values pull the content down past its top: 120 points of drag, let go at a speed of
    // 900.
    table_->drag({0, -120}, {0, -900});
    EXPECT_EQ(pulls_, 1);
    EXPECT_TRUE(control_->isRefreshing());
    table_->drag({0, -120}, {0, -900});
    EXPECT_EQ(pulls_, 1);  // still refreshing
    control_->endRefreshing();
    table_->drag({0, -120}, {0, -900});
    EXPECT_EQ(pulls_, 2);
}

TEST_F(RefreshControlTest, ScrollingTheListOrASlowPullDoesNotRefresh) {
    table_->drag({0, 200}, {0, 300});  // scrolling down the list
    // Lets the list come to rest, so that the next drag starts from a settled offset well below
    // the top.
    advance(std::chrono::seconds(2));
    table_->drag({0, -50}, {0, -900});  // pulled, but not from the top
    EXPECT_EQ(pulls_, 0);
    // Back at the top, the position no longer rules out a refresh, so the short, slow drag that
    // follows is what prevents it.
    table_->setContentOffset({0, 0});
    table_->drag({0, -10}, {0, -100});  // at the top, let go gently
    EXPECT_EQ(pulls_, 0);
    rows_->count = 0;  // an empty list pulls like a full one
    // The table has to be told to ask for the row count again after it changes.
    table_->reloadData();
    table_->drag({0, -120}, {0, -900});
    EXPECT_EQ(pulls_, 1);
}

}  // namespace
}  // namespace vlm::testing
