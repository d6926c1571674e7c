#pragma once

// Private to platform/: the table view's rows and the state behind the façade.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/scroll_view_p.h"
#include "platform/ui/table_view.h"

namespace vlm::ui {

class TableRowSwipe;

namespace table_rows {

inline constexpr double kDefaultRowHeight = 44;
inline const Color kDefaultSeparatorColor = Color::rgb255(200, 199, 204);

struct RowMetrics {
    double top = 0;
    double height = 0;
    bool automatic = false;  // sized from its cell's content
    bool measured = false;   // an automatic row whose cell was measured
};

// A shown row: its cell and the separator line under it.
struct ShownRow {
    std::shared_ptr<TableViewCell> cell;
    std::shared_ptr<View> separator;
};

}  // namespace table_rows

// Rows are laid out one below the other; their tops are summed once per reload or height
// change and found by binary search. Cells are subviews of the table on the scroller's
// content widget; only rows inside the shown area keep a cell (and a separator), the
// others go back to the reuse queue (and the spare separators).
struct TableView::TableImpl : ScrollerClient {
    using RowMetrics = table_rows::RowMetrics;
    using ShownRow = table_rows::ShownRow;

    explicit TableImpl(TableView& owner) : table(&owner), scroller(owner.scrollImpl().scroller) {}

    TableView* table;    // not owning: the impl lives inside the table
    Scroller& scroller;  // the table's as a scroll view
    Style style = Style::Plain;
    std::weak_ptr<TableViewDataSource> dataSource;
    std::weak_ptr<TableViewDelegate> delegate;
    std::map<std::string, CellFactory> factories;
    std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> reusePool;
    std::map<IndexPath, ShownRow, IndexPathOrder> shown;
    std::vector<std::shared_ptr<View>> spareSeparators;
    bool loaded = false;
    std::vector<std::vector<RowMetrics>> rows;  // per section
    double rowsHeight = 0;
    double rowHeight = table_rows::kDefaultRowHeight;
    double estimatedRowHeight = table_rows::kDefaultRowHeight;
    int updateDepth = 0;
    SeparatorStyle separatorStyle = SeparatorStyle::SingleLine;
    Color separatorColor = table_rows::kDefaultSeparatorColor;
    std::shared_ptr<View> footer;
    std::shared_ptr<View> background;
    bool allowsSelection = true;
    std::optional<IndexPath> selected;
    std::shared_ptr<RefreshControl> refreshControl;
    std::shared_ptr<TableRowSwipe> swipe;   // the mouse's sideways drag on a row
    std::weak_ptr<ScrollView> shownWithin;  // see TableView::setRowsShownWithin

    void ensureLoaded() {
        if (!loaded) {
            reload();
        }
    }
    bool contains(IndexPath path) const {
        return path.section >= 0 && path.section < static_cast<int>(rows.size()) && path.row >= 0 &&
               path.row < static_cast<int>(rows[static_cast<std::size_t>(path.section)].size());
    }
    RowMetrics& metrics(IndexPath path) {
        return rows[static_cast<std::size_t>(path.section)][static_cast<std::size_t>(path.row)];
    }
    Rect rect(IndexPath path) const {
        const auto& row =
            rows[static_cast<std::size_t>(path.section)][static_cast<std::size_t>(path.row)];
        return {0, row.top, table->bounds().width, row.height};
    }
    double contentHeight() const { return rowsHeight + (footer ? footer->frame().height : 0); }
    double offsetY() const { return scroller.offset().y; }

    void reload();
    // The part of the content, top to bottom, whose rows keep a cell.
    std::pair<double, double> shownSpan() const;
    // The rows in that part, which keep a cell.
    std::vector<IndexPath> shownRows() const;
    void askHeight(IndexPath path, RowMetrics& row);
    void sumTops();
    std::vector<IndexPath> rowsBetween(double top, double bottom) const;
    std::optional<IndexPath> rowAt(double y) const;
    ShownRow& makeCell(IndexPath path);
    bool measure(RowMetrics& row, TableViewCell& cell);
    void recycle(ShownRow& row);
    void layoutRows();
    void placeShownRows();
    void placeSeparator(IndexPath path, ShownRow& row);
    void measureAutomaticRows();

    // ScrollerClient, through the scroll view (which tells the delegate):
    Size scrollContentSize() const override { return {table->bounds().width, contentHeight()}; }
    void scrollPrepareContent() override { ensureLoaded(); }
    void scrollMeasureContent() override { measureAutomaticRows(); }
    void scrollOffsetDidChange() override;
    void scrollTapped(Point contentPoint) override;
    Point scrollTargetOffset(Point proposed, Point velocity) override {
        if (refreshControl)
            refreshControl->tableDidEndDragging(offsetY(), velocity.y);
        return proposed;
    }
};

}  // namespace vlm::ui
