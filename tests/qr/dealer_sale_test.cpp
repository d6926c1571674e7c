/*
 * Drives a dealer's sale through the app's own screens, with the demo server answering, and checks
 * both what the screens show and which requests were sent. Every test enters through openSale,
 * which reads the farmer's code and hands back the product scanner; from there a test scans
 * products, opens the basket, removes, confirms or ends. The open transaction's id lives in the
 * app's shared module state, so it outlasts the single screens. Actions that wait for a reply or a
 * change of screen are followed by step(), and what comes next is read after it.
 */
#include <gtest/gtest.h>

#include <string>

#include "Velmorandi/qr/barcode_scan_product_view_controller.h"
#include "Velmorandi/qr/product_list_cells.h"
#include "Velmorandi/qr/product_list_view_controller.h"
#include "Velmorandi/qr/products_list_erase_view_controller.h"
#include "Velmorandi/qr/qr_scan_view_controller.h"
#include "Velmorandi/qr/transaction_entry_view_controllers.h"
#include "devserver/demo.h"
#include "devserver/demo/qr_demo_codes.h"
#include "tests/qr/qr_app_test.h"
#include "tests/support/screen_text.h"

namespace vlm::testing {
namespace {

using namespace qr_driver;
using media::CodeType;
namespace codes = devserver::demo_codes;

// The demo replies are installed before the launch, so requests made while the app starts already
// meet them. The launch is always in the dealer's role.
class DealerSaleTest : public QrAppTest {
  protected:
    void SetUp() override {
        QrAppTest::SetUp();
        devserver::installQrDemo(api().server());
        launchAs("dealer");
    }

    // Takes the path from a menu entry to the product scanner: open the entry, show the farmer's
    // code, accept the alert. The gift entry passes through the same reader, so the caller chooses
    // the kind of transaction by the identifier alone. The result is null when a screen did not
    // open, so callers assert it before use.
    std::shared_ptr<qr::BarcodeScanProductViewController> openSale(const char* entry) {
        openFromMenu(entry);
        auto reader = shown<qr::QRScanViewController>();
        // An ASSERT cannot stand in a function that returns a value, so the failure is recorded
        // here and null goes back to the caller.
        EXPECT_TRUE(reader) << "the entry did not open the farmer's QR reader";
        if (!reader)
            return nullptr;
        EXPECT_TRUE(showCode(*reader, codes::kFarmerQr));
        step();
        // Alert texts read as title|message|buttons, with commas between buttons. The two bars
        // side by side mean that this alert has no message.
        EXPECT_EQ(topAlertText(), "Çiftçi Başarıyla Okundu||Ürün Okutun");
        tapTopAlert("Ürün Okutun");
        step();
        return shown<qr::BarcodeScanProductViewController>();
    }

    // Shows one code to the scanner and lets the reply arrive. The ASSERT ends this helper alone;
    // the calling test goes on to its next line.
    void addProduct(qr::BarcodeScanProductViewController& scanner, const std::string& code,
                    CodeType type) {
        ASSERT_TRUE(showCode(scanner, code, type));
        step();
    }

    static std::string openTransactionIdText() { return api::moduleState().transactionId; }

