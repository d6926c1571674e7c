#include "Velmorandi/resources/main_storyboard.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Velmorandi/catalogue/document_viewer_view_controller.h"
#include "Velmorandi/catalogue/maize_all_detail_placeholder.h"
#include "Velmorandi/catalogue/maize_all_view_controller.h"
#include "Velmorandi/catalogue/product_detail_entry_list.h"
#include "Velmorandi/catalogue/product_detail_view_controller.h"
#include "Velmorandi/catalogue/spray_program_view_controller.h"
#include "Velmorandi/catalogue/spray_program_web_view_controller.h"
#include "Velmorandi/content/event_detail_view_controller.h"
#include "Velmorandi/content/event_view_controller.h"
#include "Velmorandi/content/info_detail_view_controller.h"
#include "Velmorandi/content/info_maker_view_controller.h"
#include "Velmorandi/content/info_view_controller.h"
#include "Velmorandi/content/news_detail_view_controller.h"
#include "Velmorandi/content/news_view_controller.h"
#include "Velmorandi/content/video_view_controller.h"
#include "Velmorandi/farm/document_view_controller.h"
#include "Velmorandi/farm/farms_view_controller.h"
#include "Velmorandi/farm/product_detail_view_controller.h"
#include "Velmorandi/farm/product_view_controller.h"
#include "Velmorandi/farm/view_controller.h"
#include "Velmorandi/resources/placeholder_view_controller.h"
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

template <class Controller, class... Args>
ui::Storyboard::Factory make(Args... args) {
    return [args...] { return std::make_shared<Controller>(args...); };
}

ui::Storyboard::Factory placeholder(const std::string& title) {
    return make<PlaceholderViewController>(title);
}

std::shared_ptr<ui::ViewController> makeRoot() {
    auto root = std::make_shared<shell::RootViewController>();
    root->awakeFromNib();
    return root;
}

// The content navigation controller's storyboard root: the farmer home screen, which sends
// a user without a stored user record on to the sign-in screen.
std::shared_ptr<ui::ViewController> makeContentNavigation() {
    auto root = ui::Storyboard::named("Main")->instantiateViewController("firstViewController");
    return std::make_shared<shell::NavigationController>(root);
}

void registerContainer(ui::Storyboard& main) {
    main.registerScene("rootViewController", makeRoot);
    main.registerScene("contentViewController", makeContentNavigation);
    main.registerScene("leftMenuViewController", make<shell::LeftMenuViewController>());
    main.setInitialScene("rootViewController");
}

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
    main.registerScene(ProductDetailViewController::kStoryboardIdentifier,
                       make<ProductDetailViewController>());
    main.registerScene("productVC", make<farm::ProductViewController>());
    main.registerSegue("firstViewController", "ProductDetailSegue",
                       ProductDetailViewController::kStoryboardIdentifier, Kind::PresentModally);
    main.registerSegue(ProductDetailViewController::kStoryboardIdentifier,
                       ProductDetailViewController::kDocumentSegue, "DocumentVC",
                       Kind::PresentModally);
}

void registerFarmScenes(ui::Storyboard& main) {
    main.registerScene(farm::ViewController::kStoryboardIdentifier, make<farm::ViewController>());
    main.registerScene("farmVC", make<farm::FarmsViewController>());
    main.registerScene("farmingStockVC", placeholder("Tarım Borsası"));
    main.registerScene("grantVC", placeholder("Hibe Destek"));
    main.registerScene("DocumentVC", make<farm::DocumentViewController>());
    registerCropDetailScenes(main);
    main.registerSegue(farm::ViewController::kStoryboardIdentifier,
                       farm::ViewController::kDocumentSegue, "DocumentVC", Kind::PresentModally);
}

void registerCatalogueScenes(ui::Storyboard& main) {
    main.registerScene("HomeSB", make<catalogue::ProductDetailEntryListViewController>());
    main.registerScene("MaizeSB", placeholder("Mısır Tohum Ürünleri"));
    main.registerScene("MaizeAllSB", make<catalogue::MaizeAllViewController>());
    main.registerScene("MaizeDetailSB", make<catalogue::SeedDetailPlaceholderViewController>());
    main.registerScene("MaizeDocSB", placeholder("Dokümanlar"));
    main.registerScene("SelectedProductSB", placeholder("Ürünler"));
    main.registerScene("AllProductsSB", placeholder("Tüm Ürünler"));
    main.registerScene("ProductDetailSB",
                       make<catalogue::velmorandi::ProductDetailViewController>());
    main.registerScene("DocumentViewerSB", make<catalogue::DocumentViewerViewController>());
    main.registerScene("SprayProgramSB", make<catalogue::SprayProgramViewController>());
    main.registerScene("SprayProgramWebSB", make<catalogue::SprayProgramWebViewController>());
    main.registerSegue("SelectedProductSB", "toProductDetailFromSelectedVC", "ProductDetailSB",
                       Kind::Show);
    main.registerSegue("AllProductsSB", "toProductDetailFromAllVC", "ProductDetailSB", Kind::Show);
    main.registerSegue("ProductDetailSB", "toDocumentViewerVC", "DocumentViewerSB", Kind::Show);
    main.registerSegue("HomeSB", "toSprayProgramVC", "SprayProgramSB", Kind::Show);
    main.registerSegue("SprayProgramSB", "toSprayUrlVC", "SprayProgramWebSB", Kind::PresentModally);
}

void registerQrScenes(ui::Storyboard& main) {
    main.registerScene("scanProductVC", placeholder("Ürün Tarat"));
    main.registerScene("barcodeVC", placeholder("QR İle Satış Yap"));
    main.registerScene("qrGiftVC", placeholder("QR Hediye Et"));
    main.registerScene("loyaltyVC", placeholder("Verimtar Kulübü"));
    main.registerScene("MyQrCodeSB", placeholder("QR Kodum"));
}

void registerContentScenes(ui::Storyboard& main) {
    main.registerScene("messageVC", make<MessagePlaceholderViewController>());
    main.registerScene("gameVC", placeholder("Çekiliş"));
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
    main.registerSegue(content::InfoViewController::kStoryboardIdentifier,
                       content::InfoViewController::kInfoSegue, "infoDetailVC",
                       Kind::PresentModally);
    main.registerScene(content::maker::InfoViewController::kStoryboardIdentifier,
                       make<content::maker::InfoViewController>());
    main.registerSegue(content::InfoViewController::kStoryboardIdentifier,
                       content::InfoViewController::kMakerInfoSegue,
                       content::maker::InfoViewController::kStoryboardIdentifier,
                       Kind::PresentModally);
}

}  // namespace

// A build setting: the images folder of the source tree.
std::string imagesFolder() {
    return VLM_IMAGES_FOLDER;
}

void registerMainStoryboard() {
    static bool imagesAdded = false;
    if (!imagesAdded) {
        ui::Image::addSearchPath(imagesFolder());
        imagesAdded = true;
    }
    auto main = ui::Storyboard::named("Main");
    registerContainer(*main);
    registerAccountScenes(*main);
    registerFarmScenes(*main);
    registerCatalogueScenes(*main);
    registerQrScenes(*main);
    registerContentScenes(*main);
    registerContentPageScenes(*main);
}

}  // namespace vlm::resources
