// The rows of a table view: heights, tops, the shown range, cells and separators.

#include <algorithm>
#include <cmath>

#include "platform/foundation/run_loop.h"
#include "platform/ui/table_view_p.h"
#include "platform/ui/view_p.h"

namespace vlm::ui {
namespace {

using table_rows::kDefaultRowHeight;
using table_rows::ShownRow;
constexpr double kSeparatorHeight = 0.5;
// Rounds of measuring newly shown rows of automatic height in one layout pass: measuring
// moves the rows below, which may bring further rows into view.
constexpr int kMeasurePasses = 4;

}  // namespace

[[noreturn]] void unknownReuseIdentifier(const std::string& identifier, const std::string& list) {
    listProgrammingError("No cell is registered under the reuse identifier '" + identifier +
                         "' in " + list);
}

[[noreturn]] void reuseIdentifierTypeMismatch(const std::string& identifier,
                                              const std::string& list) {
    listProgrammingError("The cell registered under the reuse identifier '" + identifier + "' in " +
                         list + " is of another class");
}

void TableView::TableImpl::reload() {
    loaded = true;
    for (auto& [path, row] : shown) {
        recycle(row);
    }
    shown.clear();
    rows.clear();
    auto source = dataSource.lock();
    const int sections = source ? std::max(0, source->numberOfSections(*table)) : 0;
    for (int section = 0; section < sections; ++section) {
        const int count = std::max(0, source->numberOfRows(*table, section));
        std::vector<RowMetrics> sectionRows(static_cast<std::size_t>(count));
        for (int row = 0; row < count; ++row) {
            askHeight({section, row}, sectionRows[static_cast<std::size_t>(row)]);
        }
        rows.push_back(std::move(sectionRows));
    }
    sumTops();
    if (selected && !contains(*selected)) {
        selected.reset();
    }
    layoutRows();
}

// The delegate's height, else the table's; an automatic one starts at the estimate.
void TableView::TableImpl::askHeight(IndexPath path, RowMetrics& row) {
    std::optional<double> height;
    if (auto listener = delegate.lock()) {
        height = listener->heightForRow(*table, path);
    }
    const double asked = height.value_or(rowHeight);
    row.automatic = asked == kAutomaticDimension;
    row.measured = false;
    row.height = row.automatic ? (estimatedRowHeight > 0 ? estimatedRowHeight : kDefaultRowHeight)
                               : std::max(0.0, asked);
}

void TableView::TableImpl::sumTops() {
    rowsHeight = 0;
    for (auto& section : rows) {
        for (auto& row : section) {
            row.top = rowsHeight;
            rowsHeight += row.height;
        }
    }
}

// The rows whose frame meets [top, bottom): a binary search for the first, then a walk
// over the shown ones only.
std::vector<IndexPath> TableView::TableImpl::rowsBetween(double top, double bottom) const {
    std::vector<IndexPath> paths;
    for (std::size_t s = 0; s < rows.size(); ++s) {
        const auto& section = rows[s];
        if (section.empty() || section.back().top + section.back().height <= top) {
            continue;
        }
        if (section.front().top >= bottom) {
            break;
        }
        auto first = std::partition_point(
            section.begin(), section.end(),
            [top](const RowMetrics& row) { return row.top + row.height <= top; });
        for (auto it = first; it != section.end() && it->top < bottom; ++it) {
            if (it->top + it->height > top) {
                paths.push_back({static_cast<int>(s), static_cast<int>(it - section.begin())});
            }
        }
    }
    return paths;
}

std::optional<IndexPath> TableView::TableImpl::rowAt(double y) const {
    const auto paths = rowsBetween(y, y + 1e-6);
    return paths.empty() ? std::nullopt : std::optional(paths.front());
}

// A data source that gives no cell is a programming error, never a blank row.
ShownRow& TableView::TableImpl::makeCell(IndexPath path) {
    auto source = dataSource.lock();
    std::shared_ptr<TableViewCell> cell = source ? source->cellForRow(*table, path) : nullptr;
    if (!cell) {
        listProgrammingError("Table '" + table->name() +
                             "': the data source gave no cell for row " + indexPathText(path));
    }
    cell->setSelected(selected == path, false);
    auto& row = metrics(path);
    if (row.automatic && !row.measured) {
        measure(row, *cell);
    }
    cell->setFrame(rect(path));
    if (auto listener = delegate.lock()) {
        listener->willDisplayCell(*table, *cell, path);
    }
    // Cells stay below the separators (and above the background view).
    if (cell->superview().get() != table) {
        table->insertSubview(cell, background ? 1 : 0);
    }
    cell->setHidden(false);
    auto& entry = shown[path];
    entry.cell = std::move(cell);
    placeSeparator(path, entry);
    return entry;
}

// Returns whether the row's height changed.
bool TableView::TableImpl::measure(RowMetrics& row, TableViewCell& cell) {
    const double width = table->bounds().width;
    const double height = std::max(0.0, cell.sizeThatFits({width, row.height}).height);
    row.measured = true;
    if (height == row.height) {
        return false;
    }
    row.height = height;
    return true;
}

// Every row of automatic height that has not been shown is measured with a cell from the
// data source, which then waits for reuse: the content size is then the whole table's, as
// the phone gives it once its rows have sized themselves.
void TableView::TableImpl::measureAutomaticRows() {
    ensureLoaded();
    auto source = dataSource.lock();
    bool moved = false;
    for (std::size_t s = 0; source && s < rows.size(); ++s) {
        for (std::size_t r = 0; r < rows[s].size(); ++r) {
            RowMetrics& row = rows[s][r];
            const IndexPath path{static_cast<int>(s), static_cast<int>(r)};
            if (!row.automatic || row.measured || shown.contains(path)) {
                continue;
            }
            ShownRow measured{source->cellForRow(*table, path), nullptr};
            if (!measured.cell) {
                listProgrammingError("Table '" + table->name() +
                                     "': the data source gave no cell for row " +
                                     indexPathText(path));
            }
            moved = measure(row, *measured.cell) || moved;
            recycle(measured);
        }
    }
    if (moved) {
        sumTops();
        layoutRows();
    }
}

// A cell waiting for reuse stays in the table, hidden, as on the phone: taking it out and
// putting it back would cost the window system more than the row itself.
void TableView::TableImpl::recycle(ShownRow& row) {
    if (row.separator) {
        row.separator->setHidden(true);
        spareSeparators.push_back(std::move(row.separator));
    }
    if (!row.cell) {
        return;
    }
    if (row.cell->reuseIdentifier().empty()) {
        row.cell->removeFromSuperview();
    } else {
        row.cell->setHidden(true);
        reusePool[row.cell->reuseIdentifier()].push_back(row.cell);
    }
    row.cell.reset();
}

// The table's own shown area, cut to what the enclosing scroll view shows of it. The table's
// place in that scroll view's content is the sum of the frames up to it (views in between
// are plain views); a table outside it is shown whole.
std::pair<double, double> TableView::TableImpl::shownSpan() const {
    const double top = offsetY();
    const double bottom = top + table->bounds().height;
    auto enclosing = shownWithin.lock();
    if (!enclosing) {
        return {top, bottom};
    }
    double origin = table->frame().y;
    auto view = table->superview();
    for (; view && view != enclosing; view = view->superview()) {
        origin += view->frame().y;
    }
    if (!view) {
        return {top, bottom};
    }
    const double seenTop = enclosing->contentOffset().y - origin + top;
    const double seenBottom = seenTop + enclosing->bounds().height;
    return {std::max(top, seenTop), std::min(bottom, seenBottom)};
}

std::vector<IndexPath> TableView::TableImpl::shownRows() const {
    const auto [top, bottom] = shownSpan();
    if (!shownWithin.expired() && bottom <= top) {
        return {};  // the enclosing scroll view shows none of the table
    }
    return rowsBetween(top, bottom);
}

// Cells leave the rows that scrolled away first, so the rows coming in can reuse them.
// Rows of automatic height measure their cell when first shown; that moves the rows
// below, so the shown range is looked up again until it settles.
void TableView::TableImpl::layoutRows() {
    for (int pass = 0; pass < kMeasurePasses; ++pass) {
        const auto wanted = shownRows();
        for (auto it = shown.begin(); it != shown.end();) {
            if (!std::binary_search(wanted.begin(), wanted.end(), it->first, IndexPathOrder())) {
                recycle(it->second);
                it = shown.erase(it);
            } else {
                ++it;
            }
        }
        bool moved = false;
        for (IndexPath path : wanted) {
            if (!shown.contains(path)) {
                const bool pending = metrics(path).automatic && !metrics(path).measured;
                const double before = metrics(path).height;
                makeCell(path);
                moved = moved || (pending && metrics(path).height != before);
            }
        }
        if (!moved) {
            break;
        }
        sumTops();
    }
    placeShownRows();
}

void TableView::TableImpl::placeShownRows() {
    for (auto& [path, row] : shown) {
        row.cell->setFrame(rect(path));
        placeSeparator(path, row);
    }
    if (footer) {
        footer->setFrame({0, rowsHeight, table->bounds().width, footer->frame().height});
    }
    if (background) {
        const Rect box = table->bounds();
        background->setFrame({0, offsetY(), box.width, box.height});
    }
    scroller.placeContent();
}

// The line under a shown row: a spare one when there is one, kept above the cells.
void TableView::TableImpl::placeSeparator(IndexPath path, ShownRow& row) {
    if (separatorStyle != SeparatorStyle::SingleLine) {
        if (row.separator) {
            row.separator->setHidden(true);
            spareSeparators.push_back(std::move(row.separator));
        }
        return;
    }
    if (!row.separator) {
        if (!spareSeparators.empty()) {
            row.separator = std::move(spareSeparators.back());
            spareSeparators.pop_back();
        } else {
            row.separator = View::make();
            row.separator->setName("separator");
            row.separator->setUserInteractionEnabled(false);
        }
        table->addSubview(row.separator);
        row.separator->setHidden(false);
    }
    const Rect frame = rect(path);
    const EdgeInsets inset = row.cell->separatorInset();
    row.separator->setBackgroundColor(separatorColor);
    row.separator->setFrame({inset.left, frame.maxY() - kSeparatorHeight,
                             std::max(0.0, frame.width - inset.left - inset.right),
                             kSeparatorHeight});
}

void TableView::TableImpl::scrollOffsetDidChange() {
    if (loaded) {
        layoutRows();
    } else {
        placeShownRows();
    }
}

// A click on a row selects it, as a tap would, on its own turn: the delegate may drop the
// table, and with it the widget whose event is being handled.
void TableView::TableImpl::scrollTapped(Point contentPoint) {
    const auto path = rowAt(contentPoint.y);
    if (!path) {
        return;
    }
    std::weak_ptr<View> self = table->weak_from_this();
    foundation::dispatchAsync([self, path = *path] {
        if (auto view = std::static_pointer_cast<TableView>(self.lock())) {
            view->selectRow(path);
        }
    });
}

}  // namespace vlm::ui
