
#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_p.h"
#include <QEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace vlm::ui {
namespace {

constexpr double kDefaultRowHeight = 44;
constexpr double kCellMargin = 15;
constexpr double kSeparatorHeight = 0.5;
const Color kDefaultHighlight = Color::white(0.85);
const Color kDefaultSeparatorColor = Color::rgb255(200, 199, 204);

struct RowOrder {
    bool operator()(const IndexPath& a, const IndexPath& b) const {
        return std::tie(a.section, a.row) < std::tie(b.section, b.row);
    }
};

}  // namespace

// ---------------------------------------------------------------------------------------
// TableViewCell

struct TableViewCell::CellImpl {
    Style style;
    std::string reuseIdentifier;
    std::shared_ptr<View> contentView = View::make();
    std::shared_ptr<Label> textLabel;
    std::shared_ptr<Label> detailTextLabel;
    std::shared_ptr<ImageView> imageView;
    SelectionStyle selectionStyle = SelectionStyle::Default;
    std::shared_ptr<View> selectedBackgroundView;
    std::shared_ptr<View> defaultHighlight;
    bool selected = false;
    EdgeInsets separatorInset{0, kCellMargin, 0, 0};
    EdgeInsets layoutMargins{8, 8, 8, 8};
    bool preservesSuperviewLayoutMargins = true;
};

TableViewCell::TableViewCell(Style style, std::string reuseIdentifier)
    : cell_(std::make_shared<CellImpl>()) {
    cell_->style = style;
    cell_->reuseIdentifier = std::move(reuseIdentifier);
    cell_->contentView->setName("contentView");
    setBackgroundColor(Color::whiteColor());
}

std::shared_ptr<TableViewCell> TableViewCell::make(Style style,
                                                   const std::string& reuseIdentifier) {
    std::shared_ptr<TableViewCell> cell(new TableViewCell(style, reuseIdentifier));
    cell->setFrame({0, 0, 320, kDefaultRowHeight});
    return cell;
}

const std::string& TableViewCell::reuseIdentifier() const {
    return cell_->reuseIdentifier;
}

// The content view joins the cell on first use: a view can take subviews only once it is
// held by a shared pointer, which is after its constructor.
std::shared_ptr<View> TableViewCell::contentView() const {
    auto& self = const_cast<TableViewCell&>(*this);
    if (!cell_->contentView->superview() && !self.weak_from_this().expired()) {
        self.addSubview(cell_->contentView);
        cell_->contentView->setFrame(bounds());
    }
    return cell_->contentView;
}

std::shared_ptr<Label> TableViewCell::textLabel() {
    if (!cell_->textLabel) {
        cell_->textLabel = Label::make();
        cell_->textLabel->setName("textLabel");
        contentView()->addSubview(cell_->textLabel);
        layoutSubviews();
    }
    return cell_->textLabel;
}

std::shared_ptr<Label> TableViewCell::detailTextLabel() {
    if (!cell_->detailTextLabel) {
        cell_->detailTextLabel = Label::make();
        cell_->detailTextLabel->setName("detailTextLabel");
        cell_->detailTextLabel->setTextColor(Color::gray());
        contentView()->addSubview(cell_->detailTextLabel);
        layoutSubviews();
    }
    return cell_->detailTextLabel;
}

std::shared_ptr<ImageView> TableViewCell::imageView() {
    if (!cell_->imageView) {
        cell_->imageView = ImageView::make();
        cell_->imageView->setName("imageView");
        contentView()->addSubview(cell_->imageView);
        layoutSubviews();
    }
    return cell_->imageView;
}

TableViewCell::SelectionStyle TableViewCell::selectionStyle() const {
    return cell_->selectionStyle;
}

void TableViewCell::setSelectionStyle(SelectionStyle style) {
    cell_->selectionStyle = style;
    setSelected(cell_->selected, false);
}

void TableViewCell::setSelectedBackgroundView(std::shared_ptr<View> view) {
    if (cell_->selectedBackgroundView) {
        cell_->selectedBackgroundView->removeFromSuperview();
    }
    cell_->selectedBackgroundView = std::move(view);
    setSelected(cell_->selected, false);
}

std::shared_ptr<View> TableViewCell::selectedBackgroundView() const {
    return cell_->selectedBackgroundView;
}

