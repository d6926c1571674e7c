/*
 * Drives the sign-in screen with typed text and button taps against programmed API replies, then
 * checks what is shown, what is stored and which requests went out. Most cases launch the
 * application with launchToLogin, which sets the screen pointer that askForCode, enterCode and
 * stateAsText then rely on. The code request comes first because its reply carries the hash and
 * the next action that the code check sends back. Two groups need no launch: the reply rule is
 * called as a plain function, and the phone length rule runs on a screen made from the storyboard.
 */
#include "Velmorandi/shell/login_view_controller.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Velmorandi/api/stored_state.h"
#include "Velmorandi/resources/main_storyboard.h"
#include "Velmorandi/shell/notification_view_controller.h"
#include "Velmorandi/shell/show_as_content.h"
#include "devserver/demo.h"
#include "platform/foundation/keychain.h"
#include "platform/foundation/log.h"
#include "platform/foundation/user_defaults.h"
#include "platform/ui/alert_controller.h"
#include "platform/ui/button.h"
#include "platform/ui/progress_hud.h"
#include "platform/ui/storyboard.h"
#include "platform/ui/text_field.h"
#include "tests/support/app_harness.h"
#include "tests/support/case_name.h"

namespace vlm::testing {
namespace {

using vlm::testing::PrintTo;

using devserver::Reply;
using shell::LoginViewController;

constexpr const char* kDemoCode = "123456";
constexpr const char* kFarmerPhone = "05550000001";

// Reads the file in one go, byte for byte. A file that cannot be opened gives an empty string, not
// an error.
std::string fileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Builds the body of a refusal. The 400 stands inside the JSON, and the cases send it with HTTP
// status 200, so the refusal has to be read from the body. What varies is data: null, an object
// with an action, or an empty object.
json::Json refused(const json::Json& data) {
    return {{"status", 400}, {"data", data}, {"errors", nullptr}};
}

// The sign-in screen in the launched application, against the demo sign-in replies unless
// a case programs others.
class LoginViewControllerTest : public AppHarness {
  protected:
    // The demo replies go in before the case body runs, so a case can replace one command, such as
    // farmer/login, and keep the demo's reply for sms/get.
    void SetUp() override {
        AppHarness::SetUp();
        devserver::installSignInDemo(api().server());
    }

    // Returns void because the ASSERT macros need that. A failed assertion leaves this helper
    // only, not the case that called it.
    void launchToLogin() {
        launch();
        ASSERT_EQ(topScreen(), "loginVC");
        screen = login();
        ASSERT_TRUE(screen);
    }

    // Looks the controller up afresh on each call, so after a content swap it gives the new screen
    // while the screen member still holds the old one. The result is null when there is no
    // navigation content or another kind of screen is on top.
    std::shared_ptr<LoginViewController> login() const {
        auto navigation = content();
        return navigation
                   ? std::dynamic_pointer_cast<LoginViewController>(navigation->topViewController())
                   : nullptr;
    }

    // Taps a button whose action shows the progress overlay, and waits until it goes.
    void tapAndWait(const std::shared_ptr<ui::Button>& button) {
        button->tap();
        // The overlay has to be up by the time tap returns. A tap that sends nothing fails here,
        // which is why the empty-code case taps its button directly.
        auto hud = ui::ProgressHUD::HUDForView(content()->view());
        ASSERT_TRUE(hud);
        // The pointer taken above keeps the overlay alive after it leaves the view tree, so a null
        // superview can be read as the end of the wait.
        ASSERT_TRUE(runUntil([&] { return !hud->superview(); })) << "no reply arrived";
        runPending();
    }

    void askForCode(const std::string& phone) {
        screen->txtLoginPhone->type(phone);
        tapAndWait(screen->btnLoginGetCode);
    }

