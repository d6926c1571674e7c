#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Velmorandi/catalogue/bar_appearance_scope.h"
#include "Velmorandi/catalogue/catalogue_fetch.h"
#include "Velmorandi/catalogue/filter_options.h"
#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view.h"
#include "platform/ui/text_field.h"
#include "platform/ui/view_controller.h"

namespace vlm::catalogue {

// The plant-protection filter screen ("HomeSB"): a plant, a product group and a disease,
// pest or weed, each chosen from the options the server gives for the choice before; the
// search button opens the products of every stored choice ("toBitkiKorumaVC"). The options
// and choices live in the module state, where the results screen reads them.
//
// Only the reply of the latest options request fills the lists: a late reply of an earlier
// choice, or an overlapping full load, is dropped, so the lists never mix two answers. The
// table is reloaded whenever the lists change, so it never draws or offers a stale row.
class HomeViewController : public ui::ViewController,
                           public ui::TextFieldDelegate,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate {
  public:
    static constexpr const char* kStoryboardIdentifier = "HomeSB";
    static constexpr const char* kResultsSegue = "toBitkiKorumaVC";
    static constexpr const char* kAllProductsSegue = "toAllProductsVC";
    static constexpr const char* kSprayProgramsSegue = "toSprayProgramVC";
    static constexpr const char* kOptionCellId = "categories";

    std::shared_ptr<ui::Button> closeButton;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::View> categoriesView;
    std::shared_ptr<ui::View> bitkiAdiView;
    std::shared_ptr<ui::View> urunGrubuView;
    std::shared_ptr<ui::View> hastalikView;
    std::shared_ptr<ui::Label> plantNameLbl;
    std::shared_ptr<ui::Label> disasterLbl;
    std::shared_ptr<ui::Label> productGrpLbl;
    std::shared_ptr<ui::ImageView> searchImgView;
    std::shared_ptr<ui::TextField> searchText;
    // The scene's buttons: the search, clearing, the whole catalogue and the spray programmes.
    std::shared_ptr<ui::Button> selectedProductButton;
    std::shared_ptr<ui::Button> clearFiltersButton;
    std::shared_ptr<ui::Button> btnAllProducts;
    std::shared_ptr<ui::Button> btnSprayPrograms;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void loadFilters();
    void closeButtonTapped();
    void textFieldDidChange();
    void selectedProductButtonTapped();
    void bitkiAdiTapped();
    void urunGrubuTapped();
    void hastalikTapped();
    void addFilterTapGestures();
    void clearFiltersButtonTapped();
    void allProductsTapped();
    void sprayProgramsTapped();

    void searchOptions(const std::string& text);
    void selectFilter(ui::IndexPath indexPath);
    void showSelectedProducts();
    void openCategory(int category);
    void clearFilters();

    // ui::TableViewDataSource, ui::TableViewDelegate:
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  ui::IndexPath indexPath) override;
    void didSelectRow(ui::TableView& table, ui::IndexPath indexPath) override;

  private:
    // Scene building (home_scene.cpp).
    void buildViews();
    void buildFilterButtons(double width);
    void buildActionButtons(double width);
    void buildCategoriesView();
    // Empties the option lists and asks path for new ones; only the latest request's reply
    // fills them.
    void requestOptions(const std::string& path);
    void showOptions(std::uint64_t request, const std::optional<Filter>& reply,
                     const OptionalError& error);
    void resetLabels();
    void hidePanel(bool endEditing);

    BarAppearanceScope barAppearance_;
    std::uint64_t sentRequests_ = 0;
};

}  // namespace vlm::catalogue
