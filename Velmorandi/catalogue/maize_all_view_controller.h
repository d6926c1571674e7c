#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Velmorandi/catalogue/catalogue_fetch.h"
#include "Velmorandi/catalogue/maize_all_cells.h"
#include "Velmorandi/catalogue/maize_products.h"
#include "Velmorandi/catalogue/seed_search.h"
#include "platform/ui/collection_view.h"
#include "platform/ui/search_bar.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"

namespace vlm::catalogue {

// The products request of a seed list: by the stored catalogue ("maize" or "canola") and,
// for maize, the product group id; an empty path when no catalogue is chosen.
std::string seedListPath(const std::optional<std::string>& maizeCanola, const std::string& id);

// The seed list of the maize or canola catalogue (the stored maizeCanola decides which),
// as a list or a two-column grid, narrowed by a search text. The screen shows only the
// products of its own latest reply (the fetcher still keeps the last list of any screen in
// catalogueState().maizeProductsResponse): a late reply of another seed list, or an older
// one of its own, never fills it. Rows and tiles always show the same products.
class MaizeAllViewController : public ui::ViewController,
                               public ui::SearchBarDelegate,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate,
                               public ui::CollectionViewDataSource,
                               public ui::CollectionViewDelegateFlowLayout {
  public:
    static constexpr const char* kStoryboardIdentifier = "MaizeAllSB";

    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::CollectionView> collectionView;
    std::shared_ptr<ui::LayoutConstraint> searchBarHeight;
    std::shared_ptr<ui::SearchBar> searchBar;

    std::string id;             // product group of the maize catalogue; set before loading
    std::vector<int> indexArr;  // indices of the products that match the search text
    bool searchBegin = false;   // a non-empty search text filters the list
    bool isList = false;        // false while the list shows, true while the grid shows

    MaizeAllViewController();

    void viewDidLoad() override;

    void getProducts();
    void scrollViewWillBeginDragging();
    void changeGrid();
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
    std::optional<ui::Size> sizeForItem(ui::CollectionView& collection,
                                        ui::CollectionViewFlowLayout& layout,
                                        ui::IndexPath indexPath) override;
    void didSelectItem(ui::CollectionView& collection, ui::IndexPath indexPath) override;

    // ui::ScrollViewDelegate (the list and the grid):
    void willBeginDragging(ui::ScrollView& scrollView) override;

  private:
    void buildViews();
    void applyCatalogueTitle();
    void showReply(std::uint64_t request, const std::optional<MaizeProducts>& products,
                   const OptionalError& error);
    // Recomputes the hits from the current search text, then reloads list and grid.
    void reloadLists();
    // The product shown in row (or tile) row; nullptr past the end.
    const MaizeProductsSubData* productAt(int row) const;
    int shownCount() const;

    std::vector<MaizeProductsSubData> products_;
    SeedSearch search_{products_};  // indexes products_; rebuilt with every list shown
    std::uint64_t sentRequests_ = 0;
    std::uint64_t shownRequest_ = 0;  // the request whose list products_ holds
};

}  // namespace vlm::catalogue
