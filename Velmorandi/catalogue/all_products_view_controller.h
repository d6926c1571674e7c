#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Velmorandi/catalogue/catalogue_fetch.h"
#include "Velmorandi/catalogue/seed_search.h"
#include "Velmorandi/widgets/request_progress.h"
#include "platform/ui/collection_view.h"
#include "platform/ui/search_bar.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"

namespace vlm::catalogue {

// The whole plant-protection catalogue ("TumUrunlerSB", opened from the filter screen by
// "toAllProductsVC"), as a list or a two-column grid, narrowed by a search over the product
// names with the seed list's rule. The screen shows only the reply to its own request: the
// stored list a failed request hands back is another screen's.
class AllProductsViewController : public ui::ViewController,
                                  public ui::SearchBarDelegate,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate,
                                  public ui::CollectionViewDataSource,
                                  public ui::CollectionViewDelegateFlowLayout {
  public:
    static constexpr const char* kStoryboardIdentifier = "TumUrunlerSB";
    static constexpr const char* kDetailSegue = "toProductDetailFromAllVC";

    std::shared_ptr<ui::SearchBar> searchBar;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::CollectionView> collectionView;

    std::vector<int> indexArr;  // positions of the products that match the search text
    bool searchBegin = false;   // a non-empty search text is in force
    bool isList = false;        // false while the list shows, true while the grid shows

    void viewDidLoad() override;

    void getProducts();
    void changeGrid();
    void scrollViewWillBeginDragging();
    void search(const std::string& text);
    void openDetail(ui::IndexPath indexPath);

    // ui::SearchBarDelegate:
    void searchBarTextDidChange(ui::SearchBar& bar, const std::string& searchText) override;
    void searchBarSearchButtonClicked(ui::SearchBar& bar) override;

    // ui::TableViewDataSource, ui::TableViewDelegate:
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  ui::IndexPath indexPath) override;
    std::optional<double> heightForRow(ui::TableView& table, ui::IndexPath indexPath) override;
    void didSelectRow(ui::TableView& table, ui::IndexPath indexPath) override;

    // ui::CollectionViewDataSource, ui::CollectionViewDelegateFlowLayout:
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

    // ui::ScrollViewDelegate (the list and the grid):
    void willBeginDragging(ui::ScrollView& scrollView) override;

  private:
    void buildViews();
    void showProducts(const std::optional<Product>& reply, const OptionalError& error);
    void reloadLists();
    // The product shown at row (through indexArr during a search); nullptr past the end.
    const SubDataProduct* productAt(int row) const;
    int shownCount() const;

    std::vector<SubDataProduct> products_;
    SeedSearch search_ = SeedSearch::ofTitles({});
    widgets::RequestProgress loading_;
};

}  // namespace vlm::catalogue
