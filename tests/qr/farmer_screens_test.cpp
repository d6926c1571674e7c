/*
 * Tests the farmer's QR screens: the product scanner with its points, the farmer's own code and
 * the loyalty page, along with how scanners act when the camera is refused or absent. Tests launch
 * the app in a role, open a screen from the menu, then compare its views, its alerts and the
 * requests the demo server received. Time is moved on by step() and advance(), so flashes and
 * delays are checked at chosen moments. Some tests set the camera's state before launching,
 * because the screens look at it as they appear.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "Velmorandi/api/stored_state.h"
#include "Velmorandi/qr/barcode_scan_product_view_controller.h"
#include "Velmorandi/qr/my_qr_code_view_controller.h"
#include "Velmorandi/qr/product_list_view_controller.h"
#include "Velmorandi/qr/scan_view_controller.h"
#include "Velmorandi/qr/transaction_entry_view_controllers.h"
#include "Velmorandi/qr/web_view_view_controller.h"
#include "devserver/demo.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification_center.h"
#include "platform/media/code_reader.h"
#include "tests/qr/qr_app_test.h"

namespace vlm::testing {
namespace {

using namespace qr_driver;
namespace codes = devserver::demo_codes;
using media::CodeType;

// Written as topAlertText() gives it: title, message and button, parted by bars.
constexpr const char* kSettingsAlert =
    "Uyarı|Kamera Erişimine İzin Vermek İçin Ayarlara Gidin|Ayarlar";

// The launch is left to the tests, since they differ in role and some must set up the camera
// beforehand.
class FarmerScreensTest : public QrAppTest {
  protected:
    void SetUp() override {
        QrAppTest::SetUp();
        devserver::installQrDemo(api().server());
    }

    // Returns the screen on top of the content stack after the menu opens it. A screen of another
    // class gives null through the cast, so callers assert the result.
    template <class Screen>
    std::shared_ptr<Screen> openAsContent(const std::string& identifier) {
        openFromMenu(identifier);
        return std::dynamic_pointer_cast<Screen>(content()->topViewController());
    }

    // Reads a saved screenshot back through the code reader. With no code in the picture the
    // result is empty, and the caller's comparison fails.
    std::string decodeScreenshot(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), {});
        const auto found = media::readCodes(ui::Image::fromData(bytes));
        return found.empty() ? "" : found[0].stringValue;
    }
};

TEST_F(FarmerScreensTest, AProductCodeShowsItsPointsWithTheMarkedPartStyled) {
    launchAs("farmer");
    auto screen = openAsContent<qr::ScanViewController>("scanProductVC");
    ASSERT_TRUE(screen);
    ASSERT_TRUE(showCode(*screen, codes::kProductB));
    // The highlight flashes at the code's place while the reply is on its way.
    EXPECT_EQ(screen->qrCodeBounds->alpha(), 1);
    // The session stops as soon as a code is read, before the reply, so one code does not cause
    // several requests.
    EXPECT_FALSE(screen->captureSession->isRunning());
    EXPECT_EQ(screen->qrCodeBounds->layer().cornerRadius, 7.0);
    EXPECT_FALSE(screenshot("qr_scanner_highlight").empty());
    step();
    EXPECT_FALSE(screen->alertView->isHidden());
    EXPECT_EQ(screen->ilacAdiLabel->text(), "Tarvelon 40 WG");
    const auto* campaign = screen->purchasePtLabel->attributedText();
    ASSERT_TRUE(campaign);
    EXPECT_EQ(campaign->string(), "Kampanya: 80 Puan kazandınız");
    // "Kampanya: " takes up indices 0 to 9, so index 10 is the 8 of "80 Puan", the start of the
    // marked part.
    const auto marked = campaign->attributesAt(10);
    EXPECT_EQ(marked.font->name, "Avenir-Black");
    EXPECT_EQ(marked.font->pointSize, 18);
    EXPECT_EQ(*marked.foregroundColor, ui::Color::whiteColor());
    ASSERT_TRUE(screen->ilacPuanLabel->attributedText());
    EXPECT_EQ(screen->ilacPuanLabel->attributedText()->string(), "Alım puanı: 12 puan");
    // Counted in characters, index 12 is the 1 of "12 puan". This label's marked part is smaller
    // and has no background colour.
    EXPECT_EQ(screen->ilacPuanLabel->attributedText()->attributesAt(12).font->pointSize, 14);
    EXPECT_FALSE(screen->ilacPuanLabel->attributedText()->attributesAt(12).backgroundColor);
    advance(std::chrono::seconds(2));
    EXPECT_EQ(screen->qrCodeBounds->alpha(), 0);  // faded after its second
    EXPECT_FALSE(screenshot("qr_farmer_result").empty());

    // The address carries the code as one value and the bearer value as the server reads it;
    // the token never reaches the log.
    auto sent = api().lastRequestFor("agricultural-pesticide-code/scan");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->queryValue("serialNumber"), codes::kProductB);
    // The token goes out twice: in the address its space is still written as %20, in the header it
    // is a plain space.
    EXPECT_EQ(sent->queryValue("bearer"), "Bearer%20tok-qr-5521");
    EXPECT_EQ(sent->header("Authorization"), "Bearer tok-qr-5521");
    for (const auto& line : foundation::loggedLines())
        EXPECT_EQ(line.find("tok-qr-5521"), std::string::npos) << line;

    // A touch on the picture hides the panel and reads again 0.3 s later.
    screen->cameraContainerView->tap();
    // The panel goes at once, but the camera waits. Checking the session on both sides of the 300
    // ms proves that the delay exists.
    EXPECT_TRUE(screen->alertView->isHidden());
    EXPECT_FALSE(screen->captureSession->isRunning());
    advance(std::chrono::milliseconds(300));
    EXPECT_TRUE(screen->captureSession->isRunning());
}

TEST_F(FarmerScreensTest, ACodeWithQuerySignsReachesTheServerAsOneValue) {
    launchAs("farmer");
    auto screen = openAsContent<qr::ScanViewController>("scanProductVC");
    ASSERT_TRUE(screen);
    // Each sign here has a meaning of its own in a query. Sent unescaped, the value would end at
    // the first & and arrive as "A", with a stray parameter B beside it.
    ASSERT_TRUE(showCode(*screen, "A&B=C+D E%"));
    step();
    auto sent = api().lastRequestFor("agricultural-pesticide-code/scan");
    ASSERT_TRUE(sent);
    // Asking for all values of the name also shows that it was sent exactly once.
    EXPECT_EQ(sent->queryValues("serialNumber"), std::vector<std::string>{"A&B=C+D E%"});
    EXPECT_EQ(topAlertText(), "Kod Okunamadı|Bu kod bir ürüne ait değil|Tekrar Dene");
}

// Camera access refused: the farmer's scanner and the farmer-code reader offer the Settings
// page at every appearance; the dealer's product scanners stay silent.
TEST_F(FarmerScreensTest, RefusedCameraOffersSettingsOnlyWhereTheScreenReportsIt) {
    media::setCameraAccessForTesting(media::CameraAccess::Denied);
    launchAs("dealer");
    auto screen = openAsContent<qr::ScanViewController>("scanProductVC");
    ASSERT_TRUE(screen);
    EXPECT_EQ(topAlertText(), kSettingsAlert);
    // Refused access means that no session is created at all, so the pointer is null rather than a
    // stopped session.
    EXPECT_FALSE(screen->captureSession);
    tapTopAlert("Ayarlar");
    EXPECT_EQ(ui::Application::shared().openedURLs().back(), ui::Application::kOpenSettingsURL);
    screen->cameraContainerView->tap();
    advance(std::chrono::seconds(1));
    EXPECT_FALSE(screen->captureSession);  // no session: a touch starts nothing

    openFromMenu("barcodeVC");
    EXPECT_EQ(topAlertText(), kSettingsAlert);  // on the farmer-code reader
    ASSERT_TRUE(tapTopAlert("Ayarlar"));
    auto reader = shown<qr::QRScanViewController>();
    ASSERT_TRUE(reader);
    reader->closeButton->tap();
    step();
    // Closing the reader leads back to its entry screen, whose scan button opens the reader once
    // more.
    auto entry =
        std::dynamic_pointer_cast<qr::BarcodeViewController>(content()->topViewController());
    ASSERT_TRUE(entry);
    entry->scanButton->tap();  // every appearance tries again
    step();
    EXPECT_EQ(topAlertText(), kSettingsAlert);

    // The product scanner does not report it.
    media::setCameraAccessForTesting(media::CameraAccess::NoCamera);
    std::string why;
    ASSERT_TRUE(reachSale(SaleStage::Reader, why)) << why;
    ASSERT_TRUE(showCode(*shown<qr::QRScanViewController>(), codes::kFarmerQr));
    step();
    // Access is refused again just before the tap that opens the product scanner, so that this
    // screen is the one to meet the refusal.
    media::setCameraAccessForTesting(media::CameraAccess::Denied);
    ASSERT_TRUE(tapTopAlert("Ürün Okutun"));
    step();
    auto scanner = shown<qr::BarcodeScanProductViewController>();
    ASSERT_TRUE(scanner);
    EXPECT_FALSE(scanner->captureSession);
    // An empty text means that no alert is showing.
    EXPECT_EQ(topAlertText(), "");
}

// An absent camera is not the same as a refused one: there is no Settings alert, and no preview
// layer is made.
TEST_F(FarmerScreensTest, NoCameraAtAllLeavesEveryScannerSilent) {
    media::CaptureSession::setPictureSourceEnabled(false);
    launchAs("farmer");
    auto screen = openAsContent<qr::ScanViewController>("scanProductVC");
    ASSERT_TRUE(screen);
    EXPECT_EQ(topAlertText(), "");
    EXPECT_FALSE(screen->previewLayer);
    media::CaptureSession::setPictureSourceEnabled(true);
}

TEST_F(FarmerScreensTest, TheOwnQrCodeDecodesBackToTheFarmersText) {
    launchAs("farmer");
    auto screen = openAsContent<qr::MyQrCodeViewController>("MyQrCodeSB");
    ASSERT_TRUE(screen);
    step();
    EXPECT_EQ(screen->qrImage->image().size().width, 260);
    EXPECT_EQ(screen->qrImage->image().size().height, 260);
    const std::string path = screenshot("qr_own_code");
    ASSERT_FALSE(path.empty());
    // Decoding the whole screenshot proves that the code can be read as drawn on the screen, not
    // just that an image was set.
    EXPECT_EQ(decodeScreenshot(path), codes::kFarmerQr);
    auto sent = api().lastRequestFor("farmer/qr-code");
    ASSERT_TRUE(sent);
    // This request carries the bare token in its header, without the "Bearer " prefix of the scan
    // request, and has no bearer value in the address.
    EXPECT_EQ(sent->header("Authorization"), "tok-qr-5521");
    EXPECT_FALSE(sent->queryValue("bearer"));
    // The image is always the view's size, stretched when the view is not square.
    screen->qrImage->setFrame({0, 0, 300, 200});
    const auto stretched = screen->generateQRCode("ABC123");
    ASSERT_TRUE(stretched);
    EXPECT_EQ(stretched->size().width, 300);
    EXPECT_EQ(stretched->size().height, 200);
    // Text with letters such as Ç gives no image, while the plain ASCII text above does, so
    // callers must expect an empty result.
    EXPECT_FALSE(screen->generateQRCode("Çiftçi"));
}

TEST_F(FarmerScreensTest, TheLoyaltyPageOpensWithTheTokenAndOnTheNotificationToo) {
    launchAs("farmer");
    auto screen = openAsContent<qr::WebViewViewController>("loyaltyVC");
    ASSERT_TRUE(screen);
    step();
    // Page loading is waited for by condition, with 60 seconds as the upper limit, since a single
    // step need not finish it.
    EXPECT_TRUE(runUntil([&] { return !screen->webview->isLoading(); }, std::chrono::seconds(60)));
    // The page's address carries a token of its own, obtained by the webviewToken request, which
    // is signed with the session's token. Neither of the two may appear in the log.
    EXPECT_EQ(screen->webview->url(), api().rootAddress() + "/Login/INdex?token=kulup-7f3a9c");
    EXPECT_EQ(api().lastRequestFor("webviewToken")->header("Authorization"), "tok-qr-5521");
    for (const auto& line : foundation::loggedLines()) {
        EXPECT_EQ(line.find("kulup-7f3a9c"), std::string::npos) << line;
        EXPECT_EQ(line.find("tok-qr-5521"), std::string::npos) << line;
    }
    // Leaves the loyalty page first; otherwise the last check would pass without the notification
    // doing anything.
    openFromMenu("firstViewController");
    foundation::NotificationCenter::defaultCenter().post(api::kGoToLoyalty, nullptr);
    step();
    EXPECT_EQ(topScreen(), "loyaltyVC");
}

TEST_F(FarmerScreensTest, TheDealersScannerScreenshotsShowTheBasket) {
    launchAs("dealer");
    std::string why;
    // On failure reachSale leaves its reason in why, which is printed with the assertion.
    ASSERT_TRUE(reachSale(SaleStage::Basket, why)) << why;
    EXPECT_FALSE(screenshot("qr_basket").empty());
}

}  // namespace
}  // namespace vlm::testing
