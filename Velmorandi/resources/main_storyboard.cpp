/*
 * Fills the storyboard "Main" with the app's scenes and the segues between them, and adds the
 * image folder to the search path. registerMainStoryboard is the way in and calls one function for
 * each group of screens; these bind identifiers to factories and link them by segue name.
 * Registering builds no controller, as a factory runs only when its scene is asked for.
 * Identifiers and segue names are the contract with the screens, so a name changed here has to
 * change wherever it is performed or instantiated.
 */
#include "Velmorandi/resources/main_storyboard.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Velmorandi/catalogue/all_products_view_controller.h"
#include "Velmorandi/catalogue/document_viewer_view_controller.h"
#include "Velmorandi/catalogue/home_view_controller.h"
#include "Velmorandi/catalogue/maize_all_view_controller.h"
#include "Velmorandi/catalogue/maize_detail_view_controller.h"
#include "Velmorandi/catalogue/maize_document_view_controller.h"
#include "Velmorandi/catalogue/maize_home_view_controller.h"
#include "Velmorandi/catalogue/product_detail_view_controller.h"
#include "Velmorandi/catalogue/selected_product_view_controller.h"
#include "Velmorandi/catalogue/spray_program_view_controller.h"
#include "Velmorandi/catalogue/spray_program_web_view_controller.h"
#include "Velmorandi/content/event_detail_view_controller.h"
#include "Velmorandi/content/event_view_controller.h"
#include "Velmorandi/content/game_view_controller.h"
#include "Velmorandi/content/info_detail_view_controller.h"
#include "Velmorandi/content/info_maker_view_controller.h"
#include "Velmorandi/content/info_view_controller.h"
#include "Velmorandi/content/message_detail_view_controller.h"
#include "Velmorandi/content/message_view_controller.h"
#include "Velmorandi/content/new_message_view_controller.h"
#include "Velmorandi/content/news_detail_view_controller.h"
#include "Velmorandi/content/news_view_controller.h"
#include "Velmorandi/content/questions_view_controller.h"
#include "Velmorandi/content/result_view_controller.h"
#include "Velmorandi/content/video_view_controller.h"
#include "Velmorandi/farm/document_view_controller.h"
#include "Velmorandi/farm/farming_stock_view_controller.h"
#include "Velmorandi/farm/farms_view_controller.h"
#include "Velmorandi/farm/fs_detail_view_controller.h"
#include "Velmorandi/farm/grant_detail_view_controller.h"
#include "Velmorandi/farm/grant_doc_detail_view_controller.h"
#include "Velmorandi/farm/grant_docs_view_controller.h"
#include "Velmorandi/farm/grant_view_controller.h"
#include "Velmorandi/farm/product_detail_view_controller.h"
#include "Velmorandi/farm/product_view_controller.h"
#include "Velmorandi/farm/view_controller.h"
#include "Velmorandi/farm/weather_detail_info_view_controller.h"
#include "Velmorandi/farm/weather_detail_view_controller.h"
#include "Velmorandi/qr/barcode_scan_product_view_controller.h"
#include "Velmorandi/qr/my_qr_code_view_controller.h"
#include "Velmorandi/qr/product_list_view_controller.h"
#include "Velmorandi/qr/products_list_erase_view_controller.h"
#include "Velmorandi/qr/qr_scan_view_controller.h"
#include "Velmorandi/qr/scan_view_controller.h"
#include "Velmorandi/qr/transaction_entry_view_controllers.h"
#include "Velmorandi/qr/web_view_view_controller.h"
#include "Velmorandi/shell/dealer_view_controller.h"
#include "Velmorandi/shell/left_menu_view_controller.h"
#include "Velmorandi/shell/login_view_controller.h"
#include "Velmorandi/shell/navigation_controller.h"
#include "Velmorandi/shell/notification_view_controller.h"
#include "Velmorandi/shell/profile_view_controller.h"
#include "Velmorandi/shell/root_view_controller.h"
#include "platform/ui/image.h"
#include "platform/ui/storyboard.h"

