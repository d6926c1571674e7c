/*
 * Loads the product catalogue and shows it as a list and a grid that read the same data, one of
 * them hidden. The reply fills products_ and search_ together; reloadLists then works out indexArr
 * from the search bar's text, and both views count and look up their rows through shownCount and
 * productAt. Typing filters the held products, while an emptied search bar fetches them again. A
 * tap leaves the product's id in the module state and performs the detail segue.
 */
#include "Velmorandi/catalogue/all_products_view_controller.h"

#include "Velmorandi/api/module_state.h"
#include "Velmorandi/catalogue/all_products_cells.h"
#include "Velmorandi/catalogue/get_products_request.h"
#include "Velmorandi/catalogue/list_grid_switch.h"
#include "Velmorandi/widgets/product_name.h"
#include "Velmorandi/widgets/typography.h"
#include "Velmorandi/widgets/ui_helpers.h"
#include "platform/foundation/run_loop.h"
#include "platform/ui/bar_button_item.h"
#include "platform/ui/weak_action.h"

namespace vlm::catalogue {
namespace {

constexpr double kSearchBarHeight = 56;

// The names as the rows show them, so the search never finds the markup of a name.
std::vector<std::string> titlesOf(const std::vector<SubDataProduct>& products) {
    // One title for each product, an empty one where none is given: search_ answers with
    // positions, and these must fit products_ exactly.
    std::vector<std::string> titles;
    titles.reserve(products.size());
    for (const auto& product : products)
        titles.push_back(widgets::cleanProductName(product.title.value_or("")));
    return titles;
}

// List and grid both take their values from here, so a product reads the same in either; a missing
// text becomes empty.
ProductCellValues allProductsCellValues(const SubDataProduct& product) {
    return productCellValues(product.title.value_or(""), product.group.value_or(""),
                             product.image.value_or(""));
}

}  // namespace

void AllProductsViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setTitle("Tüm Ürünler");
    buildViews();
    auto self = ui::sharedOwner(this);
    tableView->setDelegate(self);
    tableView->setDataSource(self);
    tableView->setTableFooterView(ui::View::make());
    navigationItem().backBarButtonItem = ui::BarButtonItem::withTitle(" ");
    collectionView->setDelegate(self);
    collectionView->setDataSource(self);
    collectionView->setCollectionViewLayout(productGridLayout(), true);
    collectionView->setHidden(true);
    // The list starts visible to agree with isList, whose initial false means that the list shows.
    tableView->setHidden(false);
    setListGridButton(*this, "columnList",
                      ui::weakAction(this, &AllProductsViewController::changeGrid));
    searchBar->setDelegate(self);
    searchBegin = false;
    getProducts();
}

void AllProductsViewController::buildViews() {
    view()->setBackgroundColor(widgets::pageBackgroundColor());
    const ui::Rect area = view()->bounds();
    searchBar = ui::SearchBar::make({0, 0, area.width, kSearchBarHeight});
    searchBar->setName("searchBar");
    searchBar->setPlaceholder("Ara");
    searchBar->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    // List and grid share the area under the search bar: with a view height of 600 both start at
    // 56 and are 544 high.
    const ui::Rect listArea{0, kSearchBarHeight, area.width, area.height - kSearchBarHeight};
    const unsigned fill = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    tableView = ui::TableView::make(listArea);
    tableView->setName("tableView");
    tableView->setAutoresizingMask(fill);
    tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    tableView->registerCellClass<AllProductsTableViewCell>(
        AllProductsTableViewCell::kReuseIdentifier);
    collectionView = ui::CollectionView::make(listArea);
    collectionView->setName("collectionView");
    collectionView->setAutoresizingMask(fill);
    collectionView->registerCellClass<AllProductsCollectionViewCell>(
        AllProductsCollectionViewCell::kReuseIdentifier);
    view()->addSubview(searchBar);
    view()->addSubview(tableView);
    view()->addSubview(collectionView);
}

// --- loading ---

void AllProductsViewController::getProducts() {
    if (!loading_.begin(view()))
        return;  // the catalogue is on its way already
    catalogueState().productsResponse.reset();
    // Products and titles are emptied together, so a search typed while the request runs finds
    // nothing instead of positions in a list that is gone.
    products_.clear();
    search_ = SeedSearch::ofTitles({});
    // The strong action keeps the screen alive until the reply arrives.
    GetProductsRequest().getProducts(
        loading_.then(ui::strongAction(this, &AllProductsViewController::showProducts)));
}

// The overlay goes with the reply; the lists follow on later turns, list first.
void AllProductsViewController::showProducts(const std::optional<Product>& reply,
                                             const OptionalError& error) {
    // On an error the reply is ignored even when it holds a value, and products_ stays empty as
    // getProducts left it.
    if (error) {
        widgets::showWarningAlert(*this, "Bilinmeyen Hata");
        return;
    }
    products_ = reply && reply->data ? *reply->data : std::vector<SubDataProduct>{};
    // New products need new titles at once, or the matches would be positions in the former list.
    search_ = SeedSearch::ofTitles(titlesOf(products_));
    auto self = ui::sharedOwner(this);
    // The captured owner keeps the screen alive until the reload has run.
    foundation::dispatchAsync([self] { self->reloadLists(); });
}

