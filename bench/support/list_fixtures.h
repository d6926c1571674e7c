#pragma once

// What the list benchmarks drive: a 5,000-row table and a 5,000-item grid of our own, each
// beside a QTableView showing the same rows, all in phone-sized windows on the offscreen
// platform.

#include <QAbstractTableModel>
#include <QTableView>

#include <chrono>
#include <functional>
#include <memory>

#include "platform/ui/collection_view.h"
#include "platform/ui/table_view.h"

namespace vlm::bench {

constexpr int kListRows = 5000;
constexpr double kScreenWidth = 375;
constexpr double kScreenHeight = 667;
constexpr double kRowHeight = 44;
constexpr double kTileHeight = 200;

// Rows titled "Satır n" in default-style cells under one reuse identifier.
class TableRows : public ui::TableViewDataSource {
  public:
    int rows = kListRows;
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  ui::IndexPath indexPath) override;
};

// Tiles two to a line, each with a title label.
class GridItems : public ui::CollectionViewDelegateFlowLayout, public ui::CollectionViewDataSource {
  public:
    int items = kListRows;
    int numberOfItems(ui::CollectionView& collection, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& collection,
                                                        ui::IndexPath indexPath) override;
};

// The yardstick's model: the same titles, `columns` to a row.
class QtRows : public QAbstractTableModel {
  public:
    explicit QtRows(int columns) : columns_(columns) {}
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    void reset();

  private:
    int columns_;
};

struct OurTable {
    OurTable();
    std::shared_ptr<TableRows> rows = std::make_shared<TableRows>();
    std::shared_ptr<ui::TableView> table;
    void draw();
};

struct OurGrid {
    OurGrid();
    std::shared_ptr<GridItems> items = std::make_shared<GridItems>();
    std::shared_ptr<ui::CollectionView> grid;
    void draw();
};

// A QTableView of rows of the given height, `columns` to a row, as wide as the screen.
struct QtTable {
    QtTable(int columns, double rowHeight);
    QtRows model;
    QTableView view;
    void scrollTo(double y);
    void draw();
};

// Wall time of one call, in seconds.
double secondsOf(const std::function<void()>& work);

}  // namespace vlm::bench