namespace vlm::resources {
namespace {

using Kind = ui::Storyboard::SegueKind;

// Returns a factory that builds a new Controller on each call, so a scene opened twice gives two
// separate objects. Arguments are captured by value, because the factory is kept long after this
// call has returned, and are passed again to each new controller. The uses below pass none, so
// make<X>() amounts to calling std::make_shared<X>() later.
template <class Controller, class... Args>
ui::Storyboard::Factory make(Args... args) {
    return [args...] { return std::make_shared<Controller>(args...); };
}

// The generic make only runs the constructor. This scene also gets awakeFromNib before it is
// handed out, which is why it has a factory of its own.
std::shared_ptr<ui::ViewController> makeRoot() {
    auto root = std::make_shared<shell::RootViewController>();
    root->awakeFromNib();
    return root;
}

// The content navigation controller's storyboard root: the farmer home screen, which sends
// a user without a stored user record on to the sign-in screen.
std::shared_ptr<ui::ViewController> makeContentNavigation() {
    // The lookup runs when the content scene is instantiated, not when it is registered. That lets
    // the container be registered ahead of the farm group; the home screen only has to be there by
    // the first instantiation.
    auto root = ui::Storyboard::named("Main")->instantiateViewController("firstViewController");
    return std::make_shared<shell::NavigationController>(root);
}

void registerContainer(ui::Storyboard& main) {
    main.registerScene("rootViewController", makeRoot);
    main.registerScene("contentViewController", makeContentNavigation);
    main.registerScene("leftMenuViewController", make<shell::LeftMenuViewController>());
    // Has to name a scene registered above, because it is given as text and the compiler cannot
    // check it.
    main.setInitialScene("rootViewController");
}

// No segue in this table leads to or from these four scenes, so they are reached by identifier.
// Renaming one means changing the code that instantiates it, not a segue here.
void registerAccountScenes(ui::Storyboard& main) {
    main.registerScene("loginVC", make<shell::LoginViewController>());
    main.registerScene("notificationVC", make<shell::NotificationViewController>());
    main.registerScene("profileVC", make<shell::ProfileViewController>());
    main.registerScene("dealerVC", make<shell::DealerViewController>());
}

// The crop detail, opened from a field card of the home screen; a disease card opens its
// document. The product card has a scene but nothing opens it.
void registerCropDetailScenes(ui::Storyboard& main) {
    using farm::ProductDetailViewController;
    // Two classes bear the name ProductDetailViewController. This is the farm's, registered under
    // its own constant; the catalogue's is the "ProductDetailSB" scene.
    main.registerScene(ProductDetailViewController::kStoryboardIdentifier,
                       make<ProductDetailViewController>());
    main.registerScene("productVC", make<farm::ProductViewController>());
    // The home screen's identifier is written out here, while the weather and document segues take
    // it from farm::ViewController::kStoryboardIdentifier. The two texts must stay equal, or this
    // segue would hang on a scene other than the home screen.
    main.registerSegue("firstViewController", "ProductDetailSegue",
                       ProductDetailViewController::kStoryboardIdentifier, Kind::PresentModally);
    // "DocumentVC" is not registered in this function: registerFarmScenes does it before calling
    // here, as the home screen links to the same scene.
    main.registerSegue(ProductDetailViewController::kStoryboardIdentifier,
                       ProductDetailViewController::kDocumentSegue, "DocumentVC",
                       Kind::PresentModally);
}

// The week's forecast, opened by a tap on the home screen's weather summary, and a day's
// hours from it.
void registerWeatherScenes(ui::Storyboard& main) {
    using farm::WeatherDetailInfoViewController;
    using farm::WeatherDetailViewController;
    main.registerScene(WeatherDetailViewController::kStoryboardIdentifier,
                       make<WeatherDetailViewController>());
    main.registerScene(WeatherDetailInfoViewController::kStoryboardIdentifier,
                       make<WeatherDetailInfoViewController>());
    // The source scene is the home screen, registered by registerFarmScenes before it calls this
    // function. Both weather segues use Show, so the day's hours lie on top of the week and going
    // back passes through the week again.
    main.registerSegue(farm::ViewController::kStoryboardIdentifier,
                       farm::ViewController::kWeatherDetailSegue,
                       WeatherDetailViewController::kStoryboardIdentifier, Kind::Show);
    main.registerSegue(WeatherDetailViewController::kStoryboardIdentifier,
                       WeatherDetailViewController::kWeatherInfoSegue,
                       WeatherDetailInfoViewController::kStoryboardIdentifier, Kind::Show);
}

// The grant search, a grant, its documents and one document (modal, with its own bar).
void registerGrantScenes(ui::Storyboard& main) {
    using namespace farm;
    main.registerScene(GrantViewController::kStoryboardIdentifier, make<GrantViewController>());
    main.registerScene(GrantDetailViewController::kStoryboardIdentifier,
                       make<GrantDetailViewController>());
    main.registerScene(GrantDocsViewController::kStoryboardIdentifier,
                       make<GrantDocsViewController>());
    main.registerScene(GrantDocDetailViewController::kStoryboardIdentifier,
                       make<GrantDocDetailViewController>());
    // The three segues follow the user's path: search to grant, grant to documents, documents to
    // one document. The first two use Show and build up a way back step by step; the last is
    // modal, so closing it uncovers the document list.
    main.registerSegue(GrantViewController::kStoryboardIdentifier,
                       GrantViewController::kGrantDetailSegue,
                       GrantDetailViewController::kStoryboardIdentifier, Kind::Show);
    main.registerSegue(GrantDetailViewController::kStoryboardIdentifier,
                       GrantDetailViewController::kGrantDocsSegue,
                       GrantDocsViewController::kStoryboardIdentifier, Kind::Show);
    main.registerSegue(GrantDocsViewController::kStoryboardIdentifier,
                       GrantDocsViewController::kGrantDocSegue,
                       GrantDocDetailViewController::kStoryboardIdentifier, Kind::PresentModally);
}

// The market prices and a produce's prices.
void registerStockScenes(ui::Storyboard& main) {
    using farm::FarmingStockViewController;
    using farm::FSDetailViewController;
    main.registerScene(FarmingStockViewController::kStoryboardIdentifier,
                       make<FarmingStockViewController>());
    main.registerScene(FSDetailViewController::kStoryboardIdentifier,
                       make<FSDetailViewController>());
    // Only the list is a source here. The detail has no segue of its own, so the path ends with
    // one produce's prices.
    main.registerSegue(FarmingStockViewController::kStoryboardIdentifier,
                       FarmingStockViewController::kFSDetailSegue,
                       FSDetailViewController::kStoryboardIdentifier, Kind::Show);
}

void registerFarmScenes(ui::Storyboard& main) {
    // The home screen and "DocumentVC" are ends of segues added by the groups below, so they are
    // registered once, here, before those groups are called.
    main.registerScene(farm::ViewController::kStoryboardIdentifier, make<farm::ViewController>());
    main.registerScene("farmVC", make<farm::FarmsViewController>());
    main.registerScene("DocumentVC", make<farm::DocumentViewController>());
    registerCropDetailScenes(main);
    registerWeatherScenes(main);
    registerGrantScenes(main);
    registerStockScenes(main);
    // The second way into "DocumentVC", beside the one from the crop detail. Both are modal, so
    // the document closes back to whichever of the two screens opened it.
    main.registerSegue(farm::ViewController::kStoryboardIdentifier,
                       farm::ViewController::kDocumentSegue, "DocumentVC", Kind::PresentModally);
}

void registerCatalogueScenes(ui::Storyboard& main) {
    // This group writes its identifiers and segue names as plain text instead of taking constants
    // from the controllers. A misspelling on either side still compiles and shows only when the
    // screen is opened.
    main.registerScene("HomeSB", make<catalogue::HomeViewController>());
    // The four maize scenes have no segues in this table, unlike the product screens below, so
    // they are opened by identifier.
    main.registerScene("MaizeSB", make<catalogue::MaizeHomeViewController>());
    main.registerScene("MaizeAllSB", make<catalogue::MaizeAllViewController>());
    main.registerScene("MaizeDetailSB", make<catalogue::MaizeDetailViewController>());
    main.registerScene("MaizeDocSB", make<catalogue::MaizeDocumentViewController>());
    main.registerScene("BitkiKorumaSB", make<catalogue::SelectedProductViewController>());
    main.registerScene("TumUrunlerSB", make<catalogue::AllProductsViewController>());
    // The catalogue's product detail, one namespace deeper than its neighbours. The full
    // qualification keeps it apart from the farm's class of the same name.
    main.registerScene("ProductDetailSB",
                       make<catalogue::velmorandi::ProductDetailViewController>());
    main.registerScene("DocumentViewerSB", make<catalogue::DocumentViewerViewController>());
    main.registerScene("SprayProgramSB", make<catalogue::SprayProgramViewController>());
    main.registerScene("SprayProgramWebSB", make<catalogue::SprayProgramWebViewController>());
    main.registerSegue("HomeSB", "toBitkiKorumaVC", "BitkiKorumaSB", Kind::Show);
    main.registerSegue("HomeSB", "toAllProductsVC", "TumUrunlerSB", Kind::Show);
    main.registerSegue("HomeSB", "toSprayProgramVC", "SprayProgramSB", Kind::Show);
    // Two lists lead to the same product detail, each under its own segue name:
    // "toProductDetailFromSelectedVC" from "BitkiKorumaSB" and "toProductDetailFromAllVC" from
    // "TumUrunlerSB". A list that performs the other's name finds no such segue on its own scene.
    main.registerSegue("BitkiKorumaSB", "toProductDetailFromSelectedVC", "ProductDetailSB",
                       Kind::Show);
    main.registerSegue("TumUrunlerSB", "toProductDetailFromAllVC", "ProductDetailSB", Kind::Show);
    main.registerSegue("ProductDetailSB", "toDocumentViewerVC", "DocumentViewerSB", Kind::Show);
    // The only modal step of the catalogue: the spray program's web page covers the screen, while
    // the other catalogue screens are opened with Show.
    main.registerSegue("SprayProgramSB", "toSprayUrlVC", "SprayProgramWebSB", Kind::PresentModally);
}

// The QR screens. The two entries of a dealer's transaction open the farmer's QR reader;
// the sale's screens are presented one over the other (reader, product codes, basket,
// removal), so the basket's add button and the removal's success dismiss back a step.
void registerQrScenes(ui::Storyboard& main) {
    using namespace qr;
    main.registerScene(ScanViewController::kStoryboardIdentifier, make<ScanViewController>());
    main.registerScene(BarcodeViewController::kStoryboardIdentifier, make<BarcodeViewController>());
    main.registerScene(QrGiftViewController::kStoryboardIdentifier, make<QrGiftViewController>());
    main.registerScene(WebViewViewController::kStoryboardIdentifier, make<WebViewViewController>());
    main.registerScene(MyQrCodeViewController::kStoryboardIdentifier,
                       make<MyQrCodeViewController>());
    main.registerScene(QRScanViewController::kStoryboardIdentifier, make<QRScanViewController>());
    main.registerScene(BarcodeScanProductViewController::kStoryboardIdentifier,
                       make<BarcodeScanProductViewController>());
    main.registerScene(ProductListViewController::kStoryboardIdentifier,
                       make<ProductListViewController>());
    main.registerScene(ProductsListEraseViewController::kStoryboardIdentifier,
                       make<ProductsListEraseViewController>());
    // Both entries perform the one segue name they inherit, but a segue belongs to its source
    // scene, so it is added once for each: "toQRScanSegue" from "barcodeVC" and again from
    // "qrGiftVC", both to "qrScanVC". A new kind of entry has to join this list, or its button and
    // its first appearance would have no segue to perform.
    for (const char* entry : {BarcodeViewController::kStoryboardIdentifier,
                              QrGiftViewController::kStoryboardIdentifier}) {
        main.registerSegue(entry, TransactionEntryViewController::kScanSegue,
                           QRScanViewController::kStoryboardIdentifier, Kind::PresentModally);
    }
    // Despite its text, "toProductListSegue" opens the product-code scanner, not the basket; the
    // basket comes one step later through kBasketSegue. These steps stay modal because
    // closeSaleScreens in sale_flow.cpp ends a sale by dismissing what is presented over the
    // window's root, which takes the reader, scanner and basket down in one go.
    main.registerSegue(
        QRScanViewController::kStoryboardIdentifier, QRScanViewController::kProductScanSegue,
        BarcodeScanProductViewController::kStoryboardIdentifier, Kind::PresentModally);
    main.registerSegue(BarcodeScanProductViewController::kStoryboardIdentifier,
                       BarcodeScanProductViewController::kBasketSegue,
                       ProductListViewController::kStoryboardIdentifier, Kind::PresentModally);
    // The end of the chain: removal lies over the basket, so dismissing it shows the basket again
    // with the sale still open.
    main.registerSegue(
        ProductListViewController::kStoryboardIdentifier, ProductListViewController::kRemoveSegue,
        ProductsListEraseViewController::kStoryboardIdentifier, Kind::PresentModally);
}

// News, videos, events and the information pages. The list of information texts is the
// menu's "infoVC"; its heading row opens the maker's information page.
void registerContentPageScenes(ui::Storyboard& main) {
    main.registerScene(content::NewsViewController::kStoryboardIdentifier,
                       make<content::NewsViewController>());
    main.registerScene("newsDetailVC", make<content::NewsDetailViewController>());
    main.registerSegue(content::NewsViewController::kStoryboardIdentifier,
                       content::NewsViewController::kDetailSegue, "newsDetailVC", Kind::Show);
    main.registerScene(content::VideoViewController::kStoryboardIdentifier,
                       make<content::VideoViewController>());
    // The one segue here that leaves its group: its destination, the dealer's sale entry, is
    // registered by registerQrScenes. The text must match
    // BarcodeViewController::kStoryboardIdentifier. Opened this way, the entry lies on top of the
    // videos instead of replacing them as the menu's content does.
    main.registerSegue(content::VideoViewController::kStoryboardIdentifier,
                       content::VideoViewController::kBarcodeSegue, "barcodeVC", Kind::Show);
    main.registerScene(content::EventViewController::kStoryboardIdentifier,
                       make<content::EventViewController>());
    main.registerScene("eventDetailVC", make<content::EventDetailViewController>());
    main.registerSegue(content::EventViewController::kStoryboardIdentifier,
                       content::EventViewController::kDetailSegue, "eventDetailVC", Kind::Show);
    main.registerScene(content::InfoViewController::kStoryboardIdentifier,
                       make<content::InfoViewController>());
    main.registerScene("infoDetailVC", make<content::InfoDetailViewController>());
    // Information texts open modally, while the news and event details above use Show.
    main.registerSegue(content::InfoViewController::kStoryboardIdentifier,
                       content::InfoViewController::kInfoSegue, "infoDetailVC",
                       Kind::PresentModally);
    // A second InfoViewController, in the nested maker namespace. Its identifier constant has to
    // differ from that of content::InfoViewController, since both are scenes of the same
    // storyboard.
    main.registerScene(content::maker::InfoViewController::kStoryboardIdentifier,
                       make<content::maker::InfoViewController>());
    // Shares its source with the segue to "infoDetailVC", so the segue name alone decides whether
    // a row opens a text or the maker's page.
    main.registerSegue(content::InfoViewController::kStoryboardIdentifier,
                       content::InfoViewController::kMakerInfoSegue,
                       content::maker::InfoViewController::kStoryboardIdentifier,
                       Kind::PresentModally);
}

// The questions to experts and the surveys. The conversation and the survey screens are
// pushed; the new question is presented modally over the list with its own bar.
void registerQuestionScenes(ui::Storyboard& main) {
    using content::MessageViewController;
    main.registerScene(MessageViewController::kStoryboardIdentifier, make<MessageViewController>());
    main.registerScene(content::MessageDetailViewController::kStoryboardIdentifier,
                       make<content::MessageDetailViewController>());
    main.registerScene(content::NewMessageViewController::kStoryboardIdentifier,
                       make<content::NewMessageViewController>());
    main.registerSegue(MessageViewController::kStoryboardIdentifier,
                       MessageViewController::kDetailSegue,
                       content::MessageDetailViewController::kStoryboardIdentifier, Kind::Show);
    main.registerSegue(
        MessageViewController::kStoryboardIdentifier, MessageViewController::kNewMessageSegue,
        content::NewMessageViewController::kStoryboardIdentifier, Kind::PresentModally);
    using content::GameViewController;
    main.registerScene(GameViewController::kStoryboardIdentifier, make<GameViewController>());
    main.registerScene(content::QuestionsViewController::kStoryboardIdentifier,
                       make<content::QuestionsViewController>());
    main.registerScene(content::ResultViewController::kStoryboardIdentifier,
                       make<content::ResultViewController>());
    // The result screen has two ways in. Straight from GameViewController, going back returns
    // there; by way of the questions, the result lies on top of them and going back meets the
    // questions first. Each source has its own kResultSegue constant, so the two can be named
    // independently.
    main.registerSegue(GameViewController::kStoryboardIdentifier,
                       GameViewController::kQuestionsSegue,
                       content::QuestionsViewController::kStoryboardIdentifier, Kind::Show);
    main.registerSegue(GameViewController::kStoryboardIdentifier, GameViewController::kResultSegue,
                       content::ResultViewController::kStoryboardIdentifier, Kind::Show);
    main.registerSegue(content::QuestionsViewController::kStoryboardIdentifier,
                       content::QuestionsViewController::kResultSegue,
                       content::ResultViewController::kStoryboardIdentifier, Kind::Show);
}

}  // namespace

// A build setting: the images folder of the source tree.
std::string imagesFolder() {
    return VLM_IMAGES_FOLDER;
}

void registerImages() {
    // A function static keeps its value between calls, so registering the storyboard again does
    // not add the same folder to the search path twice.
    static bool imagesAdded = false;
    if (!imagesAdded) {
        ui::Image::addSearchPath(imagesFolder());
        imagesAdded = true;
    }
}

void registerMainStoryboard() {
    registerImages();
    // makeContentNavigation looks the storyboard up under the same name when its factory runs, so
    // both places must say "Main" for the home screen to be found.
    auto main = ui::Storyboard::named("Main");
    registerContainer(*main);
    registerAccountScenes(*main);
    registerFarmScenes(*main);
    registerCatalogueScenes(*main);
    // Comes before registerContentPageScenes, so "barcodeVC" already exists when the videos' segue
    // to it is added. Keep that order when moving these calls or adding a link between groups.
    registerQrScenes(*main);
    registerQuestionScenes(*main);
    registerContentPageScenes(*main);
}

}  // namespace vlm::resources