    // Typing adds to the text already in the field. A case that enters a second code must clear
    // the field first, or both codes are sent as one.
    void enterCode(const std::string& code) {
        screen->txtLoginCode->type(code);
        tapAndWait(screen->btnLoginValidate);
    }

    // What a person sees: another screen, an alert, or the step of the sign-in screen.
    std::string stateAsText() const {
        // The order of these checks matters. Once other content is on top the panels of the old
        // screen say nothing, and an alert has to be reported before the step that lies beneath
        // it.
        if (topScreen() != "loginVC")
            return "content " + topScreen();
        if (presentedAlert())
            return "alert " + alertAsText();
        // Both sign-in steps live inside viewLogin, so the inner code panel tells them apart.
        if (!screen->viewLogin->isHidden()) {
            return screen->viewLoginCode->isHidden() ? "phone step" : "code step";
        }
        // The button title is part of the text because this panel's wording depends on how the
        // sign-in ended.
        if (!screen->viewRegisterFinal->isHidden()) {
            return "final " +
                   screen->completeRegistrationButton->titleForState(ui::ControlState::Normal) +
                   "|" + screen->activationLabel->text();
        }
        // The inner view's own flag is not enough: memberShipView may be unhidden while the panel
        // around it is hidden, so both are checked.
        if (!screen->viewRegisterInfo->isHidden() && !screen->memberShipView->isHidden()) {
            return "registration type choice";
        }
        return "unknown";
    }

