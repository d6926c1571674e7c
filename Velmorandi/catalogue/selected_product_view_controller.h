#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Velmorandi/catalogue/catalogue_fetch.h"
#include "Velmorandi/widgets/request_progress.h"
#include "platform/ui/collection_view.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"

namespace vlm::catalogue {

// The products of the choices the filter screen stored ("toBitkiKorumaVC"), as a list or a
// two-column grid, under a row of chips naming the choices (product group, plant, disease).
// A fresh screen is made for every visit; it shows only the reply to its own request, so a
// late reply of an earlier visit, or the stored list a failed request hands back, never
// shows another filter's products.
class SelectedProductViewController : public ui::ViewController,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate,
                                      public ui::CollectionViewDataSource,
                                      public ui::CollectionViewDelegateFlowLayout {
  public:
    static constexpr const char* kStoryboardIdentifier = "BitkiKorumaSB";
    static constexpr const char* kDetailSegue = "toProductDetailFromSelectedVC";

    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::CollectionView> collectionViewBottom;
    std::shared_ptr<ui::CollectionView> collectionViewTop;

    bool isList = false;                 // false while the list shows, true while the grid shows
    std::vector<std::string> topLblArr;  // the chips

    void viewDidLoad() override;

    void changeGrid();
    void getProducts();
    void openDetail(ui::IndexPath indexPath);

    // ui::TableViewDataSource, ui::TableViewDelegate:
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  ui::IndexPath indexPath) override;
    std::optional<double> heightForRow(ui::TableView& table, ui::IndexPath indexPath) override;
    void didSelectRow(ui::TableView& table, ui::IndexPath indexPath) override;

    // ui::CollectionViewDataSource, ui::CollectionViewDelegateFlowLayout (grid and chips):
    int numberOfItems(ui::CollectionView& collection, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& collection,
                                                        ui::IndexPath indexPath) override;
    std::optional<ui::EdgeInsets> insetForSection(ui::CollectionView& collection,
                                                  ui::CollectionViewFlowLayout& layout,
                                                  int section) override;
    std::optional<ui::Size> sizeForItem(ui::CollectionView& collection,
                                        ui::CollectionViewFlowLayout& layout,
                                        ui::IndexPath indexPath) override;
    void didSelectItem(ui::CollectionView& collection, ui::IndexPath indexPath) override;

  private:
    void buildViews();
    void showProducts(const std::optional<FilteredProduct>& reply, const OptionalError& error);
    bool isChips(const ui::CollectionView& collection) const;

    std::vector<FilteredProductSubdata> products_;
    widgets::RequestProgress loading_;
};

}  // namespace vlm::catalogue
