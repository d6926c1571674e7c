/*
 * Loads one seed product and shows it: the reply is kept in detail_, and the header, the document
 * rows and the block accordion all read it through data(). viewDidLoad builds the views and
 * connects the tables before it sends the request, because sending starts by emptying and
 * measuring those tables. Both tables lie at full height inside one scrolling page, so a change of
 * rows has to be followed by a height update, which lays out the page again. The stored catalogue
 * name is read anew where it is needed and decides the request, the titles, the group line and
 * what a tap on the open block does.
 */
#include "Velmorandi/catalogue/maize_detail_view_controller.h"

#include <chrono>

#include "Velmorandi/api/stored_state.h"
#include "Velmorandi/catalogue/catalogue_state.h"
#include "Velmorandi/catalogue/get_gps_search_request.h"
#include "Velmorandi/catalogue/get_maize_product_detail.h"
#include "Velmorandi/catalogue/maize_detail_blocks.h"
#include "Velmorandi/catalogue/maize_detail_cells.h"
#include "Velmorandi/catalogue/maize_document_view_controller.h"
#include "Velmorandi/catalogue/product_detail_cells.h"
#include "Velmorandi/catalogue/region_attendant_prompt.h"
#include "Velmorandi/widgets/ui_helpers.h"
#include "platform/foundation/user_defaults.h"
#include "platform/media/image_loader.h"
#include "platform/net/http_client.h"
#include "platform/ui/image.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/weak_action.h"

namespace vlm::catalogue {
namespace {

using namespace std::chrono_literals;
using Node = json::Tree::Node;

constexpr const char* kDetailCommand = "/?do=productCatalog/product-detail&catalog=";

// Holds no value when nothing is stored; the comparisons with "maize" and "canola" then both fail.
std::optional<std::string> storedCatalogue() {
    return foundation::UserDefaults::standard().stringForKey(api::kMaizeCanolaKey);
}

// For canola and id 42 the path ends in "canola-catalog&id=42". A catalogue that is neither of the
// two gives an empty path, which getProductDetail still passes on.
std::string detailPath(const std::optional<std::string>& catalogue, const std::string& id) {
    if (catalogue == std::optional<std::string>("canola"))
        return kDetailCommand + std::string("canola-catalog&id=") + id;
    if (catalogue == std::optional<std::string>("maize"))
        return kDetailCommand + std::string("maize-catalog&id=") + id;
    return "";
}

// The table's height follows its content.
void fitToContent(ui::TableView& table, ui::LayoutConstraint& height) {
    height.setConstant(table.contentSize().height);
}

}  // namespace

// --- lifecycle ---

void MaizeDetailViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    buildViews();
    setupTables();
    const auto catalogue = storedCatalogue();
    if (catalogue == std::optional<std::string>("maize")) {
        backgroundImg->setImage(ui::Image::named("misirDetail"));
        setTitle("Mısır Tohum Ürünleri");
    } else if (catalogue == std::optional<std::string>("canola")) {
        backgroundImg->setImage(ui::Image::named("kanola"));
        setTitle("Kanola Tohum Ürünleri");
    }
    // Has to come before the reply can bring rows, since cellForRow dequeues by these identifiers.
    registerCells();
    getProductDetail();
    // The member takes the view handed back, because layoutPage places whatever topView holds.
    topView = widgets::applyHeaderGradient(topView);
    // Lifts the slogan above sibling layers at the default depth of 0, so the header's gradient
    // does not cover it.
    productSloganLbl->layer().zPosition = 1.0;
    productSloganLbl->layerDidChange();
    navigationItem().backBarButtonItem = ui::BarButtonItem::withTitle(" ");
}

void MaizeDetailViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // Also lays out the page again, with the scroll view's width as it is now.
    updateTableView1Height();
}

void MaizeDetailViewController::setupTables() {
    // One object serves both tables, so the data source and delegate methods tell them apart by
    // comparing addresses.
    auto self = ui::sharedOwner(this);
    for (const auto& table : {tableView1, tableView2}) {
        table->setDelegate(self);
        table->setDataSource(self);
    }
}

void MaizeDetailViewController::registerCells() {
    tableView1->registerCellClass<ProductDetail1TableViewCell>(kDocumentCellId);
    tableView2->registerCellClass<MaizeDetailBeforeTableView2Cell>(
        MaizeDetailBeforeTableView2Cell::kReuseIdentifier);
    tableView2->registerCellClass<MaizeDetailAfterTableView2Cell>(
        MaizeDetailAfterTableView2Cell::kReuseIdentifier);
}