    // Set by launchToLogin and kept for the whole case, so the first screen stays alive and can be
    // compared with later ones.
    std::shared_ptr<LoginViewController> screen;
};

// One demo user: the phone number that selects it, and what must follow from signing in with it.
// menuIds is compared in order, not as a set.
struct SignInCase {
    std::string name;
    std::string phone;
    std::string firstScreen;
    std::string token;
    std::vector<std::string> menuIds;
};

class LoginViewControllerSignInTest : public LoginViewControllerTest,
                                      public ::testing::WithParamInterface<SignInCase> {};

// Takes one user from phone number to first screen. For the farmer, 05550000001 and then 123456
// lead to firstViewController, a 17-entry menu and the farmer's token in the keychain.
TEST_P(LoginViewControllerSignInTest, DemoUserSignsInThroughTheScreen) {
    launchToLogin();
    askForCode(GetParam().phone);
    ASSERT_EQ(stateAsText(), "code step");
    EXPECT_EQ(screen->txtLoginPhoneCode->text(), GetParam().phone);
    enterCode(kDemoCode);
    // The overlay can be gone before the content has changed, so the new screen is waited for. On
    // a failure the message shows where the app stopped.
    ASSERT_TRUE(runUntil([&] { return topScreen() == GetParam().firstScreen; })) << stateAsText();
    // A stack of one means the sign-in screen was replaced, not covered, so there is no way back
    // to it by navigation.
    EXPECT_EQ(contentStack().size(), 1u);

    advance(std::chrono::seconds(1));  // the content swap's animation
    auto bell = content()->topViewController()->navigationItem().rightBarButtonItem;
    ASSERT_TRUE(bell) << "the first screen carries the notification bell";
    // The button exists before its count does, so the badge is polled instead of read once.
    EXPECT_TRUE(runUntil([&] { return bell->badgeValue() == "3"; })) << "the demo's unread count";

    std::vector<std::string> menuIds;
    for (const auto& entry : menu()->menuListArr)
        menuIds.push_back(entry.id);
    EXPECT_EQ(menuIds, GetParam().menuIds);

    const auto stored = foundation::Keychain::standard().stringForName(api::kTokenItem);
    // EXPECT_TRUE on a comparison prints no operands when it fails, whereas EXPECT_EQ would write
    // the token into the test output.
    EXPECT_TRUE(stored == GetParam().token) << "the keychain holds the reply's token";
    // The user record is stored apart from the token, so the record must exist and must not have
    // that key.
    const auto record = api::storedUserInfo();
    ASSERT_TRUE(record);
    EXPECT_FALSE(record->contains("token"));
    // Searches the raw text of the file, so the token would be found under whichever key it had
    // been written.
    EXPECT_EQ(fileText(foundation::UserDefaults::standard().path()).find(GetParam().token),
              std::string::npos)
        << "the token never reaches the preference file";
    // Covers everything logged up to this point, including the lines of both sign-in requests.
    for (const auto& line : foundation::loggedLines()) {
        EXPECT_EQ(line.find(GetParam().token), std::string::npos) << "a log line carries the token";
        EXPECT_EQ(line.find(kDemoCode), std::string::npos) << "a log line carries the code";
    }
}

// The sequence is the order in which the menu shows its entries, which is not numeric: 12 stands
// between 4 and 5.
const std::vector<std::string> kFarmerMenu = {"0",  "1",  "3", "4",  "12", "5",  "6",  "7", "8",
                                              "13", "14", "9", "15", "16", "17", "18", "19"};
const std::vector<std::string> kDealerMenu = {"5", "2", "10", "11", "6", "7", "8", "14"};

// Four kinds of user share two outcomes. Loyalty gets the farmer's screen and menu, and adminUser
// gets the dealer's, while each has its own token.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoginViewControllerSignInTest,
    ::testing::Values(
        SignInCase{"Farmer", kFarmerPhone, "firstViewController", "demo-token-farmer", kFarmerMenu},
        SignInCase{"Dealer", "05550000002", "messageVC", "demo-token-dealer", kDealerMenu},
        SignInCase{"Loyalty", "05550000003", "firstViewController", "demo-token-loyalty",
                   kFarmerMenu},
        SignInCase{"AdminUser", "05550000004", "messageVC", "demo-token-adminUser", kDealerMenu}),
    CaseName{});

// nextAction is the value from the earlier code request and reply is the body of the check. The
// outcome depends on both.
struct CheckCase {
    std::string name;
    std::string nextAction;
    json::Json reply;
    shell::CodeCheckOutcome outcome;
};

// The rule of the code check's reply, where it lives, without the app.
class LoginViewControllerCheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(LoginViewControllerCheckTest, CodeCheckReplyDecidesWhatFollows) {
    const CheckCase& tested = GetParam();
    EXPECT_EQ(shell::codeCheckOutcome(tested.reply, tested.nextAction), tested.outcome);
}

json::Json farmerRecord() {
    return {{"type", "farmer"}, {"menu", {0, 5}}, {"etkPopup", 0}, {"token", "tok-check-1"}};
}

using Outcome = shell::CodeCheckOutcome;

// With status 200 only nextAction counts: "login" signs in, and "register" begins registration
// even though data is null. With status 400 data decides. A null data means the code was not
// found, a null action means a wrong code, and a missing action means Stay, so null and missing
// are different cases. With status 500 a null data gives Stay, not CodeNotFound.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoginViewControllerCheckTest,
    ::testing::Values(
        CheckCase{
            "LoginSignsIn", "login", {{"status", 200}, {"data", farmerRecord()}}, Outcome::SignIn},
        CheckCase{"OtherNextActionBeginsRegistration",
                  "register",
                  {{"status", 200}, {"data", nullptr}},
                  Outcome::Register},
        CheckCase{"DataNull", "login", refused(nullptr), Outcome::CodeNotFound},
        CheckCase{"ActionNull", "login", refused({{"action", nullptr}}), Outcome::WrongCode},
        CheckCase{"NotActiveDealer", "login", refused({{"action", "notActiveDealer"}}),
                  Outcome::WaitingDealer},
        CheckCase{"OtherAction", "login", refused({{"action", "blocked"}}), Outcome::Stay},
        CheckCase{"NoAction", "login", refused(json::Json::object()), Outcome::Stay},
        CheckCase{"OtherStatus", "login", {{"status", 500}, {"data", nullptr}}, Outcome::Stay}),
    CaseName{});

