/*
 * Fetches the products for the stored filter choices and shows them in a table and a grid that
 * read one shared vector. viewDidLoad builds the views, connects them to this object, sets the
 * layouts and chips, and starts the request last. The reply arrives in showProducts, which fills
 * the vector and reloads both lists. One set of collection callbacks serves the chip row and the
 * grid, so each callback that treats them differently asks isChips first. A tap on a product in
 * either list ends in openDetail.
 */
#include "Velmorandi/catalogue/selected_product_view_controller.h"

#include "Velmorandi/api/module_state.h"
#include "Velmorandi/catalogue/filter_options.h"
#include "Velmorandi/catalogue/filter_result_cells.h"
#include "Velmorandi/catalogue/get_filtered_product_request.h"
#include "Velmorandi/catalogue/list_grid_switch.h"
#include "Velmorandi/widgets/typography.h"
#include "Velmorandi/widgets/ui_helpers.h"
#include "platform/ui/bar_button_item.h"
#include "platform/ui/weak_action.h"

namespace vlm::catalogue {
namespace {

constexpr double kChipRowHeight = 52;
constexpr double kChipHeight = 40;  // within the row, as the chips' insets leave room
constexpr double kChipSpacing = 5;

}  // namespace

void SelectedProductViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setTitle("Ürünler");
    navigationItem().backBarButtonItem = ui::BarButtonItem::withTitle(" ");
    setListGridButton(*this, "columnList",
                      ui::weakAction(this, &SelectedProductViewController::changeGrid));
    // Creates the three views, so it has to run before the delegate, visibility and layout calls
    // below.
    buildViews();
    auto self = ui::sharedOwner(this);
    for (const auto& collection : {collectionViewBottom, collectionViewTop}) {
        collection->setDelegate(self);
        collection->setDataSource(self);
    }
    tableView->setDelegate(self);
    tableView->setDataSource(self);
    tableView->setTableFooterView(ui::View::make());
    // The table starts visible to agree with isList being false; changeGrid passes that flag on as
    // the current state, so the two must match from the start.
    collectionViewBottom->setHidden(true);
    tableView->setHidden(false);
    collectionViewBottom->setCollectionViewLayout(productGridLayout(), true);
    auto chipLayout = std::make_shared<ui::CollectionViewFlowLayout>();
    chipLayout->setScrollDirection(ui::CollectionViewFlowLayout::ScrollDirection::Horizontal);
    chipLayout->setMinimumLineSpacing(kChipSpacing);
    chipLayout->setMinimumInteritemSpacing(kChipSpacing);
    collectionViewTop->setCollectionViewLayout(chipLayout, true);
    // The chip texts are set after the data source, hence the reload that follows. They come from
    // the same module state as the request path built in getProducts, so the row names the choices
    // the request carries.
    topLblArr = chosenFilterChips(api::moduleState());
    collectionViewTop->reloadData();
    getProducts();
}

void SelectedProductViewController::buildViews() {
    view()->setBackgroundColor(widgets::pageBackgroundColor());
    const ui::Rect area = view()->bounds();
    const unsigned fill = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    collectionViewTop = ui::CollectionView::make({0, 0, area.width, kChipRowHeight});
    collectionViewTop->setName("collectionViewTop");
    collectionViewTop->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    collectionViewTop->registerCellClass<SelectedProductTopCollectionViewCell>(
        SelectedProductTopCollectionViewCell::kReuseIdentifier);
    // Both lists take the same rectangle under the chip row, as only one shows at a time. A view
    // 600 points high gives them 548 points, starting at 52.
    const ui::Rect listArea{0, kChipRowHeight, area.width, area.height - kChipRowHeight};
    tableView = ui::TableView::make(listArea);
    tableView->setName("tableView");
    tableView->setAutoresizingMask(fill);
    tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    tableView->registerCellClass<SelectedProductTableViewCell>(
        SelectedProductTableViewCell::kReuseIdentifier);
    collectionViewBottom = ui::CollectionView::make(listArea);
    collectionViewBottom->setName("collectionViewBottom");
    collectionViewBottom->setAutoresizingMask(fill);
    collectionViewBottom->registerCellClass<SelectedProductCollectionViewCell>(
        SelectedProductCollectionViewCell::kReuseIdentifier);
    view()->addSubview(collectionViewTop);
    view()->addSubview(tableView);
    view()->addSubview(collectionViewBottom);
}

void SelectedProductViewController::getProducts() {
    // When begin refuses, nothing below runs, so the rows and the stored response stay as they
    // are.
    if (!loading_.begin(view()))
        return;
    catalogueState().filteredProductsResponse.reset();
    products_.clear();
    GetFilteredProductRequest().getFilteredProducts(
        filteredProductsPath(api::moduleState()),
        loading_.then(ui::strongAction(this, &SelectedProductViewController::showProducts)));
}

