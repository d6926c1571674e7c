/*
 * Takes the sign-in screen's registration from a new number to its end, as a farmer and as a
 * dealer. Both share the personal data; then the farmer adds fields while the dealer's data is
 * checked by the server, and both meet again on the last step. The steps are views of one screen
 * that are shown and hidden, so tests tell the current step by isHidden(). Replies that differ
 * from the demo server's are registered before the step that asks for them, and the last tests
 * cover the city and county choice alone.
 */
#include <chrono>
#include <future>
#include <nlohmann/json.hpp>

#include "Velmorandi/api/stored_state.h"
#include "Velmorandi/shell/region_entries.h"
#include "platform/foundation/user_defaults.h"
#include "platform/ui/alert_controller.h"
#include "tests/shell/registration_test_support.h"
#include "tests/support/case_name.h"
#include "tests/support/crop_editor_driver.h"

namespace vlm::testing {
namespace {

using devserver::Reply;
using vlm::testing::PrintTo;

// Saved as the app's notification token and expected back as deviceId in the farmer's
// registration.
constexpr const char* kPushToken =
    "a1b2c3d4e5f60718293a4b5c6d7e8f90a1b2c3d4e5f60718293a4b5c6d7e8f90";

std::string join(const std::vector<std::string>& texts) {
    // An empty list gives an empty text, which the test of failed counties relies on.
    std::string joined;
    for (const auto& text : texts)
        joined += (joined.empty() ? "" : ",") + text;
    return joined;
}

class RegisterFarmerStepTest : public RegistrationTest {};

TEST_F(RegisterFarmerStepTest, NewNumberRegistersWithTwoFieldsAndLandsSignedInOnHome) {
    startRegistration();
    screenshot("registration_type_choice");
    chooseTypeAndConsent(screen->farmerButton);
    fillPersonalData();
    screenshot("registration_personal_data");
    // Has to be saved before the registration is sent, since the request takes its deviceId from
    // here.
    foundation::UserDefaults::standard().setString(api::kNotifTokenKey, kPushToken);

    screen->devamButton->tap();
    ASSERT_FALSE(screen->viewRegisterFarm->isHidden());
    // Farmers and dealers share viewRegisterFarm; which of its two inner views is visible tells
    // them apart.
    EXPECT_FALSE(screen->ciftciTarlaView->isHidden());
    EXPECT_TRUE(screen->bayiBilgileriView->isHidden());
    EXPECT_EQ(screen->collFarms->liveCellCount(), 1u);  // the add card is on screen
    // Two fields through the editor: one added with products, one added and then changed.
    EditorDriver editor(*screen, *screen);
    editor.addField("Buğday", "12", {"Velora® 250 EC", "Agrosan 500 SC"});
    editor.addField("Pamuk", "30");
    // Cards count from 0, so this opens the second field again. Changing its crop must keep the
    // size: "Pamuk" with 30 is expected as "Arpa" with 30 and not as a third field.
    editor.tapCard(1);
    editor.tapCrop("Arpa");
    screen->btnUpdateProduce->tap();
    // An empty text means that no alert came up, so the change was accepted.
    ASSERT_EQ(alertAsText(), "");
    EXPECT_EQ(screen->collFarms->numberOfItems(0), 3);  // two cards and the add card
    screenshot("registration_fields");
    screen->btnFarmContinue->tap();
    ASSERT_FALSE(screen->viewRegisterFinal->isHidden());
    screenshot("registration_final");
    tapAndWaitForOverlay(screen->completeRegistrationButton);

    ASSERT_TRUE(runUntil([&] { return topScreen() == "firstViewController"; }))
        << topScreen() << " " << alertAsText();
    const auto token = api::storedToken();
    // Compared inside EXPECT_TRUE so that a failure does not print the token.
    EXPECT_TRUE(token && *token == "demo-token-farmer") << "the reply's token is kept";
    EXPECT_TRUE(hasPreference(api::kUserInfoKey));

    const auto sent = api().lastRequestFor("farmer/register");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->method, "POST");
    // Parsed again as nlohmann::json, whose objects compare without regard to key order. A request
    // without a JSON body becomes an empty object and fails the comparison instead of stopping the
    // test.
    auto body = nlohmann::json::parse(sent->jsonBody().value_or(json::Json::object()).dump());
    EXPECT_TRUE(body.value("hash", "") == "demo-hash-register") << "the SMS step's hash";
    // Checked just above and taken out, so the expected body can leave it out.
    body.erase("hash");
    // The two radio buttons tapped in chooseTypeAndConsent() come out as "1" for SMS and
    // advertising, while e-mail, which was not tapped, is "0". The ids of crops, products and
    // county are those the demo replies give for the chosen names.
    const auto expected = nlohmann::json::parse(R"({
        "email": "ali@example.com", "countyId": "4202", "firstName": "Ali",
        "lastName": "Demir", "deviceId": ")" + std::string(kPushToken) +
                                                R"(",
        "fields": [{"range": "12", "aps": [11, 13], "produceId": 1, "name": "Buğday"},
                   {"range": "30", "aps": [], "produceId": 2, "name": "Arpa"}],
        "etk-email": "0", "etk-advertising": "1", "etk-sms": "1",
        "term": "yes", "deviceType": 2})");
    EXPECT_EQ(body, expected);
}