// The rule's outcome reaches the screen: one refusal through the launched app.
TEST_F(LoginViewControllerTest, CodeCheckOfAnUnknownCodeShowsItsAlertAndKeepsTheCodeStep) {
    // The next action "login" is what sends the code to farmer/login, so the reply programmed
    // below is the one that gets used.
    api().on("sms/get", Reply::envelope({{"nextAction", "login"}, {"hash", "h-1"}}));
    api().on("farmer/login", Reply::json(200, refused(nullptr)));
    launchToLogin();
    askForCode(kFarmerPhone);
    enterCode("4711");
    EXPECT_EQ(stateAsText(), "alert Hata|Kod bulunamadı|Tamam");
}

TEST_F(LoginViewControllerTest, BellOfFirstScreenOpensNotificationList) {
    launchToLogin();
    askForCode(kFarmerPhone);
    enterCode(kDemoCode);
    ASSERT_TRUE(runUntil([&] { return topScreen() == "firstViewController"; }));
    advance(std::chrono::seconds(1));
    auto bell = content()->topViewController()->navigationItem().rightBarButtonItem;
    ASSERT_TRUE(runUntil([&] { return bell->isBadgeVisible(); }));
    screenshot("home-with-bell");
    bell->tap();
    // Gives the presentation its time before the presented controller is looked up.
    advance(std::chrono::seconds(1));
    auto list = std::dynamic_pointer_cast<shell::NotificationViewController>(presented());
    ASSERT_TRUE(list);
    // The demo sends four rows while the badge counts 3, so the number of rows and the unread
    // count are separate values.
    EXPECT_TRUE(runUntil([&] { return list->tblNotification->numberOfRows(0) == 4; }));
    EXPECT_TRUE(list->lblInfo->isHidden());
    screenshot("notification-list");
}

TEST_F(LoginViewControllerTest, WaitingDealerGoesBackToEmptyPhoneStep) {
    // Only the check is replaced. The code request still gets the demo's reply, which leads to
    // farmer/login for this phone.
    api().on("farmer/login", Reply::json(200, refused({{"action", "notActiveDealer"}})));
    launchToLogin();
    askForCode(kFarmerPhone);
    enterCode("4711");
    ASSERT_EQ(screen->completeRegistrationButton->titleForState(ui::ControlState::Normal),
              "Geriye Dön");
    // The phone number is already cleared while the final panel is showing, before the button is
    // tapped.
    EXPECT_EQ(screen->txtLoginPhone->text(), "");
    screen->completeRegistrationButton->tap();
    EXPECT_EQ(stateAsText(), "phone step");
    EXPECT_TRUE(screen->viewRegister->isHidden());
    // Joining the three fields lets one comparison prove that all of them are empty.
    EXPECT_EQ(screen->txtLoginCode->text() + screen->txtLoginPhone->text() +
                  screen->txtLoginPhoneCode->text(),
              "");
    // The same button can finish a registration or go back, so the count shows that going back
    // sent no second sign-in.
    EXPECT_EQ(api().requestsFor("farmer/login").size(), 1u);
}

TEST_F(LoginViewControllerTest, TypeChoiceGoesBackToEmptyPhoneStep) {
    // With "register" as next action the code goes to sms/check, and a 200 there opens the type
    // choice without needing any data.
    api().on("sms/get", Reply::envelope({{"nextAction", "register"}, {"hash", "h-1"}}));
    api().on("sms/check", Reply::json(200, {{"status", 200}, {"data", nullptr}}));
    launchToLogin();
    askForCode(kFarmerPhone);
    enterCode("4711");
    ASSERT_EQ(stateAsText(), "registration type choice");
    ASSERT_TRUE(screen->btnMemberShipBack->isShownInHierarchy());
    EXPECT_EQ(screen->btnMemberShipBack->currentTitle(), "Geriye Dön");
    screenshot("registration-type-choice");

    screen->btnMemberShipBack->tap();

    EXPECT_EQ(stateAsText(), "phone step");
    EXPECT_TRUE(screen->viewRegister->isHidden());
    EXPECT_TRUE(screen->btnLoginGetCode->isShownInHierarchy());
    EXPECT_EQ(screen->txtLoginCode->text() + screen->txtLoginPhone->text() +
                  screen->txtLoginPhoneCode->text(),
              "");
}

