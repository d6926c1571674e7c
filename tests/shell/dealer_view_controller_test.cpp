/*
 * Opens the dealer information screen from the side menu against prepared API replies and checks
 * what it loads, what an update sends and which alert follows. SetUp stores a dealer and a good
 * default reply; a test may then replace that reply, but has to do so before openDealer, because
 * the load runs inside it. Update tests go on to edit the fields, tap the button and wait again,
 * so that the alert they read belongs to the update.
 */
#include "Velmorandi/shell/dealer_view_controller.h"

#include "Velmorandi/api/stored_state.h"
#include "platform/foundation/run_loop.h"
#include "platform/net/http_client.h"
#include "platform/ui/alert_controller.h"
#include "platform/ui/progress_hud.h"
#include "tests/support/app_harness.h"
#include "tests/support/case_name.h"

namespace vlm::testing {
namespace {

using devserver::Reply;
using shell::DealerViewController;
using Style = ui::AlertController::Action::Style;

json::Json dealer() {
    return {{"dealerName", "Kaya Tarım Ltd. Şti."},
            {"taxNumber", "5230041987"},
            {"TCNo", "31847265094"}};
}

// The refusal travels under HTTP status 200 and is marked only by status 400 inside the body.
// errors may be null, as in NoErrorsShowsFixedText.
Reply refused(const json::Json& errors) {
    return Reply::json(200, {{"status", 400}, {"data", nullptr}, {"errors", errors}});
}

// The dealer information screen opened from the side menu of a signed-in dealer.
class DealerViewControllerTest : public AppHarness {
  protected:
    // The screen goes before the application, as it would with the app's content.
    void TearDown() override {
        screen.reset();
        AppHarness::TearDown();
    }

    void SetUp() override {
        AppHarness::SetUp();
        api().on("dealer/information", Reply::envelope(dealer()));
        // Id 2 is the only menu entry, which is why openDealer can choose row 0.
        storeSignedInUser(userRecord("dealer", {2}));
    }

    void openDealer() {
        launch();
        chooseMenuRow(0);
        ASSERT_EQ(topScreen(), DealerViewController::kStoryboardIdentifier);
        screen = std::dynamic_pointer_cast<DealerViewController>(content()->topViewController());
        ASSERT_TRUE(screen);
        waitForReplies();
    }

    // Until every request the screen sent has been answered and its callback has run.
    void waitForReplies() {
        settle();
        // Checked after each wait, so every load and update in these tests also proves that its
        // overlay was taken down.
        EXPECT_FALSE(ui::ProgressHUD::HUDForView(content()->view())) << "the overlay stays";
    }

    // Joined in the order name, tax number, identity number; three empty fields give "||".
    std::string fieldsAsText() const {
        return screen->txtDealerName->text() + "|" + screen->txtDealerTaxNumber->text() + "|" +
               screen->txtDealerIdNumber->text();
    }

    // Without an alert, or with a number of buttons other than one, the result is empty and so
    // equals no Style.
    std::optional<Style> alertButtonStyle() const {
        auto alert = presentedAlert();
        if (!alert || alert->actions().size() != 1)
            return std::nullopt;
        return alert->actions().front().style;
    }