TEST_F(RegisterFarmerStepTest, RefusedRegistrationShowsTheFirstErrorAndStaysOnTheLastStep) {
    // Two errors in a fixed order: the alert is expected to show the first of them, the e-mail's,
    // and to leave the other out.
    api().on("farmer/register", Reply::json(200, {{"status", 400},
                                                  {"data", nullptr},
                                                  {"errors",
                                                   {{"email", "E-posta adresi geçersiz."},
                                                    {"hash", "Doğrulama süresi doldu."}}}}));
    startRegistration();
    chooseTypeAndConsent(screen->farmerButton);
    fillPersonalData();
    screen->devamButton->tap();
    // No field was added, and the last step is still reached: a farmer can register without
    // fields.
    screen->btnFarmContinue->tap();
    tapAndWaitForOverlay(screen->completeRegistrationButton);
    EXPECT_EQ(alertAsText(), "Uyarı|E-posta adresi geçersiz.|Tamam");
    EXPECT_EQ(topScreen(), "loginVC");
    EXPECT_FALSE(screen->viewRegisterFinal->isHidden());
    EXPECT_EQ(screen->txtName->text(), "Ali");
    // A refusal must not leave the user signed in.
    EXPECT_FALSE(api::storedToken());
}

TEST_F(RegisterFarmerStepTest, MissingPersonalDataKeepsTheStep) {
    startRegistration();
    chooseTypeAndConsent(screen->farmerButton);
    screen->txtName->type("Ali");
    screen->txtLastName->type("Demir");
    // A city but no county. The e-mail is empty as well, but fillPersonalData("") gets past this
    // step in the dealer tests, so it is the county that holds the user here.
    chooseCity("Konya");
    screen->devamButton->tap();
    EXPECT_EQ(alertAsText(), "Uyarı|Kişisel bilgilerinizi giriniz.|Tamam");
    EXPECT_TRUE(screen->viewRegisterFarm->isHidden());
    EXPECT_FALSE(screen->nameView->isHidden());
}

class RegisterDealerStepTest : public RegistrationTest {
  protected:
    void toDealerData() {
        startRegistration();
        chooseTypeAndConsent(screen->dealerButton);
        // An empty e-mail, which shows that the personal data step accepts one.
        fillPersonalData("");
        screen->devamButton->tap();
        // The same button led the farmer to the fields; for a dealer the view with the dealer's
        // data must be the visible one.
        ASSERT_FALSE(screen->bayiBilgileriView->isHidden());
        EXPECT_TRUE(screen->ciftciTarlaView->isHidden());
        screen->bayiAdiText->type("Demir Tarım Ltd. Şti.");
        screen->vergiNoText->type("5230041987");
        screen->tcKimlikText->type("31847265094");
    }
};

