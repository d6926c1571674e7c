/*
 * Builds the command cases for the pesticide sale, the points scan, the farmer's code and the
 * loyalty page. A case pairs a server command with three callables: one installs the demo, one
 * drives a screen until the command goes out, and one judges the outcome by what the screen shows.
 * The sale cases go to a stage with reach and then act on the screen that shown finds, while the
 * others open theirs from the menu. The callables pass nothing to one another directly, so a check
 * looks its screen up again.
 */
#include <functional>
#include <memory>
#include <string>

#include "Velmorandi/qr/barcode_scan_product_view_controller.h"
#include "Velmorandi/qr/my_qr_code_view_controller.h"
#include "Velmorandi/qr/product_list_view_controller.h"
#include "Velmorandi/qr/products_list_erase_view_controller.h"
#include "Velmorandi/qr/qr_scan_view_controller.h"
#include "Velmorandi/qr/scan_view_controller.h"
#include "Velmorandi/qr/web_view_view_controller.h"
#include "Velmorandi/shell/show_as_content.h"
#include "devserver/demo.h"
#include "devserver/demo/qr_demo_codes.h"
#include "platform/media/camera_probe.h"
#include "tests/hostile/command_cases.h"
#include "tests/qr/qr_driver.h"

// The QR screens' commands, each sent by its screen as a person would: codes shown to the
// camera (pictures as frames), panel buttons and alert buttons, against the demo's replies.
// Every send opens what it needs afresh, from wherever the last reply left the app.
namespace vlm::testing::hostile {
namespace {

using namespace qr_driver;
namespace codes = devserver::demo_codes;
using media::CodeType;

// With no camera reported, the scanners' frames come from showCode and not from a device on the
// machine that runs the tests.
void useDemo(HostileAppTest& app) {
    media::setCameraAccessForTesting(media::CameraAccess::NoCamera);
    devserver::installQrDemo(app.api().server());
}

// A failed ASSERT_TRUE returns from this function but not from its caller. The callers go on to
// test the screen they look up, which stops them when the stage was not reached.
void reach(SaleStage stage) {
    std::string why;
    ASSERT_TRUE(reachSale(stage, why)) << why;
}

template <class Screen>
std::shared_ptr<Screen> readyScanner() {
    // Gives back null when another screen is shown, so callers test the result before showing a
    // code.
    auto screen = shown<Screen>();
    if (screen) {
        // Hidden before the next code is shown: a panel left from an earlier code would otherwise
        // satisfy panelAfterwards without a new reply.
        screen->alertView->setHidden(true);
        screen->startCamera();
    }
    return screen;
}

void openTransaction(HostileAppTest&) {
    reach(SaleStage::Reader);
    auto reader = shown<qr::QRScanViewController>();
    ASSERT_TRUE(reader && showCode(*reader, codes::kFarmerQr));
}

void addCode(HostileAppTest&) {
    reach(SaleStage::Products);
    auto scanner = readyScanner<qr::BarcodeScanProductViewController>();
    ASSERT_TRUE(scanner && showCode(*scanner, codes::kProductA, CodeType::EAN13));
}

void openBasket(HostileAppTest& app) {
    addCode(app);
    // The reply to the added code is handled before the continue button is tapped.
    step();
    auto scanner = shown<qr::BarcodeScanProductViewController>();
    ASSERT_TRUE(scanner);
    scanner->continueButton->tap();  // the basket asks for its list as it appears
}

void confirmBasket(HostileAppTest&) {
    reach(SaleStage::Basket);
    auto basket = shown<qr::ProductListViewController>();
    ASSERT_TRUE(basket);
    // This tap raises the question; the sale is confirmed by the "Onayla" tap on the alert that
    // follows.
    basket->completeProcessButton->tap();
    ASSERT_TRUE(tapTopAlert("Onayla"));
}

void endFromBasket(HostileAppTest&) {
    reach(SaleStage::Basket);
    auto basket = shown<qr::ProductListViewController>();
    ASSERT_TRUE(basket);
    basket->closeButton->tap();
    ASSERT_TRUE(tapTopAlert("Evet"));
}

// Sends the same command as endFromBasket and expects the same closing alert, but through the
// product scanner's own close button.
void endFromScanner(HostileAppTest&) {
    reach(SaleStage::Products);
    auto scanner = shown<qr::BarcodeScanProductViewController>();
    ASSERT_TRUE(scanner);
    scanner->closeButton->tap();
    ASSERT_TRUE(tapTopAlert("Evet"));
}

void lookUpCode(HostileAppTest&) {
    reach(SaleStage::Eraser);
    auto eraser = readyScanner<qr::ProductsListEraseViewController>();
    ASSERT_TRUE(eraser && showCode(*eraser, codes::kProductA, CodeType::EAN13));
}

void removeCode(HostileAppTest& app) {
    lookUpCode(app);
    step();
    auto eraser = shown<qr::ProductsListEraseViewController>();
    ASSERT_TRUE(eraser);
    // The remove button belongs to a successful lookup. If the panel stayed hidden, the alert's
    // text is printed as the likely reason.
    ASSERT_FALSE(eraser->alertView->isHidden()) << topAlertText();
    eraser->removeButton->tap();
}

// Null when anything else is on top of the content stack, which scanForPoints takes as the sign
// that the scanner has to be opened.
std::shared_ptr<qr::ScanViewController> farmerScanner(HostileAppTest& app) {
    return std::dynamic_pointer_cast<qr::ScanViewController>(app.content()->topViewController());
}

void scanForPoints(HostileAppTest& app) {
    closeEverythingPresented();
    // A scanner left open by an earlier send is used again. Otherwise it is opened from the menu,
    // and step() runs before the second lookup so that the screen is in place.
    if (!farmerScanner(app)) {
        ASSERT_TRUE(shell::showAsContent(*app.menu(), "scanProductVC"));
        step();
    }
    auto screen = farmerScanner(app);
    ASSERT_TRUE(screen);
    screen->alertView->setHidden(true);
    screen->startCamera();
    ASSERT_TRUE(showCode(*screen, codes::kProductA, CodeType::EAN13));
}

// The returned callable keeps the pointer, not a copy of the text, so the identifier must outlive
// the case. The string literals passed below do.
std::function<void(HostileAppTest&)> opening(const char* identifier) {
    return [identifier](HostileAppTest& app) {
        closeEverythingPresented();
        ASSERT_TRUE(shell::showAsContent(*app.menu(), identifier));
    };
}

// The text is compared whole, with the alert's parts joined by "|". "Uyarı|İşlem Başarıyla
// Tamamlandı|Tamam" is title, message and button; an alert without a message leaves the middle
// part empty, as in "Çiftçi Başarıyla Okundu||Ürün Okutun".
std::function<bool(HostileAppTest&)> alertAfterwards(const std::string& text) {
    return [text](HostileAppTest&) {
        step();
        return topAlertText() == text;
    };
}

template <class Screen>
std::function<bool(HostileAppTest&)> panelAfterwards() {
    return [](HostileAppTest&) {
        step();
        auto screen = shown<Screen>();
        return screen && !screen->alertView->isHidden();
    };
}

}  // namespace

// The third value is nullopt throughout this list, so the answers come from the routes that
// useDemo installs, and the expected texts and counts below must follow the demo's.
std::vector<CommandCase> qrCommands() {
    std::vector<CommandCase> cases;
    cases.push_back({"QrOpenTransaction", "dealer/create-transaction", std::nullopt, true, useDemo,
                     openTransaction, alertAfterwards("Çiftçi Başarıyla Okundu||Ürün Okutun")});
    cases.push_back({"QrAddProductCode", "dealer/add-agricultural-pesticide-code", std::nullopt,
                     true, useDemo, addCode,
                     panelAfterwards<qr::BarcodeScanProductViewController>()});
    cases.push_back({"QrBasketList", "dealer/agricultural-pesticide-list", std::nullopt, true,
                     useDemo, openBasket, [](HostileAppTest&) {
                         auto basket = shown<qr::ProductListViewController>();
                         // Two rows is what the demo's basket gives; a change to its list changes
                         // this number.
                         return basket && basket->tableView->numberOfRows(0) == 2;
                     }});
    cases.push_back({"QrConfirmSale", "dealer/confirm-agricultural-pesticide", std::nullopt, true,
                     useDemo, confirmBasket,
                     alertAfterwards("Uyarı|Satış başarıyla onaylandı|Tamam")});
    cases.push_back({"QrEndFromBasket", "dealer/delete-transaction", std::nullopt, true, useDemo,
                     endFromBasket, alertAfterwards("Uyarı|İşlem Başarıyla Tamamlandı|Tamam")});
    cases.push_back({"QrEndFromProductScanner", "dealer/delete-transaction", std::nullopt, true,
                     useDemo, endFromScanner,
                     alertAfterwards("Uyarı|İşlem Başarıyla Tamamlandı|Tamam")});
    cases.push_back({"QrLookUpCode", "dealer/get-agricultural-pesticide-code", std::nullopt, true,
                     useDemo, lookUpCode, panelAfterwards<qr::ProductsListEraseViewController>()});
    cases.push_back({"QrDeleteCode", "dealer/delete-agricultural-pesticide-code", std::nullopt,
                     true, useDemo, removeCode, [](HostileAppTest&) {
                         step();
                         // A deleted code leads back to the product list, so that screen being
                         // shown stands for success.
                         return shown<qr::ProductListViewController>() != nullptr;
                     }});
    cases.push_back({"QrScanForPoints", "agricultural-pesticide-code/scan", std::nullopt, true,
                     useDemo, scanForPoints, [](HostileAppTest& app) {
                         step();
                         auto screen = farmerScanner(app);
                         return screen && !screen->alertView->isHidden();
                     }});
    cases.push_back({"QrFarmerCode", "farmer/qr-code", std::nullopt, true, useDemo,
                     opening("MyQrCodeSB"), [](HostileAppTest& app) {
                         auto screen = std::dynamic_pointer_cast<qr::MyQrCodeViewController>(
                             app.content()->topViewController());
                         return screen && !screen->qrImage->image().isEmpty();
                     }});
    cases.push_back(
        {"QrLoyaltyToken", "webviewToken", std::nullopt, true, useDemo, opening("loyaltyVC"),
         [](HostileAppTest& app) {
             auto screen = std::dynamic_pointer_cast<qr::WebViewViewController>(
                 app.content()->topViewController());
             if (!screen)
                 return false;
             // The result of the wait is not used: after 60 seconds at most, the address below
             // decides the case.
             app.runUntil([&] { return !screen->webview->isLoading(); }, std::chrono::seconds(60));
             // Looks for the token parameter in the address the page ended on; the value after "="
             // is not compared.
             return screen->webview->url().find("/Login/INdex?token=") != std::string::npos;
         }});
    return cases;
}

}  // namespace vlm::testing::hostile
