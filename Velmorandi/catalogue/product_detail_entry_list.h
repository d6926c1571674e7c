#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Velmorandi/resources/placeholder_view_controller.h"
#include "platform/ui/button.h"
#include "platform/ui/table_view.h"

namespace vlm::catalogue {

// One product of the plant-protection catalogue as the entry list shows it.
struct ProductEntry {
    std::string id;
    std::string name;
    std::string group;
};

// The way into the plant-protection product detail until the catalogue's own list screens
// exist ("HomeSB", the menu's "Bitki Koruma Ürünleri"): the whole catalogue in one list;
// choosing a product stores its id in selectedProductId and pushes its detail. The spray
// programmes open from the button above the list.
class ProductDetailEntryListViewController : public resources::PlaceholderViewController,
                                             public ui::TableViewDataSource,
                                             public ui::TableViewDelegate {
  public:
    ProductDetailEntryListViewController();

    std::shared_ptr<ui::TableView> tableView;
    // Above the list: the spray programmes of the catalogue ("toSprayProgramVC").
    std::shared_ptr<ui::Button> btnSprayPrograms;
    std::vector<ProductEntry> products;

    void viewDidLoad() override;
    void getProducts();
    void openDetail(int row);
    void openSprayPrograms();

    // ui::TableViewDataSource:
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  ui::IndexPath indexPath) override;
    // ui::TableViewDelegate:
    void didSelectRow(ui::TableView& table, ui::IndexPath indexPath) override;
};

}  // namespace vlm::catalogue