TEST_F(RegisterDealerStepTest, DealerRegistrationEndsOnActivationTextWithNothingStored) {
    toDealerData();
    screenshot("registration_dealer_data");
    screen->btnFarmContinue->tap();
    // Unlike the farmer's step, this one asks the server first, and the last step appears after
    // the reply has accepted the data.
    settle();
    ASSERT_FALSE(screen->viewRegisterFinal->isHidden()) << alertAsText();
    EXPECT_TRUE(screen->viewRegisterFarm->isHidden());
    tapAndWaitForOverlay(screen->completeRegistrationButton);

    EXPECT_EQ(screen->activationLabel->text(),
              "Kayıt işleminiz başarıyla gerçekleştirildi. Hesabınız aktif edildiğinde sisteme "
              "giriş yapabilirsiniz");
    // The button that sent the registration now offers the way back; the tap at the end of the
    // test uses it in that role.
    EXPECT_EQ(screen->completeRegistrationButton->titleForState(ui::ControlState::Normal),
              "Geriye Dön");
    // The account still has to be activated, so the dealer must not end up signed in: neither a
    // token nor a user record may be stored.
    EXPECT_FALSE(api::storedToken());
    EXPECT_FALSE(hasPreference(api::kUserInfoKey));
    const auto check = api().lastRequestFor("dealer/check-information-field");
    ASSERT_TRUE(check);
    // Just the dealer's three values and the command's name are sent for the check; the personal
    // data waits for the registration itself.
    EXPECT_EQ(nlohmann::json::parse(check->body),
              nlohmann::json::parse(R"({"do": "dealer/check-information-field",
                  "taxNumber": "5230041987", "dealerName": "Demir Tarım Ltd. Şti.",
                  "TCNo": "31847265094"})"));
    const auto sent = api().lastRequestFor("dealer/register");
    ASSERT_TRUE(sent);
    auto body = nlohmann::json::parse(sent->body);
    // The hash and the device id are checked in the farmer's test; this one saves no notification
    // token, so both are left out of the comparison.
    body.erase("hash");
    body.erase("deviceId");
    EXPECT_EQ(body, nlohmann::json::parse(R"({
        "email": "", "countyId": "4202", "firstName": "Ali", "lastName": "Demir",
        "dealerName": "Demir Tarım Ltd. Şti.", "TCNo": "31847265094", "taxNumber": "5230041987",
        "etk-email": "0", "etk-advertising": "1", "etk-sms": "1",
        "term": "yes", "deviceType": 2})"));

    // The second tap must not register again. It leads to the phone step of the sign-in with
    // number and code emptied, ready for another sign-in.
    screen->completeRegistrationButton->tap();
    EXPECT_FALSE(screen->viewLogin->isHidden());
    EXPECT_FALSE(screen->viewLoginPhone->isHidden());
    EXPECT_EQ(screen->txtLoginPhone->text(), "");
    EXPECT_EQ(screen->txtLoginCode->text(), "");
}

TEST_F(RegisterDealerStepTest, MissingDealerDataIsNotSent) {
    toDealerData();
    // One of the three values is enough to stop the step, and it stops before the server is asked.
    screen->tcKimlikText->setText("");
    screen->btnFarmContinue->tap();
    EXPECT_EQ(alertAsText(), "Uyarı|Bayi bilgilerini giriniz.|Tamam");
    EXPECT_FALSE(api().lastRequestFor("dealer/check-information-field"));
}

struct RefusalCase {
    std::string name;
    json::Json errors;
    std::string message;
};

class RegisterDealerStepRefusalTest : public RegisterDealerStepTest,
                                      public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RegisterDealerStepRefusalTest, RefusedCheckNamesTheIdentityNumberFirstAndKeepsTheStep) {
    // Takes the place of the demo reply set in SetUp(), and must do so before the dealer's step
    // sends its check.
    api().on("dealer/check-information-field",
             Reply::json(200, {{"status", 400}, {"data", nullptr}, {"errors", GetParam().errors}}));
    toDealerData();
    screen->btnFarmContinue->tap();
    settle();
    EXPECT_EQ(alertAsText(), "Hata|" + GetParam().message + "|Tamam");
    // The alert has a single way out, and its button is expected in the destructive style.
    EXPECT_EQ(presentedAlert()->actions().front().style,
              ui::AlertController::Action::Style::Destructive);
    EXPECT_FALSE(screen->bayiBilgileriView->isHidden());
    EXPECT_TRUE(screen->viewRegisterFinal->isHidden());
}

// The message follows a fixed preference and not the order of the reply: in "Both" the tax number
// comes first, yet the identity number's text is shown. An error for another key, such as
// dealerName, is not shown; it gives the general text, as does a reply with null errors.
INSTANTIATE_TEST_SUITE_P(
    Errors, RegisterDealerStepRefusalTest,
    ::testing::Values(RefusalCase{"Both",
                                  {{"taxNumber", "Vergi no hatalı."}, {"TCNo", "TC no hatalı."}},
                                  "TC no hatalı."},
                      RefusalCase{"TaxNumberOnly",
                                  {{"dealerName", "Ad hatalı."}, {"taxNumber", "Vergi no hatalı."}},
                                  "Vergi no hatalı."},
                      RefusalCase{"Neither",
                                  {{"dealerName", "Ad hatalı."}},
                                  "Bilgileri doğru girdiğinizden emin olun"},
                      RefusalCase{"NoErrors", nullptr, "Bilgileri doğru girdiğinizden emin olun"}),
    CaseName{});

// A refused registration leads back, from the last step, to the data its first error names;
// what was typed is still there.
struct RefusedBackCase {
    std::string name;
    bool dealer;
    json::Json errors;
    // Matches the names that shownStep() returns.
    std::string step;  // the step view shown after "Geri"
};