TEST_F(LoginViewControllerTest, RefusedCodeRequestShowsFirstErrorInReplyOrder) {
    // The two errors are deliberately not in alphabetical order. "phoneNumber" comes first in the
    // reply but "agreement" would come first if the keys were sorted, so the expected alert fails
    // if reply order is lost.
    api().on("sms/get",
             Reply::json(200, {{"status", 400},
                               {"data", nullptr},
                               {"errors",
                                {{"phoneNumber", "Geçersiz numara"}, {"agreement", "Onay yok"}}}}));
    launchToLogin();
    // Four digits are still sent to the server: the field limits how long a number may get, not
    // how short it may be.
    askForCode("0555");
    EXPECT_EQ(stateAsText(), "alert Uyarı|Geçersiz numara|Tamam");
    ASSERT_TRUE(tapAlertButton("Tamam"));
    // The alert needs time to leave, since stateAsText reports an alert ahead of the step below
    // it.
    advance(std::chrono::seconds(1));
    EXPECT_EQ(stateAsText(), "phone step");
}

TEST_F(LoginViewControllerTest, FailedCodeRequestOnlyHidesOverlay) {
    // Unlike a refusal, this fails at HTTP level and its body is not JSON. No alert follows, the
    // user stays on the phone step and no hash is stored.
    api().on("sms/get", Reply::html(500, "<html>bakım</html>"));
    launchToLogin();
    askForCode(kFarmerPhone);
    EXPECT_EQ(stateAsText(), "phone step");
    EXPECT_FALSE(hasPreference(api::kHashCodeKey));
}

TEST_F(LoginViewControllerTest, RegistrationPhoneAndCodeStepsAskWithRegisterType) {
    launchToLogin();
    screen->txtRegisterPhone->type("05559876543");
    // The registration steps are called as methods, without a button, so tapAndWait does not apply
    // and each step is awaited through the panel or alert it brings up.
    screen->getSmsCode();
    ASSERT_TRUE(runUntil([&] { return !screen->viewRegisterCode->isHidden(); }));
    EXPECT_TRUE(screen->viewRegisterPhone->isHidden());
    EXPECT_EQ(screen->txtRegisterPhoneCode->text(), "05559876543");
    EXPECT_EQ(api().lastRequestFor("sms/get")->queryValue("type"), "register");
    // This stored hash is what the code check further down has to send back.
    EXPECT_TRUE(preference(api::kHashCodeKey) == "demo-hash-register");

    // Hidden by hand so that the wait below can only end when validateSmsCode shows the panel
    // again.
    screen->viewRegisterInfo->setHidden(true);
    screen->txtRegisterCode->type(kDemoCode);
    screen->validateSmsCode();
    ASSERT_TRUE(runUntil([&] { return !screen->viewRegisterInfo->isHidden(); }));
    const auto checked = api().lastRequestFor("sms/check");
    ASSERT_TRUE(checked);
    EXPECT_EQ(checked->queryValue("type"), "register");
    EXPECT_TRUE(checked->queryValue("hash") == "demo-hash-register");

    // setText replaces the earlier code. Typing here would send 123456000000.
    screen->txtRegisterCode->setText("000000");
    screen->validateSmsCode();
    ASSERT_TRUE(runUntil([&] { return presentedAlert() != nullptr; }));
    EXPECT_EQ(alertAsText(), "Hata|Onay kodu doğrulanamadı lütfen tekrar deneyiniz.|Tamam");
    EXPECT_EQ(presentedAlert()->actions().at(0).style,
              ui::AlertController::Action::Style::Destructive);
}

