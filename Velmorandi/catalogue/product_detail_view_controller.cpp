/*
 * Loads one product and spreads it over the labels, the two tables and the media strip of the
 * page. The shared productDetailJSON is the common source: clearProduct empties it before the
 * request, and the filling methods read it through productData. Heights that depend on content go
 * into constraints first and reach the page when layoutPage runs. Taps lead on to the document
 * viewer, the full-size picture, the video player or the search for a representative.
 */
#include "Velmorandi/catalogue/product_detail_view_controller.h"

#include <chrono>

#include "Velmorandi/api/module_state.h"
#include "Velmorandi/catalogue/catalogue_state.h"
#include "Velmorandi/catalogue/get_gps_search_request.h"
#include "Velmorandi/catalogue/get_produc_detail_request.h"
#include "Velmorandi/catalogue/product_detail_cells.h"
#include "Velmorandi/widgets/request_progress.h"
#include "Velmorandi/widgets/ui_helpers.h"
#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/media/image_loader.h"
#include "platform/media/player.h"
#include "platform/net/http_client.h"
#include "platform/ui/weak_action.h"

namespace vlm::catalogue::velmorandi {
namespace {

using namespace std::chrono_literals;
using Node = json::Tree::Node;

constexpr const char* kTitle = "Bitki Koruma Ürünleri";
constexpr const char* kDetailPath =
    "/?do=productCatalog/product-detail&catalog=product-catalog&id=";
constexpr const char* kUnknownError = "Bilinmeyen bir hata oluştu";
constexpr double kDocumentsTableMargin = 15;

// The member as a label shows it: its text, or no text when it is absent or not a text.
std::string labelText(const Node& node) {
    return node.string().value_or("");
}

}  // namespace

// Without a stored reply the root of an empty tree stands in, so callers look members up the same
// way before and after loading.
json::Tree::Node ProductDetailViewController::productData() {
    const auto& reply = catalogueState().productDetailJSON;
    return reply ? (*reply)["data"] : json::Tree().root();
}

// --- lifecycle ---

void ProductDetailViewController::viewDidLoad() {
    navigationItem().title = kTitle;
    setTitle(kTitle);
    navigationItem().backBarButtonItem = ui::BarButtonItem::withTitle(" ");
    const double width = view()->bounds().width;
    view()->setBackgroundColor(ui::Color::whiteColor());
    buildHeader(width);
    buildSpecialities(width);
    buildMediaStrip(width);
    buildTables(width);
    buildFullImageView();
    // Touches the views and constraints of the builders above, so it has to follow them.
    layoutPage();

    auto self = ui::sharedOwner(this);
    for (const auto& table : {tableView1, tableView2}) {
        table->setDelegate(self);
        table->setDataSource(self);
    }
    collectionView->setDelegate(self);
    // The controller is handed over as a scroll delegate by way of its table delegate base, which
    // the cast names.
    scrollView->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    collectionView->setDataSource(self);
    tableView1->registerCellClass<ProductDetail1TableViewCell>(kDocumentCellId);
    tableView2->registerCellClass<BeforeTableView2Cell>(kCollapsedCellId);
    tableView2->registerCellClass<AfterTableView2Cell>(kExpandedCellId);
    // Its first step reloads both tables and the strip, so their data sources and cell classes
    // have to be set by now.
    getProductDetail();
    setupTopView();
    // Zero turns height estimates off, so the content size that updateTableView1Height reads comes
    // from real row heights.
    tableView1->setEstimatedRowHeight(0);
}

// --- actions ---

void ProductDetailViewController::callButton() {
    findRegionAttendant();
}

void ProductDetailViewController::closeImageView() {
    fullImageView->setHidden(true);
}

// --- loading and filling ---

// The previous product's reply is dropped first, so this page never shows another
// product's rows, also when this request fails.
void ProductDetailViewController::clearProduct() {
    catalogueState().productDetailJSON.reset();
    removeMeasuringWebViews();
    contentStrings.clear();
    contentHeights.clear();
    // The reloads follow the clearing, since a table reloaded earlier would still ask for the rows
    // of the old product.
    tableView1->reloadData();
    tableView2->reloadData();
    collectionView->reloadData();
}

void ProductDetailViewController::getProductDetail() {
    clearProduct();
    // The id is read at this moment, so it has to be stored before the page loads. An id of 42
    // gives a path ending in "id=42".
    const std::string path = kDetailPath + api::moduleState().selectedProductId;
    auto self = ui::sharedOwner(this);
    // The handler ignores the tree it is given: fillDetail reads productDetailJSON, so the reply
    // has to be stored there before the handler is called.
    GetProducDetailRequest().getProductDetail(
        path, [self](const std::optional<json::Tree>&, const OptionalError& error) {
            if (!error)
                self->showDetail();
            else
                widgets::showWarningAlert(*self, kUnknownError);
        });
}

void ProductDetailViewController::showDetail() {
    ui::View::transition(view(), 250ms, ui::View::TransitionOption::CrossDissolve,
                         [this] { fillDetail(); });
}

void ProductDetailViewController::fillDetail() {
    const Node data = productData();
    // The large name line shows the product's "group" and the band below it the "title". The
    // "group" inside "specialities" is a separate member with its own label.
    productNameLbl->setText(labelText(data["group"]));
    productSloganLbl->setText(labelText(data["title"]));
    productName2Lbl->setHidden(true);
    if (auto address = data["path"].string(); address && net::isLoadableAddress(*address))
        media::ImageLoader::shared().loadImage(*address, productImg);
    const Node specialities = data["specialities"];
    productGroupLbl->setText(labelText(specialities["group"]));
    productMatterLbl->setText(labelText(specialities["activeSubstance"]));
    productFormulationLbl->setText(labelText(specialities["formulation"]));
    productPackageLbl->setText(labelText(specialities["packageSizes"]));
    // Comes before layoutPage, which asks hasManySections, a count of these strings: 24 is not
    // many, 25 is.
    buildContentStrings();
    updateTableView1Height();
    if (data["media"].count() == 0)
        collectionViewHeight->setConstant(0);
    else
        collectionView->reloadData();
    layoutPage();
}

// --- page scrolling ---

// A content table that keeps cells only for the rows on screen takes each new position of
// the page.
void ProductDetailViewController::didScroll(ui::ScrollView& scrolled) {
    // The tables report their scrolling to this controller too, so the page is recognised by its
    // address.
    if (&scrolled == scrollView.get() && hasManySections())
        tableView2->setNeedsLayout();
}

// --- table heights ---

void ProductDetailViewController::updateTableView1Height() {
    tableView1->reloadData();
    auto self = ui::sharedOwner(this);
    // The height is read 200 ms after the reload, and until then the page keeps the old one. Rows
    // of 120 in all give 135 with the margin. The captured owner keeps the controller alive during
    // the wait.
    foundation::dispatchAfter(200ms, [self] {
        self->tableView1Height->setConstant(self->fittedContentHeight(*self->tableView1) +
                                            kDocumentsTableMargin);
        self->layoutPage();
    });
}

// The reload dissolves from the old look; a table of many sections, far higher than the
// screen, is dissolved where it is seen (the page), so no picture of the whole table is made.
void ProductDetailViewController::updateTableView2Height() {
    ui::View::transition(hasManySections() ? std::shared_ptr<ui::View>(scrollView) : tableView2,
                         350ms, ui::View::TransitionOption::CrossDissolve,
                         [this] { tableView2->reloadData(); });
    // Measured after the reload, so the height is that of the new rows; unlike the documents
    // table, this one gets no margin.
    tableView2Height->setConstant(fittedContentHeight(*tableView2));
    layoutPage();
}

// --- documents and media ---

void ProductDetailViewController::openDocument(int row) {
    const Node document = productData()["documents"][static_cast<std::size_t>(row)];
    const auto address = document["path"].string();
    if (!address || !net::isLoadableAddress(*address)) {
        foundation::log("Product detail: a document without a loadable address was not opened");
        return;
    }
    // The segue carries no data, so both values are stored before it is performed. A document
    // without "extra" gets an empty title, which replaces that of the document opened before.
    api::moduleState().pageTitleOrDocumentUrl = *address;
    api::moduleState().documentTitle = document["extra"].string().value_or("");
    performSegue(kDocumentSegue);
}

void ProductDetailViewController::openMedia(ui::IndexPath indexPath) {
    const Node element = productData()["media"][static_cast<std::size_t>(indexPath.row)];
    const std::string address = element["path"].string().value_or("");
    // An element without a type is unequal to "image" and goes to playVideo, as does every other
    // type.
    if (element["type"].string() == std::optional<std::string>("image")) {
        foundation::log("Product detail picture: " + net::loggableAddress(address));
        fullImageView->setHidden(false);
        view()->bringSubviewToFront(fullImageView);
        // The image view still holds the picture opened last, so it is emptied when the new
        // address cannot be loaded.
        if (net::isLoadableAddress(address))
            media::ImageLoader::shared().loadImage(address, largeImageView);
        else
            largeImageView->setImage({});
        return;
    }
    playVideo(address);
}

void ProductDetailViewController::playVideo(const std::string& address) {
    // Both checks have to pass; otherwise the tap has no effect and no player screen opens.
    if (!net::formsAddress(address, true) || !net::isLoadableAddress(address))
        return;
    auto player = media::Player::make(address);
    auto playerScreen = ui::PlayerViewController::make();
    playerScreen->setDelegate(ui::sharedOwner(this));
    playerScreen->setPlayer(player);
    // Playing starts once the player screen has been presented, and the handler's own copy of the
    // pointer keeps the player alive until then.
    presentViewController(playerScreen, true, [player] { player->play(); });
}

// --- regional representative ---

void ProductDetailViewController::findRegionAttendant() {
    // When begin refuses, no request is sent. The progress is a member, so its state outlasts this
    // call and a second tap meets the same one.
    if (!findingAttendant_.begin(view(), "Yetkili Bulunuyor"))
        return;
    auto self = ui::sharedOwner(this);
    GetGpsSearchRequest().getRegionAttendant(
        findingAttendant_.then([self](const json::Tree& reply, const OptionalError& error) {
            // The reply and the error are turned into one answer, so a failed search is shown by
            // the same path as a successful one.
            showRegionAttendant(*self, regionAttendantAnswer(reply, error));
        }));
}

}  // namespace vlm::catalogue::velmorandi