class RegistrationRefusedBackTest : public RegisterDealerStepTest,
                                    public ::testing::WithParamInterface<RefusedBackCase> {
  protected:
    // Names the visible step. The outer view is tested together with an inner one, because an
    // outer view can be up while another of its parts is showing. The dealer's data and the fields
    // sit in the same outer view and are told apart by whether the fields are hidden. "other"
    // covers what is left, such as the last step, so a back button that does nothing fails the
    // comparison.
    std::string shownStep() const {
        if (!screen->viewLogin->isHidden() && !screen->viewLoginPhone->isHidden())
            return "phone";
        if (!screen->viewRegisterInfo->isHidden() && !screen->nameView->isHidden())
            return "personal";
        if (!screen->viewRegisterFarm->isHidden())
            return screen->ciftciTarlaView->isHidden() ? "dealer" : "fields";
        return "other";
    }
};

TEST_P(RegistrationRefusedBackTest, LastStepLeadsBackToTheNamedDataWithEverythingKept) {
    const auto& c = GetParam();
    const json::Json refusal = {{"status", 400}, {"data", nullptr}, {"errors", c.errors}};
    // Only the registration itself is refused; the dealer's earlier check still gets the demo
    // reply, or the last step would not be reached.
    api().on(c.dealer ? "dealer/register" : "farmer/register", Reply::json(200, refusal));
    if (c.dealer) {
        toDealerData();
    } else {
        startRegistration();
        chooseTypeAndConsent(screen->farmerButton);
        fillPersonalData();
        screen->devamButton->tap();
    }
    screen->btnFarmContinue->tap();
    // Needed for the dealer, whose data goes to the server before the last step opens.
    settle();
    ASSERT_FALSE(screen->viewRegisterFinal->isHidden()) << alertAsText();
    tapAndWaitForOverlay(screen->completeRegistrationButton);
    ASSERT_TRUE(tapAlertButton("Tamam"));
    // The alert is closed first and given a second to go, so that the tap on the back button meets
    // the screen itself.
    advance(std::chrono::seconds(1));

    ASSERT_FALSE(screen->btnFinalBack->isHidden());
    screen->btnFinalBack->tap();
    EXPECT_EQ(shownStep(), c.step);
    EXPECT_EQ(screen->txtName->text(), "Ali");
    EXPECT_EQ(screen->txtCounty->text(), "Ereğli");
    // The dealer registered without an e-mail, so the identity number stands as the proof that
    // typed data was kept.
    if (c.dealer)
        EXPECT_EQ(screen->tcKimlikText->text(), "31847265094");
    else
        EXPECT_EQ(screen->txtMail->text(), "ali@example.com");
}

// The key of the error decides the step: email and lastName lead to the personal data, fields and
// TCNo to the step where they were entered, and phone back to the number. With no errors named,
// the way back is simply one step, which for a dealer is the dealer's data.
INSTANTIATE_TEST_SUITE_P(
    Refusals, RegistrationRefusedBackTest,
    ::testing::Values(
        RefusedBackCase{"FarmerMail", false, {{"email", "E-posta adresi geçersiz."}}, "personal"},
        RefusedBackCase{"FarmerFields", false, {{"fields", "Tarla bilgisi eksik."}}, "fields"},
        RefusedBackCase{"FarmerNumberInUse", false, {{"phone", "Numara kullanımda."}}, "phone"},
        RefusedBackCase{"DealerIdentity", true, {{"TCNo", "T.C. no hatalı."}}, "dealer"},
        RefusedBackCase{"DealerSurname", true, {{"lastName", "Soyad hatalı."}}, "personal"},
        RefusedBackCase{"NoErrors", true, nullptr, "dealer"}),
    CaseName{});

class RegisterPersonStepTest : public RegistrationTest {
  protected:
    // The person's data is the same for both types, so going in as a farmer is enough for these
    // tests.
    void toPersonalData() {
        startRegistration();
        chooseTypeAndConsent(screen->farmerButton);
    }
    std::string countyNames() const {
        return join(shell::region_entries::namesOf(screen->arrCounties));
    }
};

// As on the profile screen: the county button asks for a city, whatever list is open.
TEST_F(RegisterPersonStepTest, CountyTapWhileTheCityListIsOpenAsksForCityFirst) {
    toPersonalData();
    screen->btnCity->tap();
    ASSERT_TRUE(screen->dropDownCityCounty);
    screen->btnCounty->tap();
    EXPECT_EQ(alertAsText(), "Uyarı|Önce şehir seçiniz.|Tamam");
    EXPECT_FALSE(screen->dropDownCityCounty) << "the city list is closed";
}