TEST_F(LoginViewControllerTest, EmptyCodeShowsAlertAndSendsNothing) {
    launchToLogin();
    askForCode(kFarmerPhone);
    screen->btnLoginValidate->tap();
    EXPECT_EQ(stateAsText(), "alert Hata|Sms kodunu giriniz|Tamam");
    // Lets a request that was only queued go out before the two checks for none. Both commands are
    // checked because the next action decides which one a code would use.
    settle();
    EXPECT_TRUE(api().requestsFor("farmer/login").empty());
    EXPECT_TRUE(api().requestsFor("sms/check").empty());
}

// Pairs a next action with the command the code check must then go to.
struct ActionCase {
    std::string name;
    std::string nextAction;
    std::string command;
};

class LoginViewControllerActionTest : public LoginViewControllerTest,
                                      public ::testing::WithParamInterface<ActionCase> {};

TEST_P(LoginViewControllerActionTest, CheckSendsNextActionAsTypeAndUsesLoginOnlyForLogin) {
    api().on("sms/get", Reply::envelope({{"nextAction", GetParam().nextAction}, {"hash", "h-42"}}));
    // An unknown action leaves the screen as it is, so the request can be examined without a
    // sign-in or registration following it.
    api().on(GetParam().command, Reply::json(200, refused({{"action", "blocked"}})));
    launchToLogin();
    askForCode(kFarmerPhone);
    const auto asked = api().lastRequestFor("sms/get");
    ASSERT_TRUE(asked);
    // The sign-in step sends no type at all, whereas the registration step sends "register".
    EXPECT_EQ(asked->queryValue("type"), std::nullopt);
    EXPECT_EQ(asked->queryValue("phoneNumber"), kFarmerPhone);
    EXPECT_TRUE(preference(api::kHashCodeKey) == "h-42");

    enterCode("4711");
    const auto checked = api().lastRequestFor(GetParam().command);
    ASSERT_TRUE(checked) << requestsAsText();
    // The next action goes back exactly as it was received, so the capitalised "Login" is sent as
    // "Login".
    EXPECT_EQ(checked->queryValue("type"), GetParam().nextAction);
    EXPECT_EQ(checked->queryValue("do"), GetParam().command);
    EXPECT_EQ(checked->queryValue("deviceType"), "2");
    // The hash from the code request's reply must return with the code. As with the token, a
    // failure here prints neither value.
    EXPECT_TRUE(checked->queryValue("hash") == "h-42");
    EXPECT_TRUE(checked->queryValue("code") == "4711");
    // Nobody is signed in yet, so the check must go out without this header.
    EXPECT_EQ(checked->header("Authorization"), std::nullopt);
}

// The comparison with "login" is case-sensitive: "Login" goes to sms/check just as "register"
// does.
INSTANTIATE_TEST_SUITE_P(Cases, LoginViewControllerActionTest,
                         ::testing::Values(ActionCase{"Login", "login", "farmer/login"},
                                           ActionCase{"CapitalisedLogin", "Login", "sms/check"},
                                           ActionCase{"Register", "register", "sms/check"}),
                         CaseName{});

TEST_F(LoginViewControllerTest, DeviceIdIsThePushTokenAndLeftOutWithoutOne) {
    launchToLogin();
    askForCode(kFarmerPhone);
    // Both rounds use one launch, first without a push token and then with one, which shows that
    // the preference is read at each check and not once at loading.
    for (const std::optional<std::string>& pushToken :
         {std::optional<std::string>(), std::optional<std::string>("0af3")}) {
        if (pushToken) {
            foundation::UserDefaults::standard().setString(api::kNotifTokenKey, *pushToken);
        } else {
            foundation::UserDefaults::standard().removeObjectForKey(api::kNotifTokenKey);
        }
        // Without this the second round would add its code to the first one's.
        screen->txtLoginCode->setText("");
        enterCode("999999");
        const auto checked = api().lastRequestFor("farmer/login");
        ASSERT_TRUE(checked);
        // Compares optionals, so the round without a token requires the parameter to be absent. An
        // empty deviceId would fail.
        EXPECT_EQ(checked->queryValue("deviceId"), pushToken);
        // The demo refuses 999999 with an alert, which has to be gone before the next round can
        // use the screen.
        ASSERT_TRUE(tapAlertButton("Tamam"));
        advance(std::chrono::seconds(1));
    }
}