bool TableViewCell::isSelected() const {
    return cell_->selected;
}

// The highlight sits behind the content view while the cell is selected and its
// selection style shows one: the selected-background view, or a light grey one.
void TableViewCell::setSelected(bool selected, bool animated) {
    (void)animated;
    cell_->selected = selected;
    const bool highlighted = selected && cell_->selectionStyle != SelectionStyle::None;
    std::shared_ptr<View> highlight = cell_->selectedBackgroundView;
    if (!highlight && highlighted) {
        if (!cell_->defaultHighlight) {
            cell_->defaultHighlight = View::make();
            cell_->defaultHighlight->setBackgroundColor(kDefaultHighlight);
        }
        highlight = cell_->defaultHighlight;
    }
    for (const auto& view : {cell_->selectedBackgroundView, cell_->defaultHighlight}) {
        if (view && (view != highlight || !highlighted)) {
            view->removeFromSuperview();
        }
    }
    if (highlighted && highlight && weak_from_this().lock()) {
        insertSubview(highlight, 0);
        highlight->setFrame(bounds());
    }
}

void TableViewCell::setSeparatorInset(EdgeInsets insets) {
    cell_->separatorInset = insets;
}

EdgeInsets TableViewCell::separatorInset() const {
    return cell_->separatorInset;
}

void TableViewCell::setLayoutMargins(EdgeInsets insets) {
    cell_->layoutMargins = insets;
}

void TableViewCell::setPreservesSuperviewLayoutMargins(bool preserves) {
    cell_->preservesSuperviewLayoutMargins = preserves;
}

// Default styles: the image at the left margin, centred vertically, the title after it;
// Subtitle puts the detail under the title, Value1 at the right edge.
void TableViewCell::layoutSubviews() {
    const Rect box = bounds();
    if (!weak_from_this().expired()) {
        contentView()->setFrame(box);
    }
    for (const auto& view : {cell_->selectedBackgroundView, cell_->defaultHighlight}) {
        if (view) {
            view->setFrame(box);
        }
    }
    double textX = kCellMargin;
    if (cell_->imageView && !cell_->imageView->image().isEmpty()) {
        const Size size = cell_->imageView->image().size();
        const double height = std::min(size.height, box.height);
        const double width = size.height > 0 ? size.width * height / size.height : size.width;
        cell_->imageView->setFrame({kCellMargin, (box.height - height) / 2, width, height});
        textX = kCellMargin + width + kCellMargin;
    } else if (cell_->imageView) {
        cell_->imageView->setFrame({kCellMargin, 0, 0, box.height});
    }
    const double textWidth = std::max(0.0, box.width - textX - kCellMargin);
    const bool detailed = cell_->detailTextLabel != nullptr;
    if (cell_->style == Style::Subtitle && detailed) {
        if (cell_->textLabel) {
            cell_->textLabel->setFrame({textX, 0, textWidth, box.height * 0.55});
        }
        cell_->detailTextLabel->setFrame({textX, box.height * 0.55, textWidth, box.height * 0.45});
        return;
    }
    if (cell_->textLabel) {
        cell_->textLabel->setFrame({textX, 0, textWidth, box.height});
    }
    if (detailed) {
        cell_->detailTextLabel->setTextAlignment(TextAlignment::Right);
        cell_->detailTextLabel->setFrame({textX, 0, textWidth, box.height});
    }
}

// ---------------------------------------------------------------------------------------
// TableView

// Rows are laid out one below the other from the heights the delegate gives at reload.
// Cells are subviews of the table placed in a content widget that moves with the offset;
// only rows inside the shown area keep a cell, the others go back to the reuse pool.
struct TableView::TableImpl {
    TableView* table = nullptr;  // not owning: the impl lives inside the table
    Style style = Style::Plain;
    std::weak_ptr<TableViewDataSource> dataSource;
    std::weak_ptr<TableViewDelegate> delegate;
    std::map<std::string, CellFactory> factories;
    std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> reusePool;
    std::map<IndexPath, std::shared_ptr<TableViewCell>, RowOrder> cells;
    std::vector<std::shared_ptr<View>> separators;
    bool loaded = false;
    std::vector<std::vector<double>> rowHeights;  // per section
    std::vector<std::vector<double>> rowTops;
    double rowsHeight = 0;
    double rowHeight = kDefaultRowHeight;
    double offsetY = 0;
    SeparatorStyle separatorStyle = SeparatorStyle::SingleLine;
    Color separatorColor = kDefaultSeparatorColor;
    std::shared_ptr<View> footer;
    std::shared_ptr<View> background;
    bool bounces = true;
    bool scrollsToTop = true;
    bool showsVerticalScrollIndicator = true;
    bool allowsSelection = true;
    std::optional<IndexPath> selected;
    QWidget* content = nullptr;  // owned by the table's widget
    QTimer* wheelSettle = nullptr;