// --- loading ---

void MaizeDetailViewController::getProductDetail() {
    clearDetail();
    // Numbers the request so that only the latest one is answered. If requests 1 and 2 are both
    // under way, sentRequests_ is 2 and the reply to 1 is dropped, whether it brought data or an
    // error.
    const std::uint64_t request = ++sentRequests_;
    // The callback holds this pointer, which keeps the screen alive until the reply arrives.
    auto self = ui::sharedOwner(this);
    GetMaizeProductDetail().getProductDetail(
        detailPath(storedCatalogue(), id),
        [self, request](const std::optional<json::Tree>& reply, const OptionalError& error) {
            if (request == self->sentRequests_)
                self->showReply(reply, error);
        });
}

// The previous product's blocks and documents go first, so this screen never shows them.
void MaizeDetailViewController::clearDetail() {
    catalogueState().maizeProductDetailJSON.reset();
    // Has to be emptied before the reloads, as the row counts are taken from it.
    detail_.reset();
    tableView1->reloadData();
    tableView2->reloadData();
    updateTableView1Height();
    updateTableView2Height();
}

// The tree a failed request hands back is whatever any seed detail stored last: not shown.
void MaizeDetailViewController::showReply(const std::optional<json::Tree>& reply,
                                          const OptionalError& error) {
    // A missing reply counts as a failure even without an error. Clearing comes before the alert,
    // so the tables behind it are already empty.
    if (error || !reply) {
        clearDetail();
        widgets::showWarningAlert(*this, "Bilinmeyen bir hata oluştu");
        return;
    }
    detail_ = reply;
    showDetail();
}

void MaizeDetailViewController::showDetail() {
    // The changes have to happen inside the closure for the cross-fade to run between the old and
    // the new content.
    ui::View::transition(view(), 250ms, ui::View::TransitionOption::CrossDissolve,
                         [this] { fillDetail(); });
}

// Without a reply this is the root of an empty tree, so callers don't ask first whether one has
// arrived; absent texts become "" through their value_or.
Node MaizeDetailViewController::data() const {
    return detail_ ? (*detail_)["data"] : json::Tree().root();
}

void MaizeDetailViewController::fillDetail() {
    const Node reply = data();
    const std::string group = reply["group"].string().value_or("");
    productNameLbl->setText(group);
    const bool maize = storedCatalogue() == std::optional<std::string>("maize");
    // Set before the height updates below, whose layoutPage gives a hidden group line no room: for
    // canola everything under it moves up by 30.
    groupNameLbl->setHidden(!maize);
    if (maize)
        groupNameLbl->setText("Ürün Grubu: " + group);
    productSloganLbl->setText(reply["title"].string().value_or(""));
    // Emptied first, so an earlier picture does not stay when the reply has no loadable address or
    // while the new one loads.
    productImg->setImage({});
    if (auto address = reply["path"].string(); address && net::isLoadableAddress(*address))
        media::ImageLoader::shared().loadImage(*address, productImg);
    tableView1->reloadData();
    updateTableView1Height();
    tableView2->reloadData();
    updateTableView2Height();
}

// --- heights ---

void MaizeDetailViewController::updateTableView1Height() {
    // The documents' rows have a fixed height, so the content size can be read without a layout
    // pass of the table first.
    fitToContent(*tableView1, *tableView1Height);
    layoutPage();
}

// The order matters: the reload takes in the new rows or the new open block, the layout pass
// measures them, and only then is the content height read. Read earlier, it could rest on the
// estimate of 52 a row, 156 for three blocks, however tall the open one is.
void MaizeDetailViewController::updateTableView2Height() {
    tableView2->reloadData();
    tableView2->layoutSubviews();
    fitToContent(*tableView2, *tableView2Height);
    layoutPage();
}

// --- actions ---

void MaizeDetailViewController::callButton() {
    findRegionAttendant();
}

void MaizeDetailViewController::closeImageView() {
    closeFullImage();
}

void MaizeDetailViewController::closeFullImage() {
    fullImageView->setHidden(true);
}

void MaizeDetailViewController::findRegionAttendant() {
    // When begin declines, no request is sent.
    if (!findingAttendant_.begin(view(), "Yetkili Bulunuyor"))
        return;
    auto self = ui::sharedOwner(this);
    // The handler goes through findingAttendant_.then, which ties the reply to the progress begun
    // above; self keeps the screen alive to present the answer.
    GetGpsSearchRequest().getRegionAttendant(
        findingAttendant_.then([self](const json::Tree& reply, const OptionalError& error) {
            showRegionAttendant(*self, regionAttendantAnswer(reply, error));
        }));
}