// A failure shows the empty lists: the value a failed request hands back is the last list
// of any visit, not this one's.
void SelectedProductViewController::showProducts(const std::optional<FilteredProduct>& reply,
                                                 const OptionalError& error) {
    // With neither an error nor a reply there is no warning, and products_ stays empty as
    // getProducts left it.
    if (error)
        widgets::showWarningAlert(*this, "Bilinmeyen bir hata oluştu");
    else if (reply)
        products_ = reply->data;
    // The hidden list is reloaded too, so that it already matches products_ when changeGrid brings
    // it forward.
    tableView->reloadData();
    collectionViewBottom->reloadData();
}

void SelectedProductViewController::changeGrid() {
    // The returned flag must be stored, because the next tap passes it in as the current state.
    isList = switchListAndGrid(*this, *tableView, *collectionViewBottom, isList,
                               ui::weakAction(this, &SelectedProductViewController::changeGrid));
}

// An entry without an id opens nothing.
void SelectedProductViewController::openDetail(ui::IndexPath indexPath) {
    // A negative row becomes a very large value in this cast, so the single bound check below
    // covers it as well. With 3 products, rows 0 to 2 pass and 3 returns.
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= products_.size() || !products_[row].id)
        return;
    // Stored before the segue runs, since performSegue is given only the segue's name and the id
    // has to travel through the module state.
    api::moduleState().selectedProductId = std::to_string(*products_[row].id);
    performSegue(kDetailSegue);
}

bool SelectedProductViewController::isChips(const ui::CollectionView& collection) const {
    // Compares object addresses, so a collection other than the chip row counts as the grid.
    return &collection == collectionViewTop.get();
}

// List.

int SelectedProductViewController::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(products_.size());
}

std::shared_ptr<ui::TableViewCell> SelectedProductViewController::cellForRow(
    ui::TableView& table, ui::IndexPath indexPath) {
    auto cell = table.dequeue<SelectedProductTableViewCell>(
        SelectedProductTableViewCell::kReuseIdentifier, indexPath);
    cell->fill(selectedProductCellValues(products_.at(static_cast<std::size_t>(indexPath.row))));
    return cell;
}

std::optional<double> SelectedProductViewController::heightForRow(ui::TableView&, ui::IndexPath) {
    return SelectedProductTableViewCell::kHeight;
}

void SelectedProductViewController::didSelectRow(ui::TableView&, ui::IndexPath indexPath) {
    openDetail(indexPath);
}

// Grid and chips.

int SelectedProductViewController::numberOfItems(ui::CollectionView& collection, int) {
    return static_cast<int>(isChips(collection) ? topLblArr.size() : products_.size());
}

std::shared_ptr<ui::CollectionViewCell> SelectedProductViewController::cellForItem(
    ui::CollectionView& collection, ui::IndexPath indexPath) {
    const auto index = static_cast<std::size_t>(indexPath.row);
    if (isChips(collection)) {
        auto chip = collection.dequeue<SelectedProductTopCollectionViewCell>(
            SelectedProductTopCollectionViewCell::kReuseIdentifier, indexPath);
        chip->fill(topLblArr.at(index));
        return chip;
    }
    auto tile = collection.dequeue<SelectedProductCollectionViewCell>(
        SelectedProductCollectionViewCell::kReuseIdentifier, indexPath);
    // Uses the same conversion as the table rows, so a change to selectedProductCellValues reaches
    // both lists.
    tile->fill(selectedProductCellValues(products_.at(index)));
    return tile;
}

std::optional<ui::EdgeInsets> SelectedProductViewController::insetForSection(
    ui::CollectionView&, ui::CollectionViewFlowLayout&, int) {
    // The chip row gets the grid's insets too. Its 52 points less the 40 of a chip leave 12 for
    // the top and bottom insets together, so larger ones would no longer fit.
    return productGridInsets();
}

std::optional<ui::Size> SelectedProductViewController::sizeForItem(
    ui::CollectionView& collection, ui::CollectionViewFlowLayout& layout, ui::IndexPath) {
    // A row 375 points wide gives chips of 150, so about two and a half show at once and the
    // others are reached by scrolling sideways.
    if (isChips(collection))
        return ui::Size{collection.frame().width / 2.5, kChipHeight};
    return productTileSize(collection, layout);
}

void SelectedProductViewController::didSelectItem(ui::CollectionView& collection,
                                                  ui::IndexPath indexPath) {
    // Chips are labels only; without this test a chip's index would be taken for a product row and
    // open that product.
    if (!isChips(collection))
        openDetail(indexPath);
}

}  // namespace vlm::catalogue