// field is a pointer to member, so a row can name a text field before a screen exists. edit
// answers whether the change was accepted, and length is the size of the text afterwards.
struct PhoneRuleCase {
    std::string name;
    std::shared_ptr<ui::TextField> LoginViewController::*field;
    std::string initial;
    std::function<bool(ui::TextField&)> edit;
    bool accepted;
    std::size_t length;
};

// The rule needs the screen only: it is made from the storyboard and its view loaded,
// without launching the application (its loading requests go to a stand-in).
class LoginViewControllerPhoneRuleTest : public PlatformTest,
                                         public ::testing::WithParamInterface<PhoneRuleCase> {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        api = std::make_unique<StubApi>();
        resources::registerMainStoryboard();
        screen = ui::instantiate<LoginViewController>(*ui::Storyboard::named("Main"), "loginVC");
        // Asking for the view is what loads it and sends the loading requests, so the stub must
        // already be in place.
        screen->view();
    }
    // The screen goes first, and settle lets its outstanding work finish while the stub can still
    // answer. Only then is the stub released.
    void TearDown() override {
        screen.reset();
        settle();
        api.reset();
        PlatformTest::TearDown();
    }

    std::unique_ptr<StubApi> api;
    std::shared_ptr<LoginViewController> screen;
};

TEST_P(LoginViewControllerPhoneRuleTest, PhoneFieldsStopAtElevenCharacters) {
    ui::TextField& field = *((*screen).*(GetParam().field));
    field.setText(GetParam().initial);
    EXPECT_EQ(GetParam().edit(field), GetParam().accepted);
    EXPECT_EQ(field.text().size(), GetParam().length);
}

const std::string kEleven = "05551234567";
const std::string kTen = "0555123456";
// type returns how many characters were taken, so 1 means accepted and 0 refused.
auto typeOne = [](ui::TextField& field) { return field.type("8") == 1; };
auto deleteOne = [](ui::TextField& field) { return field.deleteBackward(); };
auto pasteLong = [](ui::TextField& field) { return field.paste("123456789012345"); };

// A phone field refuses new characters once it holds eleven, and deletion still works there (11 to
// 10). The length before the edit is what counts: a field of ten takes a 15-character paste whole
// and ends at 25. The code and name fields have no such limit, so 11 and one more give 12.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoginViewControllerPhoneRuleTest,
    ::testing::Values(
        PhoneRuleCase{"LoginPhoneFullRefusesMore", &LoginViewController::txtLoginPhone, kEleven,
                      typeOne, false, 11},
        PhoneRuleCase{"LoginPhoneFullAllowsDeletion", &LoginViewController::txtLoginPhone, kEleven,
                      deleteOne, true, 10},
        PhoneRuleCase{"LoginPhoneOfTenTakesLongPaste", &LoginViewController::txtLoginPhone, kTen,
                      pasteLong, true, 25},
        PhoneRuleCase{"CodeStepPhoneFullRefusesMore", &LoginViewController::txtLoginPhoneCode,
                      kEleven, typeOne, false, 11},
        PhoneRuleCase{"RegisterPhoneFullRefusesMore", &LoginViewController::txtRegisterPhone,
                      kEleven, typeOne, false, 11},
        PhoneRuleCase{"RegisterCodeStepPhoneFullRefusesMore",
                      &LoginViewController::txtRegisterPhoneCode, kEleven, typeOne, false, 11},
        PhoneRuleCase{"CodeFieldIsNotLimited", &LoginViewController::txtLoginCode, kEleven, typeOne,
                      true, 12},
        PhoneRuleCase{"NameFieldIsNotLimited", &LoginViewController::txtName, kEleven, typeOne,
                      true, 12}),
    CaseName{});

