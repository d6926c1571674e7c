#include "platform/ui/table_view.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/foundation/run_loop.h"
#include "platform/ui/scroll_view_p.h"
#include "platform/ui/view_p.h"

namespace vlm::ui {
namespace {

constexpr double kDefaultRowHeight = 44;
constexpr double kSeparatorHeight = 0.5;
// Rounds of measuring newly shown rows of automatic height in one layout pass: measuring
// moves the rows below, which may bring further rows into view.
constexpr int kMeasurePasses = 4;
const Color kDefaultSeparatorColor = Color::rgb255(200, 199, 204);

struct RowOrder {
    bool operator()(const IndexPath& a, const IndexPath& b) const {
        return std::tie(a.section, a.row) < std::tie(b.section, b.row);
    }
};

std::string pathText(IndexPath path) {
    return std::to_string(path.section) + "/" + std::to_string(path.row);
}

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

// Rows are laid out one below the other; their tops are summed once per reload or height
// change and found by binary search. Cells are subviews of the table on the scroller's
// content widget; only rows inside the shown area keep a cell (and a separator), the
// others go back to the reuse queue (and the spare separators).
struct TableView::TableImpl : ScrollerClient {
    explicit TableImpl(TableView& owner) : table(&owner), scroller(owner, *this) {}

    TableView* table;  // not owning: the impl lives inside the table
    Scroller scroller;
    Style style = Style::Plain;
    std::weak_ptr<TableViewDataSource> dataSource;
    std::weak_ptr<TableViewDelegate> delegate;
    std::map<std::string, CellFactory> factories;
    std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> reusePool;
    std::map<IndexPath, ShownRow, RowOrder> shown;
    std::vector<std::shared_ptr<View>> spareSeparators;
    bool loaded = false;
    std::vector<std::vector<RowMetrics>> rows;  // per section
    double rowsHeight = 0;
    double rowHeight = kDefaultRowHeight;
    double estimatedRowHeight = kDefaultRowHeight;
    int updateDepth = 0;
    SeparatorStyle separatorStyle = SeparatorStyle::SingleLine;
    Color separatorColor = kDefaultSeparatorColor;
    std::shared_ptr<View> footer;
    std::shared_ptr<View> background;
    bool allowsSelection = true;
    std::optional<IndexPath> selected;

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

