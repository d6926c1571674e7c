/*
 * Fetches the seed products of the stored catalogue and presents them in a table and a grid that
 * share one area. getProducts numbers each request, and showReply lets only a newer list replace
 * products_ and the search built on it. A new list or search text ends in reloadLists, which works
 * out indexArr anew and reloads both views. Their data source methods and taps go through
 * shownCount and productAt, so a row means the same product in either view.
 */
#include "Velmorandi/catalogue/maize_all_view_controller.h"

#include "Velmorandi/api/stored_state.h"
#include "Velmorandi/catalogue/get_maize_all_product.h"
#include "Velmorandi/catalogue/list_grid_switch.h"
#include "Velmorandi/catalogue/maize_detail_view_controller.h"
#include "Velmorandi/catalogue/menu_button.h"
#include "Velmorandi/widgets/typography.h"
#include "Velmorandi/widgets/ui_helpers.h"
#include "platform/foundation/user_defaults.h"
#include "platform/ui/bar_button_item.h"
#include "platform/ui/image.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/side_menu.h"
#include "platform/ui/text_limit.h"
#include "platform/ui/weak_action.h"

namespace vlm::catalogue {
namespace {

constexpr double kSearchBarHeight = 56;
// Longer than any product name: a longer search could match nothing.
constexpr std::size_t kSearchLength = 100;
constexpr const char* kProductsCommand = "/?do=productCatalog/products&catalog=";

}  // namespace

// For maize with id "12" the path ends in "catalog=maize-catalog&pgroup=12"; canola ignores id. An
// empty optional equals neither name and so falls through to the empty path.
std::string seedListPath(const std::optional<std::string>& maizeCanola, const std::string& id) {
    if (maizeCanola == "maize") {
        const std::string path = std::string(kProductsCommand) + "maize-catalog";
        return id.empty() ? path : path + "&pgroup=" + id;
    }
    if (maizeCanola == "canola")
        return std::string(kProductsCommand) + "canola-catalog";
    return "";
}

MaizeAllViewController::MaizeAllViewController() {
    setTitle("Tohum Ürünleri");
}

void MaizeAllViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    buildViews();
    auto self = ui::sharedOwner(this);
    tableView->setDelegate(self);
    tableView->setDataSource(self);
    tableView->setTableFooterView(ui::View::make());
    collectionView->setDelegate(self);
    collectionView->setDataSource(self);
    setListGridButton(*this, "columnList",
                      ui::weakAction(this, &MaizeAllViewController::changeGrid));
    applyCatalogueTitle();
    // The list shows first, which matches the initial isList of false that changeGrid starts from.
    collectionView->setHidden(true);
    tableView->setHidden(false);
    collectionView->setCollectionViewLayout(productGridLayout(), true);
    getProducts();
    searchBar->setDelegate(self);
    searchBegin = false;
}

void MaizeAllViewController::buildViews() {
    view()->setBackgroundColor(widgets::pageBackgroundColor());
    const ui::Rect area = view()->bounds();
    searchBar = ui::SearchBar::make({0, 0, area.width, kSearchBarHeight});
    searchBar->setName("searchBar");
    searchBar->setPlaceholder("Ara");
    ui::setMaxLength(*searchBar, kSearchLength);
    searchBar->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    searchBarHeight =
        searchBar->addConstraint(ui::LayoutConstraint::Attribute::Height, kSearchBarHeight);
    // Both views fill the same area below the bar, so a switch only has to hide one and show the
    // other: in a view 600 high they start at 56 and are 544 high.
    const ui::Rect listArea{0, kSearchBarHeight, area.width, area.height - kSearchBarHeight};
    const unsigned fill = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    tableView = ui::TableView::make(listArea);
    tableView->setName("tableView");
    tableView->setAutoresizingMask(fill);
    tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    // Registered under the identifier that cellForRow dequeues with; the grid's tile below pairs
    // with cellForItem likewise.
    tableView->registerCellClass<MaizeAllTableViewCell>(MaizeAllTableViewCell::kReuseIdentifier);
    collectionView = ui::CollectionView::make(listArea);
    collectionView->setName("collectionView");
    collectionView->setAutoresizingMask(fill);
    collectionView->registerCellClass<MaizeAllCollectionViewCell>(
        MaizeAllCollectionViewCell::kReuseIdentifier);
    view()->addSubview(searchBar);
    view()->addSubview(tableView);
    view()->addSubview(collectionView);
}

// The maize list is pushed by the maize catalogue's home (its back button stays); the
// canola list is the menu's content screen and keeps its menu button.
void MaizeAllViewController::applyCatalogueTitle() {
    // Comes before the branches, as the maize case takes the left button away again. With no known
    // catalogue stored, the menu button and the constructor's title stay.
    showMenuButton(*this);
    const auto catalogue = foundation::UserDefaults::standard().stringForKey(api::kMaizeCanolaKey);
    if (catalogue == "maize") {
        navigationItem().leftBarButtonItem = nullptr;
        setTitle("Mısır Tohum Ürünleri");
    } else if (catalogue == "canola") {
        setTitle("Kanola Tohum Ürünleri");
    }
}

void MaizeAllViewController::getProducts() {
    const auto catalogue = foundation::UserDefaults::standard().stringForKey(api::kMaizeCanolaKey);
    auto self = ui::sharedOwner(this);
    // Counts from 1, so the first reply is already newer than the initial shownRequest_ of 0. The
    // callback holds self, which keeps the screen alive until the reply has been handled.
    const std::uint64_t request = ++sentRequests_;
    GetMaizeAllProduct().getMaizeProducts(
        seedListPath(catalogue, id),
        [self, request](const std::optional<MaizeProducts>& products, const OptionalError& error) {
            self->showReply(request, products, error);
        });
}

