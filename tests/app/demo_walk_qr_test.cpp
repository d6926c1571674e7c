/*
 * Plays a dealer's QR sale and then a farmer's scans in one run, with picture files standing in
 * for camera frames. The dealer scans the farmer's code, then products into a basket, removes one
 * by scanning it again and confirms the sale; after a logout the farmer scans a product, shows an
 * own code and opens the loyalty page. chooseMenu and choosePicture do the navigation and scanning
 * and wait for the outcome, so the next check sees a settled screen.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "Velmorandi/api/module_state.h"
#include "Velmorandi/catalogue/catalogue_state.h"
#include "Velmorandi/qr/barcode_scan_product_view_controller.h"
#include "Velmorandi/qr/my_qr_code_view_controller.h"
#include "Velmorandi/qr/product_list_cells.h"
#include "Velmorandi/qr/product_list_view_controller.h"
#include "Velmorandi/qr/products_list_erase_view_controller.h"
#include "Velmorandi/qr/qr_scan_view_controller.h"
#include "Velmorandi/qr/scan_view_controller.h"
#include "Velmorandi/qr/web_view_view_controller.h"
#include "Velmorandi/shell/left_menu_view_controller.h"
#include "Velmorandi/shell/login_view_controller.h"
#include "Velmorandi/shell/root_view_controller.h"
#include "app/app_start.h"
#include "platform/media/camera_probe.h"
#include "platform/media/code_reader.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"
#include "tests/qr/qr_driver.h"
#include "tests/support/demo_walk.h"
#include "tests/support/screen_text.h"

namespace vlm::testing {
namespace {

using namespace std::chrono_literals;
using namespace qr_driver;

// Climbs from the test fixtures to the demo server's own data, so the scanned codes are the ones
// the demo API knows.
std::string codePicture(const std::string& file) {
    return std::string(VLM_TEST_FIXTURES) + "/../../devserver/demo/data/codes/" + file;
}

// A QR sale and a farmer's scan in the demo as `make run` serves it, with the pictures of the
// demo's codes chosen as the camera's frames.
class DemoWalkQrTest : public DemoWalk {
  protected:
    void SetUp() override {
        // Reporting no camera makes the scanners offer the button for choosing a picture. It is
        // set before the app starts and reset after teardown, because it applies to the whole
        // process.
        media::setCameraAccessForTesting(media::CameraAccess::NoCamera);
        DemoWalk::SetUp();
    }
    void TearDown() override {
        DemoWalk::TearDown();
        media::setCameraAccessForTesting(std::nullopt);
    }

    // Gives null when there is no content navigation, which the casts in the test turn into a
    // failed assertion instead of a crash.
    std::shared_ptr<ui::ViewController> contentTop() const {
        auto navigation = content();
        return navigation ? navigation->topViewController() : nullptr;
    }

    // Hides the base version to close whatever is presented after signing in, so the menu can be
    // used straight away.
    void signIn(const std::string& number) {
        DemoWalk::signIn(number);
        closeEverythingPresented();
    }

    void chooseMenu(const std::string& title) {
        auto menu = std::dynamic_pointer_cast<shell::LeftMenuViewController>(
            root()->leftMenuViewController());
        ASSERT_TRUE(menu);
        // The added line break ends the last row like the others; without it the loop would stop
        // before looking at that row.
        const std::string rows = rowsAsText(*menu->tableView) + "\n";
        int row = 0;
        // Walks the text line by line, with at on the start of a row and next on its end. The
        // title may stand anywhere in the row, and the first row containing it is selected.
        for (std::size_t at = 0, next = rows.find('\n'); next != std::string::npos;
             at = next + 1, next = rows.find('\n', at), ++row) {
            if (rows.substr(at, next - at).find(title) == std::string::npos)
                continue;
            menu->tableView->selectRow({0, row});
            settle();
            wait();
            return;
        }
        FAIL() << "no menu row " << title << " in\n" << rows;
    }

    // The person chooses a picture in the scanner's window.
    void choosePicture(qr::CodeScannerViewController& scanner, const std::string& file) {
        ASSERT_TRUE(scanner.previewLayer && scanner.previewLayer->choosePictureButton());
        // Read before the picture is injected, since decoding finishes later: if the count was 2,
        // the wait ends at 3. Reading it afterwards could miss a fast decode and wait in vain.
        const auto decoded = scanner.captureSession->decodedFrameCount();
        ASSERT_TRUE(scanner.captureSession->injectPicture(codePicture(file)));
        ASSERT_TRUE(
            runUntil([&] { return scanner.captureSession->decodedFrameCount() > decoded; }));
        settle();
        wait();
    }
};

TEST_F(DemoWalkQrTest, ADealerSellsAndAFarmerScansWithTheDemoPictures) {
    signIn("05550000002");
    chooseMenu("QR İle Satış Yap");
    auto reader = shown<qr::QRScanViewController>();
    ASSERT_TRUE(reader);
    // A sale starts with the farmer's code; product scanning opens only from the alert that
    // follows it.
    choosePicture(*reader, "ciftci-qr.png");
    ASSERT_TRUE(tapTopAlert("Ürün Okutun")) << topAlertText();
    wait();
    auto scanner = shown<qr::BarcodeScanProductViewController>();
    ASSERT_TRUE(scanner);
    choosePicture(*scanner, "urun-korvaxin-ean13.png");
    EXPECT_EQ(scanner->ilacAdiLabel->text(), "Korvaxin 250 SC");
    // Readies the scanner for another product after an accepted one. After the rejected product
    // below, the alert's retry button does this instead.
    scanner->scanNewProductButton->tap();
    choosePicture(*scanner, "urun-silvenor-ean13.png");
    EXPECT_EQ(topAlertText(),
              "Bu ürün kampanya kapsamında değil|Lütfen Tekrar Deneyiniz|Tekrar Dene");
    tapTopAlert("Tekrar Dene");
    choosePicture(*scanner, "urun-tarvelon-qr.png");
    scanner->continueButton->tap();
    wait();
    auto basket = shown<qr::ProductListViewController>();
    ASSERT_TRUE(basket);
    // Three rows are the two accepted products and the row of buttons at index 2; the product
    // outside the campaign was not added.
    EXPECT_EQ(basket->tableView->numberOfRows(0), 3);
    std::dynamic_pointer_cast<qr::ButtonTableViewCell>(basket->tableView->cellForRow({0, 2}))
        ->eraseLabel->tap();
    wait();
    auto eraser = shown<qr::ProductsListEraseViewController>();
    ASSERT_TRUE(eraser);
    choosePicture(*eraser, "urun-korvaxin-ean13.png");
    eraser->removeButton->tap();
    wait();
    // Removing a product returns to the same basket object, not a new one, now with 2 rows: one
    // product and the buttons.
    ASSERT_EQ(shown<qr::ProductListViewController>(), basket);
    EXPECT_EQ(basket->tableView->numberOfRows(0), 2);
    basket->completeProcessButton->tap();
    tapTopAlert("Onayla");
    wait();
    EXPECT_EQ(topAlertText(), "Uyarı|Satış başarıyla onaylandı|Tamam");
    tapTopAlert("Tamam");
    wait();
    // Acknowledging the sale must close the whole chain of presented screens down to the root.
    EXPECT_EQ(topShown(), root());

    auto menu =
        std::dynamic_pointer_cast<shell::LeftMenuViewController>(root()->leftMenuViewController());
    // The dealer has to be signed out before the farmer signs in, as both use the same running
    // app.
    menu->logout();
    settle();
    wait();
    closeEverythingPresented();
    signIn("05550000001");
    chooseMenu("Ürün Tarat");
    auto farmerScan = std::dynamic_pointer_cast<qr::ScanViewController>(contentTop());
    ASSERT_TRUE(farmerScan);
    choosePicture(*farmerScan, "urun-korvaxin-ean13.png");
    EXPECT_FALSE(farmerScan->alertView->isHidden());
    EXPECT_EQ(farmerScan->purchasePtLabel->attributedText()->string(),
              "Kampanya: 150 Puan kazandınız");

    chooseMenu("QR Kodum");
    auto own = std::dynamic_pointer_cast<qr::MyQrCodeViewController>(contentTop());
    ASSERT_TRUE(own);
    ASSERT_FALSE(own->qrImage->image().isEmpty());
    // Reads the displayed image back with the code reader, so the check covers what a scanner
    // would see and not just that a picture exists.
    EXPECT_EQ(media::readCodes(own->qrImage->image()).at(0).stringValue, "VLM-CIFTCI-2026-000123");

    chooseMenu("Verimtar Kulübü");
    auto loyalty = std::dynamic_pointer_cast<qr::WebViewViewController>(contentTop());
    ASSERT_TRUE(loyalty);
    // Both conditions are needed: a web view that has not started yet is not loading either, but
    // its address is still empty.
    EXPECT_TRUE(runUntil(
        [&] { return !loyalty->webview->isLoading() && !loyalty->webview->url().empty(); }, 60s));
    EXPECT_NE(loyalty->webview->url().find("/Login/INdex?token=kulup-7f3a9c"), std::string::npos);
}

}  // namespace
}  // namespace vlm::testing