TEST_F(RegisterPersonStepTest, CountiesFollowTheChosenCityAfterHalfASecond) {
    toPersonalData();
    choose(screen->btnCity, "Konya");
    EXPECT_FALSE(screen->btnCounty->isUserInteractionEnabled());
    // A request sent at once would already be recorded here.
    EXPECT_FALSE(api().lastRequestFor("region/counties")) << "asked for only after 0.5 s";
    advanceAndSettle(std::chrono::milliseconds(500));
    EXPECT_EQ(api().lastRequestFor("region/counties")->queryValue("cityId"), "42");
    EXPECT_EQ(screen->txtCity->text(), "Konya");
    EXPECT_EQ(countyNames(), "Karatay,Ereğli");
    EXPECT_TRUE(screen->btnCounty->isUserInteractionEnabled());
    choose(screen->btnCounty, "Karatay");
    EXPECT_EQ(screen->txtCounty->text(), "Karatay");

    // The second choice differs from the first in having an old county on screen. Its text
    // outlives the tap and goes when the new list comes, so a county of Konya is never left beside
    // Bursa's list.
    choose(screen->btnCity, "Bursa");
    EXPECT_EQ(screen->txtCounty->text(), "Karatay") << "emptied when Bursa's counties come";
    advanceAndSettle(std::chrono::milliseconds(500));
    EXPECT_EQ(screen->txtCounty->text(), "");
    EXPECT_EQ(countyNames(), "İnegöl,Karacabey");
}

// City A is chosen, then city B; A's counties come last and must not replace B's.
TEST_F(RegisterPersonStepTest, CountiesOfAnEarlierCityArrivingLastAreIgnored) {
    // Konya's reply is held until Ankara's counties are on screen.
    auto release = std::make_shared<std::promise<void>>();
    auto released = release->get_future().share();
    // Konya's request waits for the release and any other is answered at once with Ankara's
    // county. The wait is limited to 20 s, so a test that stops early does not hang the server.
    api().on("region/counties", [released](const devserver::Request& request) {
        if (request.queryValue("cityId").value_or("") == "42") {
            released.wait_for(std::chrono::seconds(20));
            return Reply::envelope(
                {{"counties", json::Json::array({{{"id", 4201}, {"name", "Karatay"}}})}});
        }
        return Reply::envelope(
            {{"counties", json::Json::array({{{"id", 601}, {"name", "Polatlı"}}})}});
    });
    toPersonalData();
    choose(screen->btnCity, "Konya");
    // Passing the full delay sends Konya's request. Choosing Ankara sooner would replace the
    // choice before anything was asked, and no late reply would exist.
    advance(std::chrono::milliseconds(500));
    choose(screen->btnCity, "Ankara");
    advance(std::chrono::milliseconds(500));
    // Ankara's county must be on screen before Konya's reply is let go, which fixes the order of
    // arrival.
    ASSERT_TRUE(runUntil([&] { return countyNames() == "Polatlı"; }));
    release->set_value();
    settle();
    // Proves that both requests went out. With one alone the checks below would pass without a
    // late reply ever having been ignored.
    ASSERT_EQ(api().requestsFor("region/counties").size(), 2u);

    EXPECT_EQ(screen->txtCity->text(), "Ankara");
    EXPECT_EQ(countyNames(), "Polatlı");
    EXPECT_TRUE(screen->btnCounty->isUserInteractionEnabled());
}

TEST_F(RegisterPersonStepTest, FailedCountiesGiveTheCountyButtonBackWithoutAList) {
    toPersonalData();
    // A first city that succeeds gives the screen counties and a chosen county, so there is
    // something for the failure to clear.
    chooseCity("Konya");
    choose(screen->btnCounty, "Karatay");
    api().on("region/counties", Reply::dropped());
    chooseCity("Bursa");
    EXPECT_TRUE(screen->btnCounty->isUserInteractionEnabled());
    EXPECT_EQ(countyNames(), "");
    EXPECT_EQ(screen->txtCounty->text(), "") << "Karatay is not a county of Bursa";
    // Bursa is chosen, yet the alert asks for a city: the empty list of counties decides, as on
    // the profile screen. Choosing a city again is the way to repeat the request.
    screen->btnCounty->tap();
    EXPECT_EQ(alertAsText(), "Uyarı|Önce şehir seçiniz.|Tamam");
}

}  // namespace
}  // namespace vlm::testing
