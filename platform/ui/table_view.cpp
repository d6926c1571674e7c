/*
 * Implements the table's public calls on top of a shared TableImpl, which holds the row metrics,
 * the shown cells, the reuse pools and the settings. Calls that depend on rows first make sure the
 * data is loaded, then check the index path, so a stale path is ignored or gets an empty answer. A
 * change of heights goes through the same steps: ask or measure the heights, sum the row tops,
 * then lay out or place the rows, since positions come from those sums.
 */
#include "platform/ui/table_view.h"

#include <algorithm>

#include "platform/ui/table_view_p.h"
#include "platform/ui/table_view_swipe.h"
#include "platform/ui/view_p.h"

namespace vlm::ui {

using table_rows::RowMetrics;

TableView::TableView(Style style) : table_(std::make_shared<TableImpl>(*this)) {
    table_->style = style;
    // The scroll view part keeps a plain pointer to the table's state and does not own it; the
    // destructor has to clear it.
    scrollImpl().list = table_.get();
    table_->swipe = std::make_shared<TableRowSwipe>(*this, scrollImpl().scroller.content());
    setBackgroundColor(style == Style::Grouped ? Color::rgb255(239, 239, 244)
                                               : Color::whiteColor());
}

TableView::~TableView() {
    // table_ is destroyed before the ScrollView base, so without this the base would hold a
    // dangling pointer during its own destruction.
    scrollImpl().list = nullptr;
}

std::shared_ptr<TableView> TableView::make(Rect frame, Style style) {
    // The constructor is protected, so make_shared cannot call it.
    std::shared_ptr<TableView> table(new TableView(style));
    table->setFrame(frame);
    return table;
}

void TableView::setDataSource(std::weak_ptr<TableViewDataSource> dataSource) {
    table_->dataSource = std::move(dataSource);
}

void TableView::setDelegate(std::weak_ptr<TableViewDelegate> delegate) {
    // The scroll view part keeps the delegate as well, for scrolling news. It gets its copy first
    // because the next line moves the pointer away.
    ScrollView::setDelegate(delegate);
    table_->delegate = std::move(delegate);
}

void TableView::registerCell(const std::string& reuseIdentifier, CellFactory factory) {
    table_->factories[reuseIdentifier] = std::move(factory);
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& reuseIdentifier) {
    auto& pool = table_->reusePool[reuseIdentifier];
    // A pooled cell gets prepareForReuse and a new one awakeFromNib, so a cell never gets both in
    // one call. The pool gives back the cell added last.
    if (!pool.empty()) {
        auto cell = pool.back();
        pool.pop_back();
        cell->prepareForReuse();
        return cell;
    }
    auto factory = table_->factories.find(reuseIdentifier);
    if (factory == table_->factories.end()) {
        return nullptr;
    }
    auto cell = factory->second(reuseIdentifier);
    if (cell) {
        cell->awakeFromNib();
    }
    return cell;
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& reuseIdentifier,
                                                              IndexPath indexPath) {
    (void)indexPath;
    // Only the factories count here: a cell waiting in the pool does not make an unregistered
    // identifier acceptable.
    if (!table_->factories.contains(reuseIdentifier)) {
        unknownReuseIdentifier(reuseIdentifier, "table '" + name() + "'");
    }
    return dequeueReusableCell(reuseIdentifier);
}

void TableView::reloadData() {
    table_->swipe->hide();
    table_->reload();
}

void TableView::reloadRows(const std::vector<IndexPath>& indexPaths) {
    table_->ensureLoaded();
    for (IndexPath path : indexPaths) {
        if (!table_->contains(path)) {
            continue;
        }
        // The height is asked even for a row that is not shown, because it moves the rows below
        // it.
        table_->askHeight(path, table_->metrics(path));
        if (auto row = table_->shown.find(path); row != table_->shown.end()) {
            // Giving the cell back and forgetting the row makes the layout below ask for a fresh
            // cell if the row is still visible.
            table_->recycle(row->second);
            table_->shown.erase(row);
        }
    }
    // Once after the loop, so reloading many rows costs one summing and one layout.
    table_->sumTops();
    table_->layoutRows();
}

void TableView::beginUpdates() {
    ++table_->updateDepth;
}

void TableView::endUpdates() {
    // Only the outermost endUpdates does the work: with two beginUpdates, the first end leaves
    // depth 1 and returns. An end without a begin stays at 0 instead of going negative, and still
    // refreshes the heights.
    table_->updateDepth = std::max(0, table_->updateDepth - 1);
    if (table_->updateDepth > 0 || !table_->loaded) {
        return;
    }
    for (std::size_t s = 0; s < table_->rows.size(); ++s) {
        for (std::size_t r = 0; r < table_->rows[s].size(); ++r) {
            const IndexPath path{static_cast<int>(s), static_cast<int>(r)};
            RowMetrics& row = table_->rows[s][r];
            // askHeight writes into the row, so the earlier metrics are saved for the case below.
            const RowMetrics before = row;
            table_->askHeight(path, row);
            if (!row.automatic) {
                continue;
            }
            if (auto shown = table_->shown.find(path); shown != table_->shown.end()) {
                table_->measure(row, *shown->second.cell);
            } else if (before.automatic && before.measured) {
                // A row that is not shown has no cell to measure. Putting the saved entry back
                // keeps its measured height; a row estimated at 44 and measured at 80 stays 80, so
                // the rows below it do not jump.
                row = before;
            }
        }
    }
    table_->sumTops();
    table_->layoutRows();
}

int TableView::numberOfSections() const {
    table_->ensureLoaded();
    return static_cast<int>(table_->rows.size());
}

int TableView::numberOfRows(int section) const {
    table_->ensureLoaded();
    if (section < 0 || section >= numberOfSections()) {
        return 0;
    }
    return static_cast<int>(table_->rows[static_cast<std::size_t>(section)].size());
}

std::shared_ptr<TableViewCell> TableView::cellForRow(IndexPath indexPath) {
    table_->ensureLoaded();
    if (!table_->contains(indexPath)) {
        return nullptr;
    }
    if (auto made = table_->shown.find(indexPath); made != table_->shown.end()) {
        return made->second.cell;
    }
    // Making the cell can measure a row of automatic height. If an estimate of 44 becomes 60, all
    // rows below must move down by 16, so the tops are summed again and the shown rows placed
    // anew.
    const double before = table_->metrics(indexPath).height;
    auto cell = table_->makeCell(indexPath).cell;
    if (table_->metrics(indexPath).height != before) {
        table_->sumTops();
        table_->placeShownRows();
    }
    return cell;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const {
    table_->ensureLoaded();
    return table_->shownRows();
}

Rect TableView::rectForRow(IndexPath indexPath) const {
    table_->ensureLoaded();
    return table_->contains(indexPath) ? table_->rect(indexPath) : Rect{};
}

double TableView::rowHeight() const {
    return table_->rowHeight;
}

void TableView::setRowHeight(double height) {
    // Only stores the value: heights already asked stay as they are until something such as
    // reloadData or endUpdates asks again.
    table_->rowHeight = height;
}

double TableView::estimatedRowHeight() const {
    return table_->estimatedRowHeight;
}

void TableView::setEstimatedRowHeight(double height) {
    table_->estimatedRowHeight = height;
}

void TableView::setSeparatorStyle(SeparatorStyle style) {
    table_->separatorStyle = style;
    table_->placeShownRows();
}

TableView::SeparatorStyle TableView::separatorStyle() const {
    return table_->separatorStyle;
}

void TableView::setSeparatorColor(Color color) {
    table_->separatorColor = color;
    table_->placeShownRows();
}

void TableView::setTableFooterView(std::shared_ptr<View> view) {
    if (table_->footer) {
        // The old footer leaves the view tree before the table drops its reference; otherwise it
        // would stay on screen beside the new one. Null just removes it.
        table_->footer->removeFromSuperview();
    }
    table_->footer = std::move(view);
    if (table_->footer) {
        addSubview(table_->footer);
    }
    // Before the first load there are no rows to put the footer under; layoutSubviews places it
    // later.
    if (table_->loaded) {
        table_->layoutRows();
    }
}

std::shared_ptr<View> TableView::tableFooterView() const {
    return table_->footer;
}

void TableView::setRefreshControl(std::shared_ptr<RefreshControl> control) {
    table_->refreshControl = std::move(control);
}

std::shared_ptr<RefreshControl> TableView::refreshControl() const {
    return table_->refreshControl;
}

void TableView::setBackgroundView(std::shared_ptr<View> view) {
    if (table_->background) {
        table_->background->removeFromSuperview();
    }
    table_->background = std::move(view);
    if (table_->background) {
        // Index 0 puts it behind the other subviews, so it does not cover the cells.
        insertSubview(table_->background, 0);
    }
    table_->placeShownRows();
}

void TableView::setScrollsToTop(bool scrolls) {
    (void)scrolls;  // there is no status bar to tap on the desktop
}

void TableView::setAllowsSelection(bool allows) {
    // A row that is already selected stays selected; the flag only stops later calls of selectRow.
    table_->allowsSelection = allows;
}

void TableView::selectRow(IndexPath indexPath) {
    table_->ensureLoaded();
    if (!table_->allowsSelection || !table_->contains(indexPath)) {
        return;
    }
    // At most one row is selected. Selecting the same row again skips this step but still tells
    // the delegate.
    if (table_->selected && *table_->selected != indexPath) {
        deselectRow(*table_->selected, false);
    }
    // Stored before the delegate is called, so didSelectRow can read the selection or deselect the
    // row at once.
    table_->selected = indexPath;
    if (auto row = table_->shown.find(indexPath); row != table_->shown.end()) {
        row->second.cell->setSelected(true, false);
    }
    if (auto listener = table_->delegate.lock()) {
        listener->didSelectRow(*this, indexPath);
    }
}

void TableView::deselectRow(IndexPath indexPath, bool animated) {
    // An empty selection equals no path. Deselecting a row other than the selected one leaves the
    // selection alone and only updates that row's cell.
    if (table_->selected == indexPath) {
        table_->selected.reset();
    }
    if (auto row = table_->shown.find(indexPath); row != table_->shown.end()) {
        row->second.cell->setSelected(false, animated);
    }
}

std::optional<IndexPath> TableView::indexPathForSelectedRow() const {
    return table_->selected;
}

void TableView::swipeToDelete(IndexPath indexPath) {
    table_->ensureLoaded();
    auto source = table_->dataSource.lock();
    if (!source || !table_->contains(indexPath) || !source->canEditRow(*this, indexPath)) {
        return;
    }
    // The table does not remove the row itself; the data source changes its data and has the table
    // reload.
    source->commitDelete(*this, indexPath);
}

std::vector<RowAction> TableView::swipeActions(IndexPath indexPath) {
    table_->ensureLoaded();
    auto source = table_->dataSource.lock();
    auto delegate = table_->delegate.lock();
    if (!source || !delegate || !table_->contains(indexPath) ||
        !source->canEditRow(*this, indexPath))
        return {};
    return delegate->editActionsForRow(*this, indexPath);
}

bool TableView::tapSwipeAction(IndexPath indexPath, const std::string& title) {
    // The loop owns the returned list, so a handler may reload the table without invalidating the
    // action being run. The first button with the title wins, and one without a handler still
    // counts as tapped.
    for (auto& action : swipeActions(indexPath)) {
        if (action.title == title) {
            if (action.handler)
                action.handler(indexPath);
            return true;
        }
    }
    return false;
}

void TableView::scrollToRow(IndexPath indexPath, bool animated) {
    table_->ensureLoaded();
    if (!table_->contains(indexPath)) {
        return;
    }
    // The furthest offset that still fills the view. With 1000 of content in a view 600 high the
    // limit is 400: a row at 700 scrolls to 400, a row at 300 to 300. Content shorter than the
    // view gives 0.
    const double limit = std::max(0.0, table_->contentHeight() - bounds().height);
    setContentOffset({0, std::min(table_->rect(indexPath).y, limit)}, animated);
}

void TableView::setRowsShownWithin(std::weak_ptr<ScrollView> enclosing) {
    table_->shownWithin = std::move(enclosing);
    if (table_->loaded) {
        table_->layoutRows();
    }
}

std::vector<std::shared_ptr<View>> TableView::separatorViews() const {
    std::vector<std::shared_ptr<View>> lines;
    for (const auto& [path, row] : table_->shown) {
        if (row.separator) {
            lines.push_back(row.separator);
        }
    }
    return lines;
}

// As on the phone, a table with a data source loads its rows at its first layout.
void TableView::layoutSubviews() {
    // An expired data source only prevents the first load. Once loaded, the table keeps laying out
    // its rows, and a table without a source still places what it has.
    if (!table_->loaded && !table_->dataSource.expired()) {
        table_->reload();
    } else if (table_->loaded) {
        table_->layoutRows();
    } else {
        table_->placeShownRows();
    }
}

}  // namespace vlm::ui
