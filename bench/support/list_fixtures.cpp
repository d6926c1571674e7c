/*
 * Sets up the lists under measurement and times work on them. A fixture's constructor connects its
 * view to a data source or model and shows it in a window, so a benchmark starts from a visible
 * list and then draws or scrolls it. Our own views ask their source for whole cells, which are
 * refilled when reused, while the Qt view asks its model for one value at a time. The titles come
 * from one shared function, so both sides show the same text.
 */
#include "bench/support/list_fixtures.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QScrollBar>

#include <string>

#include "platform/ui/label.h"
#include "platform/ui/view_p.h"

namespace vlm::bench {
namespace {

const std::string kRowIdentifier = "RowCell";
const std::string kTileIdentifier = "TileCell";

class TileCell : public ui::CollectionViewCell {
  public:
    // The constructor is protected, which std::make_shared cannot get past, hence the plain new.
    // The title goes into the content view here, once per cell; later uses only change its text.
    static std::shared_ptr<TileCell> make(const std::string& id) {
        std::shared_ptr<TileCell> cell(new TileCell(id));
        cell->title = ui::Label::make({8, 8, 160, 24});
        cell->contentView()->addSubview(cell->title);
        return cell;
    }
    std::shared_ptr<ui::Label> title;

  protected:
    explicit TileCell(const std::string& id) : ui::CollectionViewCell(id) {}
};

std::string titleOf(int index) {
    return "Satır " + std::to_string(index);
}

// Shows a view's widget as a window of the offscreen platform and lets it settle.
void showWindow(QWidget* widget) {
    widget->resize(static_cast<int>(kScreenWidth), static_cast<int>(kScreenHeight));
    widget->show();
    QCoreApplication::processEvents();
}

}  // namespace

int TableRows::numberOfRows(ui::TableView&, int) {
    return rows;
}

std::shared_ptr<ui::TableViewCell> TableRows::cellForRow(ui::TableView& table,
                                                         ui::IndexPath indexPath) {
    // A reused cell still carries the text of its former row, so the title is set below whether
    // the cell is new or not.
    auto cell = table.dequeueReusableCell(kRowIdentifier);
    if (!cell) {
        cell = ui::TableViewCell::make(ui::TableViewCell::Style::Default, kRowIdentifier);
    }
    cell->textLabel()->setText(titleOf(indexPath.row));
    return cell;
}

int GridItems::numberOfItems(ui::CollectionView&, int) {
    return items;
}

std::shared_ptr<ui::CollectionViewCell> GridItems::cellForItem(ui::CollectionView& collection,
                                                               ui::IndexPath indexPath) {
    auto cell = collection.dequeue<TileCell>(kTileIdentifier, indexPath);
    cell->title->setText(titleOf(indexPath.row));
    return cell;
}

// A valid parent means a cell of this flat table, which has no children. With 2 columns the 5,000
// titles make 2,500 rows.
int QtRows::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kListRows / columns_;
}

int QtRows::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns_;
}

QVariant QtRows::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) {
        return {};
    }
    // Titles run along each row first: with 2 columns, row 10, column 1 shows title 21.
    return QString::fromStdString(titleOf(index.row() * columns_ + index.column()));
}

// The data does not change between the two calls; the pair makes an attached view drop what it
// knows of the model and query it again.
void QtRows::reset() {
    beginResetModel();
    endResetModel();
}

OurTable::OurTable() : table(ui::TableView::make({0, 0, kScreenWidth, kScreenHeight})) {
    table->setRowHeight(kRowHeight);
    table->setDataSource(rows);
    table->reloadData();
    showWindow(table->impl().widget());
}

void OurTable::draw() {
    // repaint() paints before it returns, whereas update() would only queue the work and leave it
    // out of a timed call.
    table->impl().widget()->repaint();
}

OurGrid::OurGrid() {
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    // 375 / 2 - 5 is 182.5, so two tiles and the gap of 5 take 370 of the 375 points and a third
    // cannot fit.
    layout->setItemSize({kScreenWidth / 2 - 5, kTileHeight});
    layout->setMinimumInteritemSpacing(5);
    layout->setMinimumLineSpacing(0);
    grid = ui::CollectionView::make({0, 0, kScreenWidth, kScreenHeight}, layout);
    grid->registerCellClass<TileCell>(kTileIdentifier);
    grid->setDataSource(items);
    grid->setDelegate(items);
    grid->reloadData();
    showWindow(grid->impl().widget());
}

void OurGrid::draw() {
    grid->impl().widget()->repaint();
}

QtTable::QtTable(int columns, double rowHeight) : model(columns) {
    view.setModel(&model);
    // Makes the scroll bar count pixels rather than rows, which scrollTo() relies on.
    view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.verticalHeader()->setDefaultSectionSize(static_cast<int>(rowHeight));
    view.verticalHeader()->hide();
    view.horizontalHeader()->hide();
    view.horizontalHeader()->setDefaultSectionSize(static_cast<int>(kScreenWidth) / columns);
    showWindow(&view);
}

// The fraction of y is cut off, and the scroll bar keeps the value within its range.
void QtTable::scrollTo(double y) {
    view.verticalScrollBar()->setValue(static_cast<int>(y));
}

void QtTable::draw() {
    view.repaint();
}

double secondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace vlm::bench