// --- search ---

void AllProductsViewController::searchBarTextDidChange(ui::SearchBar&,
                                                       const std::string& searchText) {
    search(searchText);
}

// The text decides only whether a search is in force; the matches come from what the search bar
// holds when reloadLists runs. An empty text fetches the catalogue again, so the lists stay empty
// until that reply brings its own reload.
void AllProductsViewController::search(const std::string& text) {
    indexArr.clear();
    if (text.empty()) {
        getProducts();
        searchBegin = false;
    } else {
        searchBegin = true;
    }
    reloadLists();
}

void AllProductsViewController::searchBarSearchButtonClicked(ui::SearchBar& bar) {
    bar.endEditing(true);
}

void AllProductsViewController::scrollViewWillBeginDragging() {
    searchBar->endEditing(true);
}

void AllProductsViewController::willBeginDragging(ui::ScrollView&) {
    scrollViewWillBeginDragging();
}

void AllProductsViewController::reloadLists() {
    // Matches are worked out afresh at every reload, so a reply that arrives during a search is
    // filtered too. If products 2 and 5 match, indexArr is {2, 5} and two rows are shown.
    indexArr.clear();
    if (searchBegin)
        indexArr = search_.matches(searchBar->text());
    // The hidden view is reloaded as well, so that both hold the same rows when the user switches.
    tableView->reloadData();
    collectionView->reloadData();
}

// --- switching and opening ---

void AllProductsViewController::changeGrid() {
    // The helper returns the new state, which must be kept because it decides the direction of the
    // next switch.
    isList = switchListAndGrid(*this, *tableView, *collectionView, isList,
                               ui::weakAction(this, &AllProductsViewController::changeGrid));
}

// An entry without an id opens nothing.
void AllProductsViewController::openDetail(ui::IndexPath indexPath) {
    const SubDataProduct* product = productAt(indexPath.row);
    if (!product || !product->id)
        return;
    // The segue is given no product, so the id has to be in the module state before it starts.
    api::moduleState().selectedProductId = std::to_string(*product->id);
    performSegue(kDetailSegue);
}

const SubDataProduct* AllProductsViewController::productAt(int row) const {
    if (row < 0 || row >= shownCount())
        return nullptr;
    // During a search the row is a place in indexArr: with {2, 5}, row 1 leads to products_[5];
    // without a search it is products_[1]. The range check that follows covers positions that
    // outlived the list they were made for.
    const int index = searchBegin ? indexArr[static_cast<std::size_t>(row)] : row;
    if (index < 0 || static_cast<std::size_t>(index) >= products_.size())
        return nullptr;
    return &products_[static_cast<std::size_t>(index)];
}

int AllProductsViewController::shownCount() const {
    return static_cast<int>(searchBegin ? indexArr.size() : products_.size());
}

// --- list ---

int AllProductsViewController::numberOfRows(ui::TableView&, int) {
    return shownCount();
}

std::shared_ptr<ui::TableViewCell> AllProductsViewController::cellForRow(ui::TableView& table,
                                                                         ui::IndexPath indexPath) {
    auto cell = table.dequeue<AllProductsTableViewCell>(AllProductsTableViewCell::kReuseIdentifier,
                                                        indexPath);
    if (const SubDataProduct* product = productAt(indexPath.row))
        cell->fill(allProductsCellValues(*product));
    return cell;
}

std::optional<double> AllProductsViewController::heightForRow(ui::TableView&, ui::IndexPath) {
    return AllProductsTableViewCell::kHeight;
}

void AllProductsViewController::didSelectRow(ui::TableView&, ui::IndexPath indexPath) {
    openDetail(indexPath);
}

// --- grid ---

int AllProductsViewController::numberOfItems(ui::CollectionView&, int) {
    return shownCount();
}

std::shared_ptr<ui::CollectionViewCell> AllProductsViewController::cellForItem(
    ui::CollectionView& collection, ui::IndexPath indexPath) {
    auto cell = collection.dequeue<AllProductsCollectionViewCell>(
        AllProductsCollectionViewCell::kReuseIdentifier, indexPath);
    if (const SubDataProduct* product = productAt(indexPath.row))
        cell->fill(allProductsCellValues(*product));
    return cell;
}

std::optional<ui::EdgeInsets> AllProductsViewController::insetForSection(
    ui::CollectionView&, ui::CollectionViewFlowLayout&, int) {
    return productGridInsets();
}

std::optional<ui::Size> AllProductsViewController::sizeForItem(ui::CollectionView& collection,
                                                               ui::CollectionViewFlowLayout& layout,
                                                               ui::IndexPath) {
    return productTileSize(collection, layout);
}

void AllProductsViewController::didSelectItem(ui::CollectionView&, ui::IndexPath indexPath) {
    openDetail(indexPath);
}

}  // namespace vlm::catalogue
