/*
 * Runs ten commands against eight kinds of reply in the launched app, one test for each pair. A
 * row of tables() says how to reach the sending screen, how to trigger the command, and how to
 * reduce the screen to one line of text. The test launches as the row's user, prepares on demo
 * replies, then replaces the reply of the tested command, sends it and compares the line. Expected
 * lines are picked by the numeric value of Kind, so that enum, kKindNames and each expected array
 * must keep the same order.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "Velmorandi/qr/my_qr_code_view_controller.h"
#include "Velmorandi/qr/scan_view_controller.h"
#include "Velmorandi/qr/web_view_view_controller.h"
#include "devserver/demo.h"
#include "tests/qr/qr_app_test.h"

// Every command of the QR screens against every kind of reply, and what the user then sees.
namespace vlm::testing {
namespace {

using namespace qr_driver;
namespace codes = devserver::demo_codes;
using media::CodeType;

// The values serve as indexes. A new kind needs a name, a case in replyOf, a larger array size in
// both places and one more expected line in each row.
enum Kind { NoBody, NotJson, Failed, Refused, RefusedWithoutText, Succeeded, OtherType, NoType };
// These become the tail of the test names; Refused and RefusedWithoutText appear there as Warning
// and WarningWithoutText.
constexpr std::array<const char*, 8> kKindNames = {
    "NoBody",  "NotJson",   "Failed", "Warning", "WarningWithoutText",
    "Success", "OtherType", "NoType"};

// The row's data goes into the success reply and also into OtherType and NoType, so a screen that
// acted on the data without asking for the type would show up as a difference in the table.
devserver::Reply replyOf(Kind kind, const json::Json& data) {
    using devserver::Reply;
    switch (kind) {
        case NoBody:
            return Reply::html(200, "");
        case NotJson:
            return Reply::html(200, "<html>bakım</html>");
        // Carries the same text as Refused and differs only in the HTTP status. The rows thereby
        // show which screens pass on the server's text of a failed call: the reader does, the
        // product scanner does not.
        case Failed:
            return Reply::json(500, {{"message", {{"type", "warning"}, {"text", "Kod geçersiz"}}}});
        case Refused:
            return Reply::json(200, {{"message", {{"type", "warning"}, {"text", "Kod geçersiz"}}}});
        case RefusedWithoutText:
            return Reply::json(200, {{"message", {{"type", "warning"}}}, {"data", nullptr}});
        case Succeeded:
            return Reply::json(
                200, {{"message", {{"type", "success"}, {"text", "Tamamlandı"}}}, {"data", data}});
        case OtherType:
            return Reply::json(200, {{"message", {{"type", "info"}}}, {"data", data}});
        case NoType:
            return Reply::json(200, {{"data", data}});
    }
    // Reached only by a value outside the enum; the switch returns in each of its cases.
    return Reply::html(200, "");
}

struct CommandTable {
    const char* name;
    const char* command;
    const char* user;  // the user type that has the screen
    // The data member of the replies that carry one; null for commands whose success is told by
    // the type alone.
    json::Json success;
    // Brings the app to where the command goes out (demo replies on the way).
    std::function<void()> prepare;
    // Makes the screen send the command once.
    std::function<void()> send;
    // What the user sees afterwards, as one line.
    std::function<std::string(AppHarness&)> seen;
    // One line per Kind, in the order of the enum.
    std::array<std::string, 8> expected;
};

// A failed ASSERT leaves only the function it stands in, so the test body has to ask
// HasFatalFailure once prepare has returned.
void reach(SaleStage stage) {
    std::string why;
    ASSERT_TRUE(reachSale(stage, why)) << why;
}

// The alert comes first because an alert on top hides the screen from shown(), which then hands in
// a null pointer. "nothing" stands for a missing screen as well as for a hidden panel.
template <class Screen>
std::string panelOr(const std::shared_ptr<Screen>& screen) {
    if (!topAlertText().empty())
        return topAlertText();
    return screen && !screen->alertView->isHidden() ? "panel:" + screen->ilacAdiLabel->text()
                                                    : "nothing";
}

// Looks the basket up among the presented screens, since shown() would find only an alert lying
// over it. The last row holds the buttons, so a basket with one product reads "rows:2" and
// "rows:1" means no product is listed.
std::string basketSeen() {
    auto basket = presentedScreen<qr::ProductListViewController>();
    const std::string rows =
        basket ? "rows:" + std::to_string(basket->tableView->numberOfRows(0)) : "no basket";
    return topAlertText().empty() ? rows : topAlertText() + " " + rows;
}

// Declared ahead because the functions in tables() call it.
std::shared_ptr<ui::ViewController> contentTop(AppHarness& app);

// The name carries the registered mark so that the expected "Korvaxin 250 SC" also proves its
// removal on the panel.
const json::Json kProduct = {{"name", "Korvaxin<sup>&reg;</sup> 250 SC"}, {"image", ""}};
const std::string kUnknown = "Bilinmeyen bir hata oluştu";

// Builds the rows anew on each call. Tests refer to a row by its position, so the order must be
// the same each time.
std::vector<CommandTable> tables() {
    const std::string retry = "|Tekrar Dene";
    return {
        {"OpenTransaction",
         "dealer/create-transaction",
         "dealer",
         {{"TransactionId", "TRX-9"}},
         [] { reach(SaleStage::Reader); },
         [] { ASSERT_TRUE(showCode(*shown<qr::QRScanViewController>(), codes::kFarmerQr)); },
         [](AppHarness&) { return topAlertText(); },
         {"Uyarı|" + kUnknown + retry, "Uyarı|" + kUnknown + retry, "Uyarı|Kod geçersiz" + retry,
          "Uyarı|Kod geçersiz" + retry, "Uyarı|" + kUnknown + retry,
          "Çiftçi Başarıyla Okundu||Ürün Okutun", "Uyarı|" + kUnknown + retry,
          "Uyarı|" + kUnknown + retry}},
        {"AddCode",
         "dealer/add-agricultural-pesticide-code",
         "dealer",
         kProduct,
         [] { reach(SaleStage::Products); },
         [] {
             // A product is coded as EAN13, whereas the farmer's code above is a QR code, the
             // default of showCode.
             ASSERT_TRUE(showCode(*shown<qr::BarcodeScanProductViewController>(), codes::kProductA,
                                  CodeType::EAN13));
         },
         [](AppHarness&) { return panelOr(shown<qr::BarcodeScanProductViewController>()); },
         {"Kod Okunamadı|Lütfen Tekrar Deneyiniz" + retry,
          "Kod Okunamadı|Lütfen Tekrar Deneyiniz" + retry,
          "Kod Okunamadı|Lütfen Tekrar Deneyiniz" + retry,
          "Kod geçersiz|Lütfen Tekrar Deneyiniz" + retry,
          kUnknown + "|Lütfen Tekrar Deneyiniz" + retry, "panel:Korvaxin 250 SC",
          "Kod Okunamadı|Lütfen Tekrar Deneyiniz" + retry,
          "Kod Okunamadı|Lütfen Tekrar Deneyiniz" + retry}},
        {"BasketList",
         "dealer/agricultural-pesticide-list",
         "dealer",
         {{"transactionId", "TRX-9"}, {"list", json::Json::array({kProduct})}},
         [] {
             // The rows counted later come from the tested list reply: its one product and the
             // button row make "rows:2". With the other kinds the basket still opens, but with the
             // button row alone and without an alert.
             reach(SaleStage::Products);
             ASSERT_TRUE(showCode(*shown<qr::BarcodeScanProductViewController>(), codes::kProductA,
                                  CodeType::EAN13));
             // Lets the demo's answer to the scan come in before send taps the continue button.
             step();
         },
         [] { shown<qr::BarcodeScanProductViewController>()->continueButton->tap(); },
         [](AppHarness&) { return basketSeen(); },
         {"rows:1", "rows:1", "rows:1", "rows:1", "rows:1", "rows:2", "rows:1", "rows:1"}},
        {"ConfirmSale",
         "dealer/confirm-agricultural-pesticide",
         "dealer",
         nullptr,
         [] { reach(SaleStage::Basket); },
         [] {
             // The button brings up an alert, and its "Onayla" must be tapped too. Success shows
             // the server's own text and empties the basket to "rows:1"; each other outcome keeps
             // the product listed.
             shown<qr::ProductListViewController>()->completeProcessButton->tap();
             ASSERT_TRUE(tapTopAlert("Onayla"));
         },
         [](AppHarness&) { return basketSeen(); },
         {"Uyarı|Bilinmeyen Hata|Tamam rows:2", "Uyarı|Bilinmeyen Hata|Tamam rows:2",
          "Uyarı|Kod geçersiz|Tamam rows:2", "Uyarı|Kod geçersiz|Tamam rows:2",
          "Uyarı|Bilinmeyen Hata|Tamam rows:2", "Uyarı|Tamamlandı|Tamam rows:1",
          "Uyarı|Bilinmeyen Hata|Tamam rows:2", "Uyarı|Bilinmeyen Hata|Tamam rows:2"}},
        {"EndSession",
         "dealer/delete-transaction",
         "dealer",
         nullptr,
         [] { reach(SaleStage::Basket); },
         [] {
             // Closing also asks first, here with "Evet". In contrast to the confirmed sale,
             // success shows a text of the app's own instead of the server's "Tamamlandı".
             shown<qr::ProductListViewController>()->closeButton->tap();
             ASSERT_TRUE(tapTopAlert("Evet"));
         },
         [](AppHarness&) { return basketSeen(); },
         {"Uyarı|Bilinmeyen Hata|Tamam rows:2", "Uyarı|Bilinmeyen Hata|Tamam rows:2",
          "Uyarı|Kod geçersiz|Tamam rows:2", "Uyarı|Kod geçersiz|Tamam rows:2",
          "Uyarı|Bilinmeyen Hata|Tamam rows:2", "Uyarı|İşlem Başarıyla Tamamlandı|Tamam rows:1",
          "Uyarı|Bilinmeyen Hata|Tamam rows:2", "Uyarı|Bilinmeyen Hata|Tamam rows:2"}},
        {"LookUpCode",
         "dealer/get-agricultural-pesticide-code",
         "dealer",
         kProduct,
         [] { reach(SaleStage::Eraser); },
         [] {
             // A warning envelope ends in "Tamam", even with status 500 or without a text. Replies
             // with no usable verdict, such as an empty body or an unknown type, offer another try
             // instead.
             ASSERT_TRUE(showCode(*shown<qr::ProductsListEraseViewController>(), codes::kProductA,
                                  CodeType::EAN13));
         },
         [](AppHarness&) { return panelOr(shown<qr::ProductsListEraseViewController>()); },
         {"Uyarı|" + kUnknown + retry, "Uyarı|" + kUnknown + retry, "Uyarı|Kod geçersiz|Tamam",
          "Uyarı|Kod geçersiz|Tamam", "Uyarı|" + kUnknown + "|Tamam", "panel:Korvaxin 250 SC",
          "Uyarı|" + kUnknown + retry, "Uyarı|" + kUnknown + retry}},
        {"DeleteCode",
         "dealer/delete-agricultural-pesticide-code",
         "dealer",
         nullptr,
         [] {
             // The lookup has to succeed on the demo's reply first, because the remove button acts
             // on the product that was read.
             reach(SaleStage::Eraser);
             ASSERT_TRUE(showCode(*shown<qr::ProductsListEraseViewController>(), codes::kProductA,
                                  CodeType::EAN13));
             step();
         },
         [] { shown<qr::ProductsListEraseViewController>()->removeButton->tap(); },
         [](AppHarness&) {
             // The eraser is missing from the top both when it was dismissed and when an alert
             // covers it, so the alert text decides between the two. An eraser still on top
             // without an alert gives an empty line, which matches no expected one.
             auto eraser = shown<qr::ProductsListEraseViewController>();
             return eraser || !topAlertText().empty() ? topAlertText() : "back on the basket";
         },
         {"Uyarı|" + kUnknown + retry, "Uyarı|" + kUnknown + retry, "Uyarı|Kod geçersiz" + retry,
          "Uyarı|Kod geçersiz" + retry, "Uyarı|" + kUnknown + retry, "back on the basket",
          "Uyarı|" + kUnknown + retry, "Uyarı|" + kUnknown + retry}},
        {"ScanForPoints",
         "agricultural-pesticide-code/scan",
         "farmer",
         {{"name", "Korvaxin<sup>&reg;</sup> 250 SC"}, {"image", ""}, {"campaignPoint", "null"}},
         [] {
             // This screen is content of the side menu and not presented over the root, so shown()
             // cannot find it.
             auto window = ui::Application::shared().keyWindow();
             ASSERT_TRUE(shell::showAsContent(*window->rootViewController(), "scanProductVC"));
             step();
         },
         [] {
             // Walks from the window's root through the side menu's content to the top of its
             // navigation stack.
             auto container = ui::Application::shared().keyWindow()->rootViewController();
             auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(
                 std::dynamic_pointer_cast<ui::SideMenuViewController>(container)
                     ->contentViewController());
             auto screen =
                 std::dynamic_pointer_cast<qr::ScanViewController>(navigation->topViewController());
             // The null check comes first, so a wrong top screen fails the assertion before
             // showCode is given a reference to it.
             ASSERT_TRUE(screen && showCode(*screen, codes::kProductA, CodeType::EAN13));
         },
         [](AppHarness& app) {
             // The alert title tells the two refusals apart: a warning with status 500 gives
             // "Uyarı", the same warning with 200 gives "Kod Okunamadı".
             return panelOr(std::dynamic_pointer_cast<qr::ScanViewController>(contentTop(app)));
         },
         {"Uyarı|" + kUnknown + retry, "Uyarı|" + kUnknown + retry, "Uyarı|Kod geçersiz" + retry,
          "Kod Okunamadı|Kod geçersiz" + retry, "Kod Okunamadı|" + kUnknown + retry,
          "panel:Korvaxin 250 SC", "Uyarı|" + kUnknown + retry, "Uyarı|" + kUnknown + retry}},
        {"FarmerQrCode",
         "farmer/qr-code",
         "farmer",
         {{"qrCode", "F-77"}},
         [] {},
         [] {
             // Opening the screen is what sends the command, so there is nothing to prepare.
             auto window = ui::Application::shared().keyWindow();
             ASSERT_TRUE(shell::showAsContent(*window->rootViewController(), "MyQrCodeSB"));
         },
         [](AppHarness& app) {
             auto screen = std::dynamic_pointer_cast<qr::MyQrCodeViewController>(contentTop(app));
             if (!screen)
                 return std::string("no screen");
             // The message is read only while there is no picture. It is the same for the seven
             // kinds other than success, so the server's text is not passed on here.
             return screen->qrImage->image().isEmpty() ? "empty:" + screen->messageLabel->text()
                                                       : std::string("code");
         },
         {"empty:QR kodunuz şu anda gösterilemiyor.", "empty:QR kodunuz şu anda gösterilemiyor.",
          "empty:QR kodunuz şu anda gösterilemiyor.", "empty:QR kodunuz şu anda gösterilemiyor.",
          "empty:QR kodunuz şu anda gösterilemiyor.", "code",
          "empty:QR kodunuz şu anda gösterilemiyor.", "empty:QR kodunuz şu anda gösterilemiyor."}},
        {"LoyaltyToken",
         "webviewToken",
         "farmer",
         {{"webviewToken", "t+1/="}},
         [] {},
         [] {
             auto window = ui::Application::shared().keyWindow();
             ASSERT_TRUE(shell::showAsContent(*window->rootViewController(), "loyaltyVC"));
         },
         [](AppHarness& app) {
             // Must come before the look at the content, because the web screen remains in the
             // navigation stack below an alert.
             if (!topAlertText().empty())
                 return topAlertText();
             auto screen = std::dynamic_pointer_cast<qr::WebViewViewController>(contentTop(app));
             if (!screen)
                 return std::string("no screen");
             // The page load is awaited separately, for at most 60 seconds, so that the address
             // read next is the one the view ended on.
             foundation::RunLoop::main().runUntil([&] { return !screen->webview->isLoading(); },
                                                  std::chrono::seconds(60));
             const std::string url = screen->webview->url();
             // Keeps only the part from "/Login/" on, so the expected line does not depend on the
             // host. The token "t+1/=" has to arrive escaped as "t%2B1%2F%3D". OtherType and
             // NoType open the page too: this command goes by the token in the data and not by the
             // type.
             const auto page = url.find("/Login/");
             return page == std::string::npos ? "no page: " + url : url.substr(page);
         },
         {"Uyarı|" + kUnknown + "|Tekrar dene", "Uyarı|" + kUnknown + "|Tekrar dene",
          "Uyarı|" + kUnknown + "|Tekrar dene", "Uyarı|" + kUnknown + "|Tekrar dene",
          "Uyarı|" + kUnknown + "|Tekrar dene", "/Login/INdex?token=t%2B1%2F%3D",
          "/Login/INdex?token=t%2B1%2F%3D", "/Login/INdex?token=t%2B1%2F%3D"}},
    };
}

// Null when the content is no navigation controller. The root itself is expected to be the side
// menu, as it is after a signed-in launch.
std::shared_ptr<ui::ViewController> contentTop(AppHarness&) {
    auto container = std::dynamic_pointer_cast<ui::SideMenuViewController>(
        ui::Application::shared().keyWindow()->rootViewController());
    auto navigation =
        std::dynamic_pointer_cast<ui::NavigationController>(container->contentViewController());
    return navigation ? navigation->topViewController() : nullptr;
}

// The row is held as its position in tables(), which the test and the name generator both look up.
struct ReplyCase {
    std::size_t table;
    Kind kind;
};

// The harness already brings the test base class, so only the parameter interface is added to it.
class QrReplyTableTest : public QrAppTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(QrReplyTableTest, TheUserSeesWhatTheReplyMeans) {
    // A copy, because tables() returns a temporary and a reference into it would dangle after this
    // line.
    const CommandTable tested = tables()[GetParam().table];
    // Installed before the launch so that the app's first requests already meet the demo.
    devserver::installQrDemo(api().server());
    launchAs(tested.user);
    tested.prepare();
    ASSERT_FALSE(HasFatalFailure());
    // Replaced only now, so that whatever prepare sent was still answered by the demo.
    api().on(tested.command, replyOf(GetParam().kind, tested.success));
    // Requests of the same command sent on the way here are left out of the count.
    const auto before = api().requestsFor(tested.command).size();
    tested.send();
    ASSERT_FALSE(HasFatalFailure());
    // Inside the fixture this is QrAppTest::step, which hides the driver's function of the same
    // name used in tables(). The second round gives time to what the first one set off, such as an
    // alert or a dismissal.
    step();
    step();
    // Guards both ways: a send that never went out would otherwise leave a screen to be judged on
    // no reply, and a repeated one could hide behind the right alert.
    ASSERT_EQ(api().requestsFor(tested.command).size(), before + 1) << "sent once";
    EXPECT_EQ(tested.seen(*this), tested.expected[GetParam().kind]);
}

// The full product of rows and kinds, 10 times 8, so 80 tests; a new row is picked up without a
// change here.
std::vector<ReplyCase> everyCase() {
    std::vector<ReplyCase> cases;
    for (std::size_t table = 0; table < tables().size(); ++table)
        for (std::size_t kind = 0; kind < kKindNames.size(); ++kind)
            cases.push_back({table, static_cast<Kind>(kind)});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Commands, QrReplyTableTest, ::testing::ValuesIn(everyCase()),
                         [](const auto& param) {
                             // Joins both names without a separator, as in "AddCodeNotJson".
                             return std::string(tables()[param.param.table].name) +
                                    kKindNames[param.param.kind];
                         });

}  // namespace
}  // namespace vlm::testing