    void ensureLoaded() {
        if (!loaded) {
            reload();
        }
    }
    void reload();
    bool contains(IndexPath path) const {
        return path.section >= 0 && path.section < static_cast<int>(rowHeights.size()) &&
               path.row >= 0 &&
               path.row <
                   static_cast<int>(rowHeights[static_cast<std::size_t>(path.section)].size());
    }
    Rect rect(IndexPath path) const {
        const auto s = static_cast<std::size_t>(path.section);
        const auto r = static_cast<std::size_t>(path.row);
        return {0, rowTops[s][r], table->bounds().width, rowHeights[s][r]};
    }
    double contentHeight() const { return rowsHeight + (footer ? footer->frame().height : 0); }
    std::shared_ptr<TableViewCell> makeCell(IndexPath path);
    void recycle(const std::shared_ptr<TableViewCell>& cell);
    void layoutRows();
    void layoutSeparators();
    void placeContent();
};

void TableView::TableImpl::reload() {
    loaded = true;
    for (auto& [path, cell] : cells) {
        recycle(cell);
    }
    cells.clear();
    rowHeights.clear();
    rowTops.clear();
    rowsHeight = 0;
    auto source = dataSource.lock();
    auto tableDelegate = delegate.lock();
    const int sections = source ? std::max(0, source->numberOfSections(*table)) : 0;
    for (int section = 0; section < sections; ++section) {
        const int rows = std::max(0, source->numberOfRows(*table, section));
        std::vector<double> heights;
        std::vector<double> tops;
        for (int row = 0; row < rows; ++row) {
            std::optional<double> height;
            if (tableDelegate) {
                height = tableDelegate->heightForRow(*table, {section, row});
            }
            tops.push_back(rowsHeight);
            heights.push_back(std::max(0.0, height.value_or(rowHeight)));
            rowsHeight += heights.back();
        }
        rowHeights.push_back(std::move(heights));
        rowTops.push_back(std::move(tops));
    }
    if (selected && !contains(*selected)) {
        selected.reset();
    }
    layoutRows();
}

std::shared_ptr<TableViewCell> TableView::TableImpl::makeCell(IndexPath path) {
    auto source = dataSource.lock();
    std::shared_ptr<TableViewCell> cell = source ? source->cellForRow(*table, path) : nullptr;
    if (!cell) {
        foundation::log("Table " + table->name() + ": the data source gave no cell for row " +
                        std::to_string(path.section) + "/" + std::to_string(path.row));
        cell = TableViewCell::make(TableViewCell::Style::Default, "");
    }
    cell->setFrame(rect(path));
    cell->setSelected(selected == path, false);
    if (auto tableDelegate = delegate.lock()) {
        tableDelegate->willDisplayCell(*table, *cell, path);
    }
    if (cell->superview().get() != table) {
        table->addSubview(cell);
    }
    cell->setHidden(false);
    cells[path] = cell;
    return cell;
}

void TableView::TableImpl::recycle(const std::shared_ptr<TableViewCell>& cell) {
    cell->removeFromSuperview();
    if (!cell->reuseIdentifier().empty()) {
        reusePool[cell->reuseIdentifier()].push_back(cell);
    }
}

void TableView::TableImpl::layoutRows() {
    const double top = offsetY;
    const double bottom = offsetY + table->bounds().height;
    for (auto it = cells.begin(); it != cells.end();) {
        const Rect frame = rect(it->first);
        if (frame.maxY() <= top || frame.y >= bottom) {
            recycle(it->second);
            it = cells.erase(it);
        } else {
            it->second->setFrame(frame);
            ++it;
        }
    }
    for (std::size_t s = 0; s < rowHeights.size(); ++s) {
        for (std::size_t r = 0; r < rowHeights[s].size(); ++r) {
            const IndexPath path{static_cast<int>(s), static_cast<int>(r)};
            const Rect frame = rect(path);
            if (frame.maxY() > top && frame.y < bottom && !cells.contains(path)) {
                makeCell(path);
            }
        }
    }
    if (footer) {
        footer->setFrame({0, rowsHeight, table->bounds().width, footer->frame().height});
    }
    layoutSeparators();
    placeContent();
}