// A failure keeps the list shown; so does a reply older than it, which may hold a list the
// server has since changed.
void MaizeAllViewController::showReply(std::uint64_t request,
                                       const std::optional<MaizeProducts>& products,
                                       const OptionalError& error) {
    if (error) {
        widgets::showWarningAlert(*this, "Bilinmeyen bir hata oluştu");
    } else if (products && request > shownRequest_) {
        // If request 2 is answered before request 1, shownRequest_ becomes 2 and the later reply
        // fails the test 1 > 2.
        shownRequest_ = request;
        products_ = products->data;
        // Rebuilt together with products_, since its hits are positions in that vector.
        search_ = SeedSearch(products_);
    }
    // Also needed in the middle of a search: the old indexArr counts positions in the former list.
    reloadLists();
}

void MaizeAllViewController::scrollViewWillBeginDragging() {
    searchBar->endEditing(true);
}

void MaizeAllViewController::searchBarTextDidChange(ui::SearchBar&, const std::string& searchText) {
    indexArr.clear();
    if (searchText.empty()) {
        // Clearing the text shows the whole held list at once, through reloadLists below, and also
        // asks the server for a fresh one.
        getProducts();
        searchBegin = false;
    } else {
        searchBegin = true;
    }
    reloadLists();
}

void MaizeAllViewController::searchBarSearchButtonClicked(ui::SearchBar& bar) {
    bar.endEditing(true);
}

void MaizeAllViewController::changeGrid() {
    isList = switchListAndGrid(*this, *tableView, *collectionView, isList,
                               ui::weakAction(this, &MaizeAllViewController::changeGrid));
}

void MaizeAllViewController::openDetail(ui::IndexPath indexPath) {
    const MaizeProductsSubData* product = productAt(indexPath.row);
    auto navigation = navigationController();
    // A tap on a row without a product, or outside a navigation stack, does nothing.
    if (!product || !navigation)
        return;
    auto detail =
        std::dynamic_pointer_cast<MaizeDetailViewController>(widgets::instantiateViewController(
            MaizeDetailViewController::kStoryboardIdentifier, "Main"));
    if (!detail)
        return;
    // Set before the push, so the detail screen has its product when it loads.
    detail->id = std::to_string(product->id);
    navigation->pushViewController(detail, true);
}

void MaizeAllViewController::reloadLists() {
    indexArr.clear();
    // The text comes from the bar itself, as a reply arriving during a search calls this too and
    // has no text to pass.
    if (searchBegin)
        indexArr = search_.matches(searchBar->text());
    tableView->reloadData();
    collectionView->reloadData();
}

// With hits {2, 5, 9}, row 1 is products_[5] and row 3 is nullptr; without a search row 1 is
// products_[1]. The pointer leads into products_, so it must not be kept beyond the next accepted
// reply.
const MaizeProductsSubData* MaizeAllViewController::productAt(int row) const {
    if (row < 0 || row >= shownCount())
        return nullptr;
    const int index = searchBegin ? indexArr[static_cast<std::size_t>(row)] : row;
    if (index < 0 || static_cast<std::size_t>(index) >= products_.size())
        return nullptr;
    return &products_[static_cast<std::size_t>(index)];
}

int MaizeAllViewController::shownCount() const {
    // Must choose by searchBegin just as productAt does, or rows and products would drift apart.
    return static_cast<int>(searchBegin ? indexArr.size() : products_.size());
}

// List.

int MaizeAllViewController::numberOfRows(ui::TableView&, int) {
    return shownCount();
}

std::shared_ptr<ui::TableViewCell> MaizeAllViewController::cellForRow(ui::TableView& table,
                                                                      ui::IndexPath indexPath) {
    auto cell =
        table.dequeue<MaizeAllTableViewCell>(MaizeAllTableViewCell::kReuseIdentifier, indexPath);
    if (const MaizeProductsSubData* product = productAt(indexPath.row))
        cell->fill(seedCellValues(*product));
    return cell;
}

std::optional<double> MaizeAllViewController::heightForRow(ui::TableView&, ui::IndexPath) {
    return MaizeAllTableViewCell::kHeight;
}

void MaizeAllViewController::didSelectRow(ui::TableView&, ui::IndexPath indexPath) {
    openDetail(indexPath);
}

// Grid.

int MaizeAllViewController::numberOfItems(ui::CollectionView&, int) {
    return shownCount();
}

std::shared_ptr<ui::CollectionViewCell> MaizeAllViewController::cellForItem(
    ui::CollectionView& collection, ui::IndexPath indexPath) {
    auto cell = collection.dequeue<MaizeAllCollectionViewCell>(
        MaizeAllCollectionViewCell::kReuseIdentifier, indexPath);
    if (const MaizeProductsSubData* product = productAt(indexPath.row))
        cell->fill(seedCellValues(*product));
    return cell;
}

std::optional<ui::Size> MaizeAllViewController::sizeForItem(ui::CollectionView& collection,
                                                            ui::CollectionViewFlowLayout& layout,
                                                            ui::IndexPath) {
    return productTileSize(collection, layout);
}

void MaizeAllViewController::didSelectItem(ui::CollectionView&, ui::IndexPath indexPath) {
    openDetail(indexPath);
}

void MaizeAllViewController::willBeginDragging(ui::ScrollView&) {
    // Reached from both views, as this screen is the delegate of each; starting to scroll ends the
    // editing of the search text.
    scrollViewWillBeginDragging();
}

}  // namespace vlm::catalogue