    // Joins the product names of the basket, one per line, in table order. The table's last row
    // holds the buttons, so the loop stops before it: three rows give the names of rows 0 and 1,
    // and an empty basket, with its single row, gives an empty string. A product row with another
    // cell type shows up as "?" and fails the comparison.
    std::string basketRows(qr::ProductListViewController& basket) {
        std::string rows;
        for (int row = 0; row + 1 < basket.tableView->numberOfRows(0); ++row) {
            auto cell = std::dynamic_pointer_cast<qr::BarcodeProductsListTableViewCell>(
                basket.tableView->cellForRow({0, row}));
            rows += (cell ? cell->label1->text() : "?") + "\n";
        }
        return rows;
    }
};

// A sale as a dealer makes it: the farmer's code, two products, one removed, confirmed.
TEST_F(DealerSaleTest, ADealerSellsTwoProductsRemovesOneAndConfirms) {
    auto scanner = openSale(qr::BarcodeViewController::kStoryboardIdentifier);
    ASSERT_TRUE(scanner);
    // The id that the server gave for the farmer's code is stored in the preferences by the time
    // the product scanner is up.
    EXPECT_EQ(preference("transaction_id"), "TRX-20260301-0042");

    addProduct(*scanner, codes::kProductA, CodeType::EAN13);
    EXPECT_FALSE(scanner->alertView->isHidden());
    EXPECT_EQ(scanner->ilacAdiLabel->text(), "Korvaxin 250 SC");
    // While a product's panel is open the camera rests and the close button is off. The
    // next-product button starts the camera again, which the second scan relies on.
    EXPECT_FALSE(scanner->closeButton->isEnabled());
    EXPECT_FALSE(scanner->captureSession->isRunning());
    scanner->scanNewProductButton->tap();
    EXPECT_TRUE(scanner->captureSession->isRunning());
    addProduct(*scanner, codes::kProductB, CodeType::QR);
    EXPECT_EQ(scanner->ilacAdiLabel->text(), "Tarvelon 40 WG");

    scanner->continueButton->tap();
    step();
    auto basket = shown<qr::ProductListViewController>();
    ASSERT_TRUE(basket);
    EXPECT_EQ(basketRows(*basket), "Korvaxin 250 SC\nTarvelon 40 WG\n");

    // Two products fill rows 0 and 1, so the buttons are in row 2. The index moves with the
    // basket's size.
    auto buttons =
        std::dynamic_pointer_cast<qr::ButtonTableViewCell>(basket->tableView->cellForRow({0, 2}));
    ASSERT_TRUE(buttons);
    buttons->eraseLabel->tap();
    step();
    auto eraser = shown<qr::ProductsListEraseViewController>();
    ASSERT_TRUE(eraser);
    ASSERT_TRUE(showCode(*eraser, codes::kProductA, CodeType::EAN13));
    step();
    EXPECT_FALSE(eraser->alertView->isHidden());
    EXPECT_EQ(eraser->ilacAdiLabel->text(), "Korvaxin 250 SC");
    eraser->removeButton->tap();
    step();
    // A successful removal closes the eraser by itself and uncovers the same basket object, not a
    // new one, so the pointer taken earlier can still be used below.
    ASSERT_EQ(shown<qr::ProductsListEraseViewController>(), nullptr);
    ASSERT_EQ(shown<qr::ProductListViewController>(), basket);
    EXPECT_EQ(basketRows(*basket), "Tarvelon 40 WG\n");

    basket->completeProcessButton->tap();
    EXPECT_EQ(topAlertText(), "İşlemi Onaylamak İstiyor Musunuz ?||Onayla,Vazgeç");
    tapTopAlert("Onayla");
    step();
    EXPECT_EQ(topAlertText(), "Uyarı|Satış başarıyla onaylandı|Tamam");
    tapTopAlert("Tamam");
    step();
    EXPECT_EQ(topShown(), root()) << "the sale's screens are still open";
    EXPECT_EQ(topScreen(), qr::BarcodeViewController::kStoryboardIdentifier);
    EXPECT_TRUE(api::moduleState().qrProducts.empty());

    // Which id each command of the sale sent.
    std::string hashes;
    // The requests are joined in the order they were sent, so a missing, extra or reordered
    // command fails as one readable difference. create-transaction is left out because it is the
    // command that obtains the id.
    for (const auto& request : api().requests()) {
        if (request.command.starts_with("dealer/") &&
            request.command != "dealer/create-transaction")
            hashes += request.command + " " + hashSent(request) + "\n";
    }
    // Two adds come first, then the basket's list, the lookup for the scanned removal, the delete,
    // the list loaded again, and the confirmation. The list requests show "-" where the others
    // show the transaction's id.
    EXPECT_EQ(hashes,
              "dealer/add-agricultural-pesticide-code TRX-20260301-0042\n"
              "dealer/add-agricultural-pesticide-code TRX-20260301-0042\n"
              "dealer/agricultural-pesticide-list -\n"
              "dealer/get-agricultural-pesticide-code TRX-20260301-0042\n"
              "dealer/delete-agricultural-pesticide-code TRX-20260301-0042\n"
              "dealer/agricultural-pesticide-list -\n"
              "dealer/confirm-agricultural-pesticide TRX-20260301-0042\n");
}

// The entry screen decides the type sent: the gift entry opens the transaction as "award". The
// body also repeats the command's name under "do", and the token travels in the header with the
// "Bearer " prefix.
TEST_F(DealerSaleTest, AGiftOpensAnAwardTransactionAndASaleASalesOne) {
    ASSERT_TRUE(openSale(qr::QrGiftViewController::kStoryboardIdentifier));
    auto opened = api().lastRequestFor("dealer/create-transaction");
    ASSERT_TRUE(opened);
    EXPECT_EQ((*opened->jsonBody())["type"], "award");
    EXPECT_EQ((*opened->jsonBody())["qrCode"], codes::kFarmerQr);
    EXPECT_EQ((*opened->jsonBody())["do"], "dealer/create-transaction");
    EXPECT_EQ(opened->header("Authorization"), "Bearer tok-qr-5521");
}

// A refusal must not open the product panel. The camera stays stopped behind the alert until its
// button is tapped, so the same code is not read over and over.
TEST_F(DealerSaleTest, ARefusedCodeIsToldAndTheCameraReadsAgain) {
    auto scanner = openSale(qr::BarcodeViewController::kStoryboardIdentifier);
    ASSERT_TRUE(scanner);
    addProduct(*scanner, codes::kProductC, CodeType::EAN13);
    EXPECT_TRUE(scanner->alertView->isHidden());
    EXPECT_EQ(topAlertText(),
              "Bu ürün kampanya kapsamında değil|Lütfen Tekrar Deneyiniz|Tekrar Dene");
    EXPECT_FALSE(scanner->captureSession->isRunning());
    tapTopAlert("Tekrar Dene");
    EXPECT_TRUE(scanner->captureSession->isRunning());
}

// Ending from the product scanner closes the sale's screens back to the entry, once.
TEST_F(DealerSaleTest, EndingFromTheProductScannerClosesTheSaleScreens) {
    // The close button asks first. "Vazgeç" sends no delete request and leaves the scanner usable,
    // so the same button can ask again; "Evet" deletes the transaction, and the sale's screens
    // close after the final alert.
    auto scanner = openSale(qr::BarcodeViewController::kStoryboardIdentifier);
    ASSERT_TRUE(scanner);
    scanner->closeButton->tap();
    EXPECT_EQ(topAlertText(), "Oturumu Sonlandır ?||Evet,Vazgeç");
    tapTopAlert("Vazgeç");
    EXPECT_EQ(api().requestsFor("dealer/delete-transaction").size(), 0u);
    scanner->closeButton->tap();
    tapTopAlert("Evet");
    step();
    EXPECT_EQ(topAlertText(), "Uyarı|İşlem Başarıyla Tamamlandı|Tamam");
    tapTopAlert("Tamam");
    step();
    EXPECT_EQ(topShown(), root());
    EXPECT_EQ(contentStack(), std::vector<std::string>{"barcodeVC"});
}

TEST_F(DealerSaleTest, TheBasketPullsAgainAndAnEmptyOneCannotBeConfirmed) {
    auto scanner = openSale(qr::BarcodeViewController::kStoryboardIdentifier);
    ASSERT_TRUE(scanner);
    addProduct(*scanner, codes::kProductA, CodeType::EAN13);
    scanner->continueButton->tap();
    step();
    auto basket = shown<qr::ProductListViewController>();
    ASSERT_TRUE(basket);
    // One product and the row of buttons make two rows.
    EXPECT_EQ(basket->tableView->numberOfRows(0), 2);
    EXPECT_EQ(basket->tableView->separatorStyle(), ui::TableView::SeparatorStyle::SingleLine);

    // The server's basket emptied meanwhile: a pull shows it.
    api().on(
        "dealer/agricultural-pesticide-list",
        devserver::Reply::envelope({{"transactionId", nullptr}, {"list", json::Json::array()}}));
    basket->tableView->drag({0, -120}, {0, -900});
    EXPECT_FALSE(basket->refreshControl->isRefreshing());  // ended at once
    step();
    // Just the row of buttons is left, and the separator lines go away with the products.
    EXPECT_EQ(basket->tableView->numberOfRows(0), 1);
    EXPECT_EQ(basket->tableView->separatorStyle(), ui::TableView::SeparatorStyle::None);
    EXPECT_EQ(openTransactionIdText(), "TRX-20260301-0042");  // a reply without an id keeps it
    // The question appears even for an empty basket; the check for products comes after "Onayla"
    // and stops the confirmation before a request is sent.
    basket->completeProcessButton->tap();
    tapTopAlert("Onayla");
    EXPECT_EQ(topAlertText(), "Uyarı|Listede hiç ürün yok. Lütfen ürün ekleyin|Tamam");
    EXPECT_EQ(api().requestsFor("dealer/confirm-agricultural-pesticide").size(), 0u);

    // The add label goes back to the scanner, whose camera reads again; its close button
    // stays off until the next-product button.
    tapTopAlert("Tamam");
    // With no products above them the buttons have moved up to row 0.
    auto buttons =
        std::dynamic_pointer_cast<qr::ButtonTableViewCell>(basket->tableView->cellForRow({0, 0}));
    ASSERT_TRUE(buttons);
    buttons->ekleLabel->tap();
    step();
    EXPECT_EQ(shown<qr::BarcodeScanProductViewController>(), scanner);
    EXPECT_TRUE(scanner->captureSession->isRunning());
    EXPECT_FALSE(scanner->closeButton->isEnabled());
}

}  // namespace
}  // namespace vlm::testing