void TableView::TableImpl::layoutSeparators() {
    for (const auto& line : separators) {
        line->removeFromSuperview();
    }
    separators.clear();
    if (separatorStyle != SeparatorStyle::SingleLine) {
        return;
    }
    for (const auto& [path, cell] : cells) {
        const Rect frame = rect(path);
        const EdgeInsets inset = cell->separatorInset();
        auto line =
            View::make({inset.left, frame.maxY() - kSeparatorHeight,
                        std::max(0.0, frame.width - inset.left - inset.right), kSeparatorHeight});
        line->setName("separator");
        line->setBackgroundColor(separatorColor);
        table->addSubview(line);
        separators.push_back(std::move(line));
    }
}

void TableView::TableImpl::placeContent() {
    const Rect box = table->bounds();
    if (background) {
        background->setFrame({0, offsetY, box.width, box.height});
    }
    if (content) {
        const double height = std::max(box.height + std::max(0.0, offsetY), contentHeight());
        content->setGeometry(0, static_cast<int>(std::lround(-offsetY)),
                             static_cast<int>(std::lround(box.width)),
                             static_cast<int>(std::lround(height)));
    }
}

namespace {

// Wheel scrolling on the desktop: moves the offset, and when the wheel rests, ends the
// "drag" as a finger lifting without momentum would.
class WheelScroller : public QObject {
  public:
    WheelScroller(QObject* parent, std::function<void(double)> scroll)
        : QObject(parent), scroll_(std::move(scroll)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Wheel) {
            const auto* wheel = static_cast<QWheelEvent*>(event);
            const QPoint pixels = wheel->pixelDelta();
            const double delta = !pixels.isNull() ? pixels.y() : wheel->angleDelta().y() / 3.0;
            scroll_(delta);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void(double)> scroll_;
};

// A click on a row in the window selects it, as a tap would; presses that no cell control
// took arrive at the content widget.
class RowTapper : public QObject {
  public:
    RowTapper(QObject* parent, std::function<void(double contentY)> tap)
        : QObject(parent), tap_(std::move(tap)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) {
            pressY_ = static_cast<QMouseEvent*>(event)->position().y();
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            const double y = static_cast<QMouseEvent*>(event)->position().y();
            if (std::abs(y - pressY_) < 10) {
                tap_(y);
            }
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void(double)> tap_;
    double pressY_ = 0;
};

}  // namespace

TableView::TableView(Style style) : table_(std::make_shared<TableImpl>()) {
    table_->table = this;
    table_->style = style;
    table_->content = new QWidget(impl().widget());
    impl().setSubviewHost(table_->content);
    setClipsToBounds(true);
    setBackgroundColor(style == Style::Grouped ? Color::rgb255(239, 239, 244)
                                               : Color::whiteColor());
    table_->wheelSettle = new QTimer(impl().widget());
    table_->wheelSettle->setSingleShot(true);
    table_->wheelSettle->setInterval(200);
    QObject::connect(table_->wheelSettle, &QTimer::timeout, [this] { dragEnded(false); });
    table_->content->installEventFilter(new RowTapper(table_->content, [this](double y) {
        for (std::size_t s = 0; s < table_->rowHeights.size(); ++s) {
            for (std::size_t r = 0; r < table_->rowHeights[s].size(); ++r) {
                const IndexPath path{static_cast<int>(s), static_cast<int>(r)};
                const Rect frame = table_->rect(path);
                if (y >= frame.y && y < frame.maxY()) {
                    // On its own turn: the delegate may drop the table, and with it the
                    // widget whose event is being handled.
                    std::weak_ptr<View> self = weak_from_this();
                    foundation::dispatchAsync([self, path] {
                        if (auto table = std::static_pointer_cast<TableView>(self.lock())) {
                            table->selectRow(path);
                        }
                    });
                    return;
                }
            }
        }
    }));
    impl().widget()->installEventFilter(new WheelScroller(impl().widget(), [this](double delta) {
        const double limit = std::max(0.0, contentHeight() - bounds().height);
        setContentOffsetY(std::clamp(contentOffsetY() - delta, 0.0, limit));
        table_->wheelSettle->start();
    }));
}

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

void TableView::reloadData() {
    table_->reload();
}

int TableView::numberOfSections() const {
    table_->ensureLoaded();
    return static_cast<int>(table_->rowHeights.size());
}

int TableView::numberOfRows(int section) const {
    table_->ensureLoaded();
    if (section < 0 || section >= numberOfSections()) {
        return 0;
    }
    return static_cast<int>(table_->rowHeights[static_cast<std::size_t>(section)].size());
}

std::shared_ptr<TableViewCell> TableView::cellForRow(IndexPath indexPath) {
    table_->ensureLoaded();
    if (!table_->contains(indexPath)) {
        return nullptr;
    }
    if (auto made = table_->cells.find(indexPath); made != table_->cells.end()) {
        return made->second;
    }
    auto cell = table_->makeCell(indexPath);
    table_->layoutSeparators();
    return cell;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const {
    table_->ensureLoaded();
    std::vector<IndexPath> paths;
    const double top = table_->offsetY;
    const double bottom = top + bounds().height;
    for (std::size_t s = 0; s < table_->rowHeights.size(); ++s) {
        for (std::size_t r = 0; r < table_->rowHeights[s].size(); ++r) {
            const IndexPath path{static_cast<int>(s), static_cast<int>(r)};
            const Rect frame = table_->rect(path);
            if (frame.maxY() > top && frame.y < bottom) {
                paths.push_back(path);
            }
        }
    }
    return paths;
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

void TableView::setSeparatorStyle(SeparatorStyle style) {
    table_->separatorStyle = style;
    table_->layoutSeparators();
}

TableView::SeparatorStyle TableView::separatorStyle() const {
    return table_->separatorStyle;
}

void TableView::setSeparatorColor(Color color) {
    table_->separatorColor = color;
    for (const auto& line : table_->separators) {
        line->setBackgroundColor(color);
    }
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
    table_->placeContent();
}

void TableView::setBounces(bool bounces) {
    table_->bounces = bounces;
}

void TableView::setScrollsToTop(bool scrolls) {
    table_->scrollsToTop = scrolls;
}

void TableView::setShowsVerticalScrollIndicator(bool shows) {
    table_->showsVerticalScrollIndicator = shows;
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
    if (auto cell = table_->cells.find(indexPath); cell != table_->cells.end()) {
        cell->second->setSelected(true, false);
    }
    if (auto tableDelegate = table_->delegate.lock()) {
        tableDelegate->didSelectRow(*this, indexPath);
    }
}

void TableView::deselectRow(IndexPath indexPath, bool animated) {
    if (table_->selected == indexPath) {
        table_->selected.reset();
    }
    if (auto cell = table_->cells.find(indexPath); cell != table_->cells.end()) {
        cell->second->setSelected(false, animated);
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
    return table_->offsetY;
}

void TableView::setContentOffsetY(double y) {
    table_->offsetY = y;
    if (table_->loaded) {
        table_->layoutRows();
    } else {
        table_->placeContent();
    }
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
    if (auto tableDelegate = table_->delegate.lock()) {
        tableDelegate->didEndDragging(*this, willDecelerate);
    }
    if (!willDecelerate) {
        return;
    }
    std::weak_ptr<View> self = weak_from_this();
    foundation::dispatchAsync([self] {
        auto view = std::static_pointer_cast<TableView>(self.lock());
        if (!view) {
            return;
        }
        if (auto tableDelegate = view->table_->delegate.lock()) {
            tableDelegate->didEndDecelerating(*view);
        }
    });
}

std::vector<std::shared_ptr<View>> TableView::separatorViews() const {
    return table_->separators;
}

// As on the phone, a table with a data source loads its rows at its first layout.
void TableView::layoutSubviews() {
    if (!table_->loaded && !table_->dataSource.expired()) {
        table_->reload();
    } else if (table_->loaded) {
        table_->layoutRows();
    } else {
        table_->placeContent();
    }
}

}  // namespace vlm::ui