void MaizeDetailViewController::openDocument(int row) {
    // row indexes the same "documents" array that numberOfRows counts, so it is valid as long as
    // the table shows the current detail_.
    const Node document = data()["documents"][static_cast<std::size_t>(row)];
    auto viewer =
        std::dynamic_pointer_cast<MaizeDocumentViewController>(widgets::instantiateViewController(
            MaizeDocumentViewController::kStoryboardIdentifier, "Main"));
    auto navigation = navigationController();
    if (!viewer || !navigation)
        return;
    // Title and url have to be set before the push, because the viewer reads url once, when its
    // view loads.
    viewer->navigationItem().title = document["extra"].string().value_or("");
    viewer->url = document["path"].string().value_or("");
    navigation->pushViewController(viewer, true);
}

// Tapping the open maize block shows its last picture full screen (an item without an
// address shows an empty panel); canola blocks do nothing.
void MaizeDetailViewController::showBlockPictures(int row) {
    if (storedCatalogue() != std::optional<std::string>("maize"))
        return;
    const auto addresses = blockPictureAddresses(data()["contents"][static_cast<std::size_t>(row)]);
    if (addresses.empty())
        return;
    fullImageView->setHidden(false);
    view()->bringSubviewToFront(fullImageView);
    // Clears the picture of an earlier tap, which would otherwise show until the new one loads, or
    // stay if the address is refused.
    largeImageView->setImage({});
    // Safe from an empty list through the return above; of three addresses the third is shown.
    const std::string& address = addresses.back();
    if (net::formsAddress(address, true) && net::isLoadableAddress(address))
        media::ImageLoader::shared().loadImage(address, largeImageView);
}

// --- tables ---

int MaizeDetailViewController::numberOfRows(ui::TableView& table, int) {
    if (&table == tableView1.get())
        return static_cast<int>(data()["documents"].count());
    if (&table == tableView2.get())
        return static_cast<int>(data()["contents"].count());
    return 0;
}

std::shared_ptr<ui::TableViewCell> MaizeDetailViewController::cellForRow(ui::TableView& table,
                                                                         ui::IndexPath indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (&table == tableView1.get()) {
        auto cell = table.dequeue<ProductDetail1TableViewCell>(kDocumentCellId, indexPath);
        cell->imgView->setImage(ui::Image::named("dokuman"));
        cell->titleLabel->setText(data()["documents"][row]["extra"].string().value_or(""));
        cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
        return cell;
    }
    const Node block = data()["contents"][row];
    const std::string header = block["header"].string().value_or("");
    // Exactly the row equal to selectedIndex is drawn open. With three blocks and selectedIndex 1,
    // rows 0 and 2 get the closed cell and row 1 the stacked one; at the start it is 0, so the
    // first block is open.
    if (indexPath.row != selectedIndex) {
        auto cell = table.dequeue<MaizeDetailBeforeTableView2Cell>(
            MaizeDetailBeforeTableView2Cell::kReuseIdentifier, indexPath);
        cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
        cell->title->setText(header);
        return cell;
    }
    auto cell = table.dequeue<MaizeDetailAfterTableView2Cell>(
        MaizeDetailAfterTableView2Cell::kReuseIdentifier, indexPath);
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    cell->title->setText(header);
    // A dequeued cell may still carry another block's views; showBlockViews replaces them.
    cell->showBlockViews(openBlockViews(block, storedCatalogue(), selectedIndex));
    return cell;
}

std::optional<double> MaizeDetailViewController::heightForRow(ui::TableView& table, ui::IndexPath) {
    if (&table == tableView1.get())
        return ProductDetail1TableViewCell::kHeight;
    // Block rows size themselves, since an open row is as tall as its stack.
    return ui::TableView::automaticDimension();
}

void MaizeDetailViewController::didSelectRow(ui::TableView& table, ui::IndexPath indexPath) {
    if (&table == tableView1.get()) {
        openDocument(indexPath.row);
        return;
    }
    // Tapping the open block does not close it, so a block stays open until another is chosen.
    if (indexPath.row == selectedIndex) {
        showBlockPictures(indexPath.row);
        return;
    }
    // Has to change before the update, whose reload compares each row with it: that one reload
    // closes the old block and opens the new one.
    selectedIndex = indexPath.row;
    ui::View::transition(view(), 150ms, ui::View::TransitionOption::CrossDissolve,
                         [this] { updateTableView2Height(); });
}

}  // namespace vlm::catalogue