    // ScrollerClient:
    Size scrollContentSize() const override { return {table->bounds().width, contentHeight()}; }
    void scrollOffsetDidChange() override;
    void scrollWillBeginDragging() override {
        if (auto listener = delegate.lock()) {
            listener->willBeginDragging(*table);
        }
    }
    void scrollWillEndDragging(Point velocity, Point& target) override {
        if (auto listener = delegate.lock()) {
            listener->willEndDragging(*table, velocity, target);
        }
    }
    void scrollDidEndDragging(bool willDecelerate) override {
        if (auto listener = delegate.lock()) {
            listener->didEndDragging(*table, willDecelerate);
        }
    }
    void scrollDidEndDecelerating() override {
        if (auto listener = delegate.lock()) {
            listener->didEndDecelerating(*table);
        }
    }
    void scrollTapped(Point contentPoint) override;
};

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
                             "': the data source gave no cell for row " + pathText(path));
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
    if (cell->superview().get() != table) {
        table->addSubview(cell);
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

void TableView::TableImpl::recycle(ShownRow& row) {
    if (row.separator) {
        row.separator->setHidden(true);
        spareSeparators.push_back(std::move(row.separator));
    }
    if (!row.cell) {
        return;
    }
    row.cell->removeFromSuperview();
    if (!row.cell->reuseIdentifier().empty()) {
        reusePool[row.cell->reuseIdentifier()].push_back(row.cell);
    }
    row.cell.reset();
}

// Cells leave the rows that scrolled away first, so the rows coming in can reuse them.
// Rows of automatic height measure their cell when first shown; that moves the rows
// below, so the shown range is looked up again until it settles.
void TableView::TableImpl::layoutRows() {
    const double height = table->bounds().height;
    for (int pass = 0; pass < kMeasurePasses; ++pass) {
        const double top = offsetY();
        const auto wanted = rowsBetween(top, top + height);
        for (auto it = shown.begin(); it != shown.end();) {
            if (!std::binary_search(wanted.begin(), wanted.end(), it->first, RowOrder())) {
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
    if (auto listener = delegate.lock()) {
        listener->didScroll(*table);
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

TableView::TableView(Style style) : table_(std::make_shared<TableImpl>(*this)) {
    table_->style = style;
    setClipsToBounds(true);
    setBackgroundColor(style == Style::Grouped ? Color::rgb255(239, 239, 244)
                                               : Color::whiteColor());
}

TableView::~TableView() = default;

std::shared_ptr<TableView> TableView::make(Rect frame, Style style) {
    std::shared_ptr<TableView> table(new TableView(style));
    table->setFrame(frame);
    return table;
}

void TableView::setDataSource(std::weak_ptr<TableViewDataSource> dataSource) {
    table_->dataSource = std::move(dataSource);
}

void TableView::setDelegate(std::weak_ptr<TableViewDelegate> delegate) {
    table_->delegate = std::move(delegate);
}

void TableView::registerCell(const std::string& reuseIdentifier, CellFactory factory) {
    table_->factories[reuseIdentifier] = std::move(factory);
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& reuseIdentifier) {
    auto& pool = table_->reusePool[reuseIdentifier];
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
    if (!table_->factories.contains(reuseIdentifier)) {
        unknownReuseIdentifier(reuseIdentifier, "table '" + name() + "'");
    }
    return dequeueReusableCell(reuseIdentifier);
}

void TableView::reloadData() {
    table_->reload();
}

void TableView::reloadRows(const std::vector<IndexPath>& indexPaths) {
    table_->ensureLoaded();
    for (IndexPath path : indexPaths) {
        if (!table_->contains(path)) {
            continue;
        }
        table_->askHeight(path, table_->metrics(path));
        if (auto row = table_->shown.find(path); row != table_->shown.end()) {
            table_->recycle(row->second);
            table_->shown.erase(row);
        }
    }
    table_->sumTops();
    table_->layoutRows();
}

void TableView::beginUpdates() {
    ++table_->updateDepth;
}

void TableView::endUpdates() {
    table_->updateDepth = std::max(0, table_->updateDepth - 1);
    if (table_->updateDepth > 0 || !table_->loaded) {
        return;
    }
    for (std::size_t s = 0; s < table_->rows.size(); ++s) {
        for (std::size_t r = 0; r < table_->rows[s].size(); ++r) {
            const IndexPath path{static_cast<int>(s), static_cast<int>(r)};
            RowMetrics& row = table_->rows[s][r];
            const RowMetrics before = row;
            table_->askHeight(path, row);
            if (!row.automatic) {
                continue;
            }
            if (auto shown = table_->shown.find(path); shown != table_->shown.end()) {
                table_->measure(row, *shown->second.cell);
            } else if (before.automatic && before.measured) {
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
    const double top = table_->offsetY();
    return table_->rowsBetween(top, top + bounds().height);
}

Rect TableView::rectForRow(IndexPath indexPath) const {
    table_->ensureLoaded();
    return table_->contains(indexPath) ? table_->rect(indexPath) : Rect{};
}

double TableView::rowHeight() const {
    return table_->rowHeight;
}

void TableView::setRowHeight(double height) {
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
        table_->footer->removeFromSuperview();
    }
    table_->footer = std::move(view);
    if (table_->footer) {
        addSubview(table_->footer);
    }
    if (table_->loaded) {
        table_->layoutRows();
    }
}

std::shared_ptr<View> TableView::tableFooterView() const {
    return table_->footer;
}

void TableView::setBackgroundView(std::shared_ptr<View> view) {
    if (table_->background) {
        table_->background->removeFromSuperview();
    }
    table_->background = std::move(view);
    if (table_->background) {
        insertSubview(table_->background, 0);
    }
    table_->placeShownRows();
}

void TableView::setBounces(bool bounces) {
    table_->scroller.bounces = bounces;
}

void TableView::setScrollsToTop(bool scrolls) {
    (void)scrolls;  // there is no status bar to tap on the desktop
}

void TableView::setShowsVerticalScrollIndicator(bool shows) {
    table_->scroller.showsVerticalIndicator = shows;
}

void TableView::setAllowsSelection(bool allows) {
    table_->allowsSelection = allows;
}

void TableView::selectRow(IndexPath indexPath) {
    table_->ensureLoaded();
    if (!table_->allowsSelection || !table_->contains(indexPath)) {
        return;
    }
    if (table_->selected && *table_->selected != indexPath) {
        deselectRow(*table_->selected, false);
    }
    table_->selected = indexPath;
    if (auto row = table_->shown.find(indexPath); row != table_->shown.end()) {
        row->second.cell->setSelected(true, false);
    }
    if (auto listener = table_->delegate.lock()) {
        listener->didSelectRow(*this, indexPath);
    }
}

void TableView::deselectRow(IndexPath indexPath, bool animated) {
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
    source->commitDelete(*this, indexPath);
}

double TableView::contentOffsetY() const {
    return table_->offsetY();
}

void TableView::setContentOffsetY(double y) {
    table_->scroller.setOffset({0, y});
}

double TableView::contentHeight() const {
    table_->ensureLoaded();
    return table_->contentHeight();
}

void TableView::scrollToRow(IndexPath indexPath) {
    table_->ensureLoaded();
    if (!table_->contains(indexPath)) {
        return;
    }
    const double limit = std::max(0.0, table_->contentHeight() - bounds().height);
    setContentOffsetY(std::min(table_->rect(indexPath).y, limit));
}

void TableView::dragEnded(bool willDecelerate) {
    table_->scroller.endDraggingInPlace(willDecelerate);
}

void TableView::drag(Point delta, Point velocity) {
    table_->ensureLoaded();
    table_->scroller.beginDragging();
    table_->scroller.dragBy(delta);
    table_->scroller.endDragging(velocity);
}

bool TableView::isDecelerating() const {
    return table_->scroller.isDecelerating();
}

void TableView::flashScrollIndicators() {
    table_->scroller.flashIndicators();
}

int TableView::scrollIndicatorFlashCount() const {
    return table_->scroller.indicatorFlashCount();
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
    if (!table_->loaded && !table_->dataSource.expired()) {
        table_->reload();
    } else if (table_->loaded) {
        table_->layoutRows();
    } else {
        table_->placeShownRows();
    }
}

}  // namespace vlm::ui