    std::shared_ptr<DealerViewController> screen;
};

TEST_F(DealerViewControllerTest, LoadFillsTheFieldsEvenFromARefusal) {
    // The body says 400 yet carries data: the fields are filled from the data whatever the status,
    // and no alert appears.
    api().on("dealer/information", Reply::json(200, {{"status", 400}, {"data", dealer()}}));
    openDealer();

    EXPECT_EQ(fieldsAsText(), "Kaya Tarım Ltd. Şti.|5230041987|31847265094");
    EXPECT_EQ(alertAsText(), "");
    EXPECT_FALSE(screen->navigationItem().rightBarButtonItem) << "the screen has no bell";
    const auto request = api().lastRequestFor("dealer/information");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->path, "/api");
    EXPECT_EQ(screenshot("dealer").empty(), false);
}

TEST_F(DealerViewControllerTest, FailedLoadSaysUnknownErrorAndLeavesFieldsEmpty) {
    api().on("dealer/information", Reply::html(500, "<html>hata</html>"));
    openDealer();

    EXPECT_EQ(alertAsText(), "Uyarı|Bilinmeyen bir hata oluştu|Tamam");
    EXPECT_EQ(fieldsAsText(), "||");
}

TEST_F(DealerViewControllerTest, UpdateSendsTheFieldsAsTheyAreAndSaysSo) {
    api().on("dealer/update-information", Reply::envelope(nullptr));
    const auto before = api::storedUserInfo();
    openDealer();

    screen->txtDealerName->setText("Kaya Tarım A.Ş.");
    // An emptied field is sent as an empty text; the screen neither drops the key nor stops the
    // update.
    screen->txtDealerTaxNumber->setText("");
    screen->btnUpdate->tap();
    waitForReplies();

    const auto request = api().lastRequestFor("dealer/update-information");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "POST");
    // Compared as text, so the order of the keys counts too. TCNo was not edited and comes back as
    // loaded.
    EXPECT_EQ(request->body,
              R"({"taxNumber":"","dealerName":"Kaya Tarım A.Ş.","TCNo":"31847265094",)"
              R"("term":"yes","deviceType":2})");
    EXPECT_EQ(alertAsText(), "Başarılı|Bayi bilgileriniz güncellendi.|Tamam");
    EXPECT_EQ(alertButtonStyle(), Style::Cancel);
    EXPECT_EQ(api::storedUserInfo(), before);
}

// name becomes part of the test's name, so it must be unique in the suite and hold only characters
// GoogleTest accepts there.
struct RefusalCase {
    std::string name;
    json::Json errors;
    std::string message;
};

void PrintTo(const RefusalCase& tested, std::ostream* out) {
    *out << tested.name;
}

class DealerRefusalTest : public DealerViewControllerTest,
                          public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(DealerRefusalTest, RefusalShowsIdentityThenTaxNumberThenFixedText) {
    api().on("dealer/update-information", refused(GetParam().errors));
    openDealer();

    // Differs from the loaded number, so the last check would notice if the refusal put the loaded
    // value back.
    screen->txtDealerIdNumber->setText("123");
    screen->btnUpdate->tap();
    waitForReplies();

    EXPECT_EQ(alertAsText(), "Hata|" + GetParam().message + "|Tamam");
    EXPECT_EQ(alertButtonStyle(), Style::Destructive);
    EXPECT_EQ(screen->txtDealerIdNumber->text(), "123") << "the entry stays for correction";
}

// TCNo wins over taxNumber, whichever comes first in the reply. An error for dealerName is not
// shown: alone it leads to the fixed text, and beside a taxNumber error it is passed over.
INSTANTIATE_TEST_SUITE_P(
    Cases, DealerRefusalTest,
    ::testing::Values(
        RefusalCase{"BothShowIdentityNumberText",
                    {{"taxNumber", "Vergi numarası hatalı."}, {"TCNo", "T.C. kimlik no hatalı."}},
                    "T.C. kimlik no hatalı."},
        RefusalCase{"TaxNumberOnly",
                    {{"dealerName", "Firma adı boş."}, {"taxNumber", "Vergi numarası hatalı."}},
                    "Vergi numarası hatalı."},
        RefusalCase{"NullIdentityNumberCountsAsAbsent",
                    {{"TCNo", nullptr}, {"taxNumber", "Vergi numarası hatalı."}},
                    "Vergi numarası hatalı."},
        RefusalCase{"NeitherShowsFixedText",
                    {{"dealerName", "Firma adı boş."}},
                    "Bilgileri doğru girdiğinizden emin olun"},
        RefusalCase{"NoErrorsShowsFixedText", nullptr, "Bilgileri doğru girdiğinizden emin olun"}),
    vlm::testing::CaseName{});

}  // namespace
}  // namespace vlm::testing
