#pragma once

#include <memory>
#include <string>

#include "Velmorandi/qr/barcode_scan_product_view_controller.h"
#include "Velmorandi/qr/code_scanner_view_controller.h"
#include "Velmorandi/qr/product_list_cells.h"
#include "Velmorandi/qr/product_list_view_controller.h"
#include "Velmorandi/qr/products_list_erase_view_controller.h"
#include "Velmorandi/qr/qr_scan_view_controller.h"
#include "Velmorandi/shell/show_as_content.h"
#include "devserver/demo/qr_demo_codes.h"
#include "platform/foundation/run_loop.h"
#include "platform/media/qr_generator.h"
#include "platform/net/http_client.h"
#include "platform/ui/alert_controller.h"
#include "platform/ui/application.h"
#include "platform/ui/window.h"
#include "tests/support/screen_text.h"

// Drives the QR screens as a person would: what is on top of the window, the alert shown
// there, and a code held in front of a scanner's camera (a picture of it as the frame).
namespace vlm::testing::qr_driver {

// The screen presented last over the window's root (the root itself when none is).
inline std::shared_ptr<ui::ViewController> topShown() {
    auto window = ui::Application::shared().keyWindow();
    return window ? window->topPresentedViewController() : nullptr;
}

template <class Screen>
std::shared_ptr<Screen> shown() {
    return std::dynamic_pointer_cast<Screen>(topShown());
}

// The screen of that class among those presented over the root, alerts above it or not.
template <class Screen>
std::shared_ptr<Screen> presentedScreen() {
    auto window = ui::Application::shared().keyWindow();
    auto next = window ? window->rootViewController()->presentedViewController() : nullptr;
    for (; next; next = next->presentedViewController()) {
        if (auto screen = std::dynamic_pointer_cast<Screen>(next))
            return screen;
    }
    return nullptr;
}

inline std::shared_ptr<ui::AlertController> topAlert() {
    return shown<ui::AlertController>();
}

// "title|message|button,button", or "" when no alert is on top.
inline std::string topAlertText() {
    return alertAsText(topAlert().get());
}

inline bool tapTopAlert(const std::string& button) {
    auto alert = topAlert();
    return alert && alert->tapAction(button);
}

// A picture of a code of the given kind, as a camera would see it.
inline ui::Image codePicture(const std::string& text, media::CodeType type = media::CodeType::QR) {
    const ui::Image code = media::generateCode(type, text, 6);
    return media::scaledSharp(code, {code.size().width * 4, code.size().height * 4});
}

// Holds a picture in front of the screen's camera and waits until its frame was decoded
// and handed over. False when the screen has no running camera.
inline bool showToCamera(qr::CodeScannerViewController& screen, const ui::Image& picture) {
    auto session = screen.captureSession;
    if (!session || !session->isRunning())
        return false;
    const auto decoded = session->decodedFrameCount();
    session->injectFrame(picture);
    return foundation::RunLoop::main().runUntil(
        [&] { return session->decodedFrameCount() > decoded; });
}

inline bool showCode(qr::CodeScannerViewController& screen, const std::string& text,
                     media::CodeType type = media::CodeType::QR) {
    return showToCamera(screen, codePicture(text, type));
}

// Lets replies, posted work and a second of the run loop's clock (presentations, panel
// transitions, delayed restarts) run their course.
inline void step() {
    auto& loop = foundation::RunLoop::main();
    const auto idle = [&loop] {
        return net::HttpClient::openRequestCount() == 0 && loop.pendingPostedCount() == 0;
    };
    loop.runUntil(idle);
    loop.advance(std::chrono::seconds(1));
    loop.runUntil(idle);
}

// Every alert answered with its first button and every screen presented over the root
// dismissed.
inline void closeEverythingPresented() {
    for (int guard = 0; guard < 4 && topAlert(); ++guard)
        topAlert()->tapAction(topAlert()->actions().front().title);
    if (auto window = ui::Application::shared().keyWindow())
        window->rootViewController()->dismissViewController(false);
    step();
}

// The stages of a dealer's sale, each reached through the ones before it.
enum class SaleStage { Reader, Products, Basket, Eraser };

// A fresh sale ("barcodeVC" from the menu) opened up to stage against the demo's replies:
// the farmer's code read, demo product A added, the basket opened, its remove label tapped.
// False, with the reason in why, when a screen on the way did not come.
inline bool reachSale(SaleStage stage, std::string& why) {
    namespace codes = devserver::demo_codes;
    closeEverythingPresented();
    auto window = ui::Application::shared().keyWindow();
    if (!window || !shell::showAsContent(*window->rootViewController(), "barcodeVC"))
        return why = "no container to show the sale entry in", false;
    step();
    auto reader = shown<qr::QRScanViewController>();
    if (!reader)
        return why = "the entry did not open the reader", false;
    if (stage == SaleStage::Reader)
        return true;
    if (!showCode(*reader, codes::kFarmerQr))
        return why = "the reader's camera did not run", false;
    step();
    if (!tapTopAlert("Ürün Okutun"))
        return why = "the transaction did not open: " + topAlertText(), false;
    step();
    auto scanner = shown<qr::BarcodeScanProductViewController>();
    if (!scanner)
        return why = "no product scanner", false;
    if (stage == SaleStage::Products)
        return true;
    if (!showCode(*scanner, codes::kProductA, media::CodeType::EAN13))
        return why = "the product scanner's camera did not run", false;
    step();
    scanner->continueButton->tap();
    step();
    auto basket = shown<qr::ProductListViewController>();
    if (!basket)
        return why = "no basket", false;
    if (stage == SaleStage::Basket)
        return true;
    auto buttons = std::dynamic_pointer_cast<qr::ButtonTableViewCell>(
        basket->tableView->cellForRow({0, basket->tableView->numberOfRows(0) - 1}));
    if (!buttons)
        return why = "no button row", false;
    buttons->eraseLabel->tap();
    step();
    return shown<qr::ProductsListEraseViewController>() ? true : (why = "no eraser", false);
}

}  // namespace vlm::testing::qr_driver
