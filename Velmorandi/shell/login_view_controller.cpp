/*
 * Runs the sign-in and registration screen: creates its panels, passes their button taps to the
 * part in charge and sends the SMS code requests. The controller is itself the outlets object of
 * its parts, so they and this code work on the same views. Signing in requests a code, keeps the
 * returned hash and next action, then checks the code and lets codeCheckOutcome decide between
 * signing in, registering and a message. In the wizard, registerType decides which data step and
 * which registration call follow. buildPanels must run before anything touches an outlet.
 */
#include "Velmorandi/shell/login_view_controller.h"

#include <initializer_list>

#include "Velmorandi/api/sms_request.h"
#include "Velmorandi/api/stored_state.h"
#include "Velmorandi/shell/login_form.h"
#include "Velmorandi/shell/show_as_content.h"
#include "Velmorandi/widgets/ui_helpers.h"
#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/user_defaults.h"
#include "platform/json/dictionary.h"
#include "platform/ui/alert_controller.h"
#include "platform/ui/attributed_string.h"
#include "platform/ui/button.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/text_field.h"
#include "platform/ui/weak_action.h"

namespace vlm::shell {
namespace {

using namespace login_form;
namespace dict = json::dict;
using Style = ui::AlertController::Action::Style;

constexpr const char* kUnknownErrorText = "İşleminiz gerçekleştirilemedi, lütfen tekrar deneyiniz.";

// The digits of the pattern 05XX XXX XX XX without its spaces: 4 + 3 + 2 + 2.
constexpr std::size_t kPhoneLength = 11;

// A missing value removes the key, so a hash left from an earlier request cannot be sent along
// with a newer code.
void storeOrRemove(const char* key, const std::optional<std::string>& value) {
    auto& defaults = foundation::UserDefaults::standard();
    if (value) {
        defaults.setString(key, *value);
    } else {
        defaults.removeObjectForKey(key);
    }
}

}  // namespace

// Loading.

void LoginViewController::viewDidLoad() {
    view()->setBackgroundColor(ui::Color::whiteColor());
    // Comes first because the parts create the views that the lines below use.
    buildPanels();
    wireTextFields();

    txtLoginPhoneCode->setTextContentType(ui::TextContentType::OneTimeCode);

    webKVKK->setNavigationDelegate(ui::sharedOwner(this));
    for (const auto& button : {btn1Enb, btn2Enb, btn3Enb})
        button->setEnabled(false);
    if (auto navigation = navigationController())
        navigation->setNavigationBarHidden(true);
    arrCities = json::Json::array();
    arrCounties = json::Json::array();
    loadWebviewETK();

    // Starting state: sign-in on show at its phone step, registration hidden. The hidden views get
    // alpha 1 too, so clearing the hidden flag is enough to show them later.
    viewLogin->setAlpha(1);
    viewLogin->setHidden(false);
    viewRegister->setAlpha(1);
    viewRegister->setHidden(true);
    viewRegisterPhone->setAlpha(1);
    viewRegisterPhone->setHidden(false);
    loginPanel_->showPhoneStep();
    memberShipView->setHidden(false);

    getCities();
    // The lists are emptied before getPlants and getProducts are called, so the reset cannot wipe
    // what those calls bring.
    arrFarms = json::Json::array();
    arrPlants = json::Json::array();
    arrProducts = json::Json::array();
    arrSelectedProducts = json::Json::array();
    // No list has an index of -1, so no plant counts as chosen yet.
    selectedPlantIndex = -1;
    getPlants();
    getProducts();
    getInfo();

    auto& defaults = foundation::UserDefaults::standard();
    // The presence of the key matters, not its value. It is removed once read, so the notice
    // appears once after a sign-out and not at each later load.
    const bool afterSignOut = defaults.hasKey(api::kIsLogoutKey);
    viewLogout->setHidden(!afterSignOut);
    if (afterSignOut)
        defaults.removeObjectForKey(api::kIsLogoutKey);

    webKVKK->setScrollBounces(false);
}

// The parts, in the order their panels stack (the last on top).
void LoginViewController::buildPanels() {
    auto root = view();
    root->addSubview(makeHeader());
    auto screen = ui::sharedOwner(this);
    loginPanel_ = std::make_unique<LoginPhonePanel>(*this, root, screen);
    registerPanel_ = std::make_unique<RegisterPanel>(*this, root, screen);
    personStep_ = std::make_unique<RegisterPersonStep>(*this);
    farmerStep_ = std::make_unique<RegisterFarmerStep>(*this);
    dealerStep_ = std::make_unique<RegisterDealerStep>(*this);
    logoutNotice_ = std::make_unique<LogoutNoticePanel>(*this, root, screen);
    termsPanels_ = std::make_unique<TermsPanels>(*this, root, screen);
    // ciftciTarlaView is handed over as it is at this moment, so the part that creates it has to
    // be made before this line.
    cropEditorPanels_ = std::make_unique<CropEditorPanels>(*this, root, ciftciTarlaView, screen);
}

// A field missing from this list would get neither the return key's handling nor, for the phone
// fields, the length limit, since both come through the delegate.
void LoginViewController::wireTextFields() {
    for (const auto& field : {txtLoginPhone, txtLoginPhoneCode, txtLoginCode, txtRegisterPhone,
                              txtRegisterPhoneCode, txtRegisterCode, txtName, txtLastName, txtMail,
                              txtCity, txtCounty, bayiAdiText, vergiNoText, tcKimlikText}) {
        field->setDelegate(ui::sharedOwner(this));
    }
}

// Texts of the terms panels, the city list and the editor's lists.

void LoginViewController::getInfo() {
    termsPanels_->loadTermsText(progressHost());
}

void LoginViewController::loadWebviewETK() {
    webviewETK->setNavigationDelegate(ui::sharedOwner(this));
    termsPanels_->loadNoticeText();
}

void LoginViewController::getCities() {
    personStep_->getCities();
}

void LoginViewController::getCounties() {
    personStep_->getCounties();
}

void LoginViewController::getPlants() {
    cropEditorPanels_->editor().getPlants();
}

void LoginViewController::getProducts() {
    cropEditorPanels_->editor().getProducts();
}

// Actions.

void LoginViewController::loginBack() {
    viewLogout->setHidden(true);
}

// One button serves two purposes, told apart by its title: with kBackTitle it leads back to
// signing in, otherwise it sends the registration for the chosen type. The title is thus part of
// the state, and code that sets it must use that constant. With no type chosen nothing happens.
void LoginViewController::finishRegistration() {
    if (completeRegistrationButton->titleForState(ui::ControlState::Normal) == kBackTitle) {
        backToPhoneStep();
    } else if (registerType == "farmer") {
        farmerStep_->registerFarmer();
    } else if (registerType == "dealer") {
        dealerStep_->registerDealer();
    }
}

void LoginViewController::backFromFinalStep() {
    view()->endEditing(true);
    // The panel decides where to go back to; it is also the one that registrationRefused gives the
    // server's reply to.
    switch (registerPanel_->takeStepBeforeFinal()) {
        case RegisterStep::Phone:
            backToPhoneStep();
            break;
        case RegisterStep::PersonalData:
            registerPanel_->showInfoStep();
            registerPanel_->showPersonalData();
            break;
        case RegisterStep::FarmOrDealerData:
            registerPanel_->showFarmStep(registerType == "dealer");
            collFarms->reloadData();
            break;
    }
}

// Nothing is sent; the wizard's typed data stays for a later registration.
void LoginViewController::backToPhoneStep() {
    hideOverlayPanels();
    loginPanel_->clearFields();
    viewLogin->setHidden(false);
    viewRegister->setHidden(true);
    for (const auto& panel : {viewLogin, viewRegister, viewRegisterPhone})
        panel->setAlpha(1);
    viewRegisterPhone->setHidden(false);
    loginPanel_->showPhoneStep();
}

// Reached from the phone step's link and also from didValidateSmsCode, when the code was right but
// the number is not to be signed in. The keyboard is closed first, as the field being edited is
// about to be hidden.
void LoginViewController::openRegisterView() {
    view()->endEditing(true);
    registerPanel_->showTypeChoice();
    viewLogin->setHidden(true);
}

// The wizard's steps.

void LoginViewController::farmerButtonTapped() {
    registerPanel_->showPersonalData();
    registerType = "farmer";
    canOpenKvkkView();
}

void LoginViewController::dealerButtonTapped() {
    registerPanel_->showPersonalData();
    registerType = "dealer";
    canOpenKvkkView();
}

void LoginViewController::canOpenKvkkView() {
    termsPanels_->presentTermsAlert(presenter(), ui::sharedOwner(this));
}

void LoginViewController::selectCity() {
    personStep_->selectCity();
}

void LoginViewController::selectCounty() {
    personStep_->selectCounty();
}

void LoginViewController::continueToActivation() {}

void LoginViewController::checkDealer() {
    dealerStep_->checkDealer();
}

void LoginViewController::continueToInfo() {
    view()->endEditing(true);
    registerPanel_->showInfoStep();
}

// Incomplete personal data keeps the user on the present step with a message. The dealer flag
// picks which form the next step shows.
void LoginViewController::continueToFarm() {
    view()->endEditing(true);
    if (!personStep_->isComplete()) {
        showAlert("Uyarı", "Kişisel bilgilerinizi giriniz.");
        return;
    }
    registerPanel_->showFarmStep(registerType == "dealer");
}

// A farmer goes straight to the final step. A dealer does not: complete data leads to checkDealer,
// and showing the next step is left to that check.
void LoginViewController::continueToFinish() {
    if (registerType == "farmer") {
        view()->endEditing(true);
        registerPanel_->showFinalStep();
    } else if (registerType == "dealer") {
        if (!dealerStep_->isComplete()) {
            showAlert("Uyarı", "Bayi bilgilerini giriniz.");
            return;
        }
        checkDealer();
    }
}

// The terms panels.

void LoginViewController::acceptKVKK() {
    termsPanels_->showConsentWithNotice();
}

void LoginViewController::closeETKView() {
    termsPanels_->hideConsent();
}

void LoginViewController::openETKWebView() {
    termsPanels_->showNotice();
}

void LoginViewController::closeETKWebView() {
    termsPanels_->hideNotice();
}

// ui::WebViewNavigationDelegate:

void LoginViewController::webViewDidFinishNavigation(ui::WebView&) {
    webKVKK->setContentSize({webKVKK->frame().width, webKVKK->contentSize().height});
}

// The handler is called exactly once on each path, as a web view waits for its answer. Navigations
// other than a tapped mail link are allowed, including the loading of the texts themselves. A mail
// link opens the composer and is cancelled, so the web view does not try to load the address.
void LoginViewController::decidePolicyForNavigationAction(
    ui::WebView&, const ui::NavigationAction& action,
    std::function<void(ui::NavigationActionPolicy)> decisionHandler) {
    const bool mailLink = action.type == ui::NavigationAction::Type::LinkActivated &&
                          action.url.find("mailto:") != std::string::npos;
    if (!mailLink) {
        decisionHandler(ui::NavigationActionPolicy::Allow);
        return;
    }
    composeMailForLink(*this, ui::sharedOwner(this), action.url);
    decisionHandler(ui::NavigationActionPolicy::Cancel);
}

// ui::MailComposeViewControllerDelegate:

void LoginViewController::mailComposeControllerDidFinish(ui::MailComposeViewController&,
                                                         ui::MailComposeResult) {
    dismissViewController(true);
}

// Registration's request for a code, marked by the query type "register". It uses the same
// gettingCode_ as the sign-in request, but without an overlay.
void LoginViewController::getSmsCode() {
    if (!gettingCode_.beginWithoutOverlay())
        return;
    api::SmsRequest request;
    request.phoneNumber = txtRegisterPhone->text();
    request.doParam = "sms/get";
    request.queryType = "register";
    // Success and failure both pass through then, so the progress begun above ends either way and
    // the button can be used again.
    request.getSmsCode(
        gettingCode_.then(ui::strongAction(this, &LoginViewController::didReceiveRegisterCode)),
        gettingCode_.then(widgets::silentFailure(widgets::Silent::Retry)));
}

void LoginViewController::didReceiveRegisterCode(const json::Json& reply) {
    if (api::replyStatus(reply) != 200) {
        showFirstError(reply);
        return;
    }
    storeOrRemove(api::kHashCodeKey, dict::string(dict::path(reply, {"data", "hash"})));
    // The step changes only after a reply of 200; a refusal shows its message and leaves the
    // number in place to be corrected.
    viewRegisterPhone->setHidden(true);
    viewRegisterCode->setHidden(false);
    txtRegisterPhoneCode->setText(txtRegisterPhone->text());
}

void LoginViewController::validateSmsCode() {
    if (!checkingCode_.beginWithoutOverlay())
        return;
    api::SmsRequest request;
    // Registration and sign-in keep the hash under the same key, so the code is checked against
    // the one requested last.
    request.hashID = foundation::UserDefaults::standard().stringForKey(api::kHashCodeKey);
    request.validationCode = txtRegisterCode->text();
    request.doParam = "sms/check";
    request.queryType = "register";
    request.validateSmsCode(
        checkingCode_.then(ui::strongAction(this, &LoginViewController::didValidateRegisterCode)),
        checkingCode_.then(widgets::silentFailure(widgets::Silent::Retry)));
}

// Any status but 200 gives the same message, and the code step stays open for another try.
void LoginViewController::didValidateRegisterCode(const json::Json& reply) {
    if (api::replyStatus(reply) != 200) {
        showAlert("Hata", "Onay kodu doğrulanamadı lütfen tekrar deneyiniz.", Style::Destructive);
        return;
    }
    viewRegisterActivation->setHidden(true);
    viewRegisterInfo->setHidden(false);
}

void LoginViewController::getSmsCodeForLogin() {
    txtLoginCode->becomeFirstResponder();
    if (!gettingCode_.begin(progressHost()))
        return;
    // No query type is set here, unlike in getSmsCode: the reply's nextAction tells whether this
    // number signs in or registers.
    api::SmsRequest request;
    request.phoneNumber = txtLoginPhone->text();
    request.doParam = "sms/get";
    request.getSmsCode(
        gettingCode_.then(ui::strongAction(this, &LoginViewController::didReceiveSmsCode)),
        gettingCode_.then(widgets::silentFailure(widgets::Silent::Retry)));
}

void LoginViewController::didReceiveSmsCode(const json::Json& reply) {
    if (api::replyStatus(reply) != 200) {
        showFirstError(reply);
        return;
    }
    // Without both texts the code step could only guess where the code goes (a guess of
    // registration would register a known number): the phone step stays.
    const json::Json* nextAction = dict::path(reply, {"data", "nextAction"});
    const json::Json* hash = dict::path(reply, {"data", "hash"});
    if (!nextAction || !nextAction->is_string() || !hash || !hash->is_string()) {
        showAlert("Uyarı", kUnknownErrorText);
        return;
    }
    // Both texts are checked before either is kept, so an incomplete reply leaves the earlier pair
    // unchanged. actionType then chooses the call in validateSmsCodeForLogin and the meaning of a
    // 200 in codeCheckOutcome.
    actionType = nextAction->get<std::string>();
    storeOrRemove(api::kHashCodeKey, hash->get<std::string>());
    loginPanel_->showCodeStep();
}

void LoginViewController::validateSmsCodeForLogin() {
    // An empty code is caught before the progress begins, so no overlay appears and nothing is
    // sent.
    if (txtLoginCode->text().empty()) {
        showAlert("Hata", "Sms kodunu giriniz");
        return;
    }
    if (!checkingCode_.begin(progressHost()))
        return;
    const auto& defaults = foundation::UserDefaults::standard();
    api::SmsRequest request;
    request.hashID = defaults.stringForKey(api::kHashCodeKey);
    request.validationCode = txtLoginCode->text();
    // With "login" one call both checks the code and returns the user record that signInWith
    // stores. With another action the code is merely checked, and registration follows.
    request.doParam = actionType == "login" ? "farmer/login" : "sms/check";
    request.queryType = actionType;
    request.deviceType.emplace("2");
    request.deviceID = defaults.stringForKey(api::kNotifTokenKey);
    request.validateSmsCode(
        checkingCode_.then(ui::strongAction(this, &LoginViewController::didValidateSmsCode)),
        checkingCode_.then(widgets::silentFailure(widgets::Silent::Retry)));
}

// Reads the reply without touching the screen. A 200 means signing in just for the action "login";
// an action that is not set counts as registering. With status 400 the shape of the data decides:
// `data` null is CodeNotFound, `data` with a null `action` is WrongCode, and the action
// "notActiveDealer" is WaitingDealer. What fits none of these is Stay.
CodeCheckOutcome codeCheckOutcome(const json::Json& reply,
                                  const std::optional<std::string>& actionType) {
    const long long status = api::replyStatus(reply);
    if (status == 200)
        return actionType == "login" ? CodeCheckOutcome::SignIn : CodeCheckOutcome::Register;
    if (status != 400)
        return CodeCheckOutcome::Stay;
    // A missing `data` and a null one differ: null means the code was not found, while a missing
    // one falls through to Stay.
    const json::Json* data = dict::find(reply, "data");
    if (data && data->is_null())
        return CodeCheckOutcome::CodeNotFound;
    const json::Json* action = data ? dict::find(*data, "action") : nullptr;
    if (action && action->is_null())
        return CodeCheckOutcome::WrongCode;
    return dict::string(action) == "notActiveDealer" ? CodeCheckOutcome::WaitingDealer
                                                     : CodeCheckOutcome::Stay;
}

void LoginViewController::didValidateSmsCode(const json::Json& reply) {
    switch (codeCheckOutcome(reply, actionType)) {
        case CodeCheckOutcome::SignIn:
            signInWith(reply);
            break;
        case CodeCheckOutcome::Register:
            openRegisterView();
            break;
        case CodeCheckOutcome::CodeNotFound:
            showAlert("Hata", "Kod bulunamadı");
            break;
        case CodeCheckOutcome::WrongCode:
            showAlert("Hata", "Lütfen kodu doğru giriniz");
            break;
        case CodeCheckOutcome::WaitingDealer:
            showWaitingDealer();
            break;
        // Nothing is shown and the code step stays as it is, so the code can be sent again.
        case CodeCheckOutcome::Stay:
            break;
    }
}

// The user record is stored and its token kept in the keychain; a token the keychain
// refuses signs nobody in, so no half-signed-in state without a token can arise.
void LoginViewController::signInWith(const json::Json& reply) {
    const json::Json* data = dict::find(reply, "data");
    // The tests run from left to right, so signIn is called only with an object. When it fails,
    // the method returns before a first screen is chosen.
    if (!data || !data->is_object() || !api::signIn(*data, this)) {
        showAlert("Uyarı", kSignInFailedMessage);
        return;
    }
    // A record without a type gives an empty text and so opens "messageVC", like any type other
    // than "farmer" and "loyalty".
    const std::string type = dict::string(dict::find(*data, "type")).value_or("");
    const bool farmerHome = type == "farmer" || type == "loyalty";
    const char* firstScreen = farmerHome ? "firstViewController" : "messageVC";
    // Storing the sign-in and building the first screen are two turns of the loop, so the
    // loop gets back to its input and timers between the two.
    std::weak_ptr<LoginViewController> weakSelf = ui::weakOwner(this);
    // The screen is held weakly: if it is gone when the loop gets to this, nothing is shown.
    // firstScreen points to a string literal, so it outlives this method.
    foundation::dispatchAsync([weakSelf, firstScreen] {
        if (auto screen = weakSelf.lock())
            showAsContent(*screen, firstScreen);
    });
}

// The sign-in fields are emptied while hidden, so a later return to the phone step does not show
// the old number and code.
void LoginViewController::showWaitingDealer() {
    hideOverlayPanels();
    viewLogin->setHidden(true);
    loginPanel_->clearFields();
    registerPanel_->showWaitingFinal(RegisterDealerStep::kWaitingText);
}

// The terms panels and the sign-out notice.
void LoginViewController::hideOverlayPanels() {
    for (const auto& panel : {viewKVKK, viewETK, viewETKWeb, viewLogout})
        panel->setHidden(true);
}

// ui::TextFieldDelegate:

bool LoginViewController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

bool LoginViewController::textFieldShouldChangeCharacters(ui::TextField& field, std::size_t,
                                                          std::size_t,
                                                          const std::string& replacement) {
    // All the fields share this delegate, so the phone fields are recognised by address, not by
    // content.
    const bool phoneField = &field == txtLoginPhone.get() || &field == txtLoginPhoneCode.get() ||
                            &field == txtRegisterPhone.get() ||
                            &field == txtRegisterPhoneCode.get();
    // An empty replacement is a deletion and has to pass, or a full phone field could no longer be
    // corrected.
    if (!phoneField || replacement.empty())
        return true;
    // Measures the text before the change: at 10 characters one more typed digit is accepted and
    // makes 11, at 11 it is refused.
    return ui::utf16Length(field.text()) < kPhoneLength;
}

// widgets::PopListDelegate:

void LoginViewController::popListDelegateMethod(widgets::PopList& list) {
    rel();
    personStep_->didChoose(list);
}

void LoginViewController::rel() {
    dropDownCityCounty.reset();
}

// widgets::CropEditorDelegate:

ui::ViewController& LoginViewController::cropEditorScreen() {
    return *this;
}

// Helpers.

// The navigation controller presents the screen's alerts, as on the phone.
ui::ViewController& LoginViewController::presenter() {
    auto navigation = navigationController();
    return navigation ? static_cast<ui::ViewController&>(*navigation) : *this;
}

// The overlay goes on the navigation controller's view when there is one, so it covers more than
// this screen's own; otherwise on this view.
std::shared_ptr<ui::View> LoginViewController::progressHost() {
    auto navigation = navigationController();
    return navigation ? navigation->view() : view();
}

// The single button has no handler, so closing the alert changes nothing else on the screen.
void LoginViewController::showAlert(const std::string& title, const std::string& message,
                                    Style style) {
    auto alert = ui::AlertController::make(title, message);
    alert->addAction({"Tamam", style, nullptr});
    widgets::presentAlert(presenter(), alert);
}

// Besides showing the error, the reply is handed to registerPanel_, which backFromFinalStep later
// asks for the step to return to.
void LoginViewController::registrationRefused(const json::Json& reply) {
    showFirstError(reply);
    registerPanel_->rememberRefusal(reply);
}

// The first value of `errors` in the reply's order; a fixed text when there is none.
void LoginViewController::showFirstError(const json::Json& reply) {
    const json::Json* first = dict::firstValue(dict::find(reply, "errors"));
    showAlert("Uyarı", first ? dict::description(first) : kUnknownErrorText);
}

}  // namespace vlm::shell