TEST_F(LoginViewControllerTest, LogoutPanelShowsOnlyOnFirstSignInScreenAfterSignOut) {
    launchToLogin();
    EXPECT_TRUE(screen->viewLogout->isHidden());

    // Sets the mark that the next sign-in screen reads when it is loaded.
    foundation::UserDefaults::standard().setString(api::kIsLogoutKey, "YES");
    shell::showAsContent(*root(), "loginVC");
    auto afterSignOut = login();
    // The first screen is still held by the member, so its address cannot be reused and different
    // pointers do mean different screens.
    ASSERT_TRUE(afterSignOut && afterSignOut != screen);
    EXPECT_FALSE(afterSignOut->viewLogout->isHidden());
    // Showing the panel uses the mark up, which is why the third screen below starts without it.
    EXPECT_FALSE(hasPreference(api::kIsLogoutKey));
    afterSignOut->btnLoginBack->tap();
    EXPECT_TRUE(afterSignOut->viewLogout->isHidden());

    shell::showAsContent(*root(), "loginVC");
    auto next = login();
    ASSERT_TRUE(next && next != afterSignOut);
    EXPECT_TRUE(next->viewLogout->isHidden());
}

TEST_F(LoginViewControllerTest, RefusedKeychainSignsNobodyIn) {
    launchToLogin();
    const std::string keychainPath = foundation::Keychain::standard().path();
    std::filesystem::remove(keychainPath);
    // A directory in place of the keychain file makes storing the token fail. It is put there
    // after the launch, so start-up itself is not disturbed.
    std::filesystem::create_directories(keychainPath);

    askForCode(kFarmerPhone);
    enterCode(kDemoCode);
    EXPECT_EQ(stateAsText(),
              std::string("alert Uyarı|") + LoginViewController::kSignInFailedMessage + "|Tamam");
    // The refused token must leave nothing half done: no signed-in state and no user record,
    // although the server accepted the code.
    EXPECT_FALSE(api::isSignedIn());
    EXPECT_FALSE(hasPreference(api::kUserInfoKey));
}

TEST_F(LoginViewControllerTest, LoadingAsksForTermsCitiesAndEditorLists) {
    launchToLogin();
    std::vector<std::string> slugs;
    // A request without a slug becomes an empty string, so it shows up as a difference in the list
    // instead of being skipped.
    for (const auto& request : api().requestsFor("page/detail"))
        slugs.push_back(request.queryValue("slug").value_or(""));
    std::sort(slugs.begin(), slugs.end());  // the two pages are asked for side by side
    EXPECT_EQ(slugs, (std::vector<std::string>{"conditions-of-use", "kvkk"}));
    EXPECT_EQ(screen->arrCities.size(), 6u);
    EXPECT_EQ(screen->arrPlants.size(), 6u);
    ASSERT_EQ(screen->arrProducts.size(), 3u);
    EXPECT_EQ(screen->arrProducts[0]["name"], "Velora® 250 EC");
    // The id stays a JSON number, not text.
    EXPECT_EQ(screen->arrProducts[0]["id"], 11);
    EXPECT_TRUE(screen->btn1Enb && !screen->btn1Enb->isEnabled());
    EXPECT_EQ(screen->txtLoginPhoneCode->textContentType(), ui::TextContentType::OneTimeCode);
    EXPECT_TRUE(content()->isNavigationBarHidden());
    screenshot("login");
}

}  // namespace
}  // namespace vlm::testing
