#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Velmorandi/shell/crop_editor_panels.h"
#include "Velmorandi/shell/login_phone_panel.h"
#include "Velmorandi/shell/logout_notice_panel.h"
#include "Velmorandi/shell/register_dealer_step.h"
#include "Velmorandi/shell/register_farmer_step.h"
#include "Velmorandi/shell/register_panel.h"
#include "Velmorandi/shell/register_person_step.h"
#include "Velmorandi/shell/terms_panels.h"
#include "Velmorandi/widgets/pop_list.h"
#include "Velmorandi/widgets/request_progress.h"
#include "platform/json/json.h"
#include "platform/ui/alert_controller.h"
#include "platform/ui/mail_composer.h"
#include "platform/ui/text_field.h"
#include "platform/ui/view.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/web_view.h"

namespace vlm::shell {

// What the reply to the code check of the sign-in leads to. actionType is the sms/get
// reply's nextAction: "login" signs in, anything else goes on to registration.
enum class CodeCheckOutcome {
    SignIn,
    Register,
    CodeNotFound,   // "Kod bulunamadı"
    WrongCode,      // "Lütfen kodu doğru giriniz"
    WaitingDealer,  // the dealer's account awaits activation
    Stay,           // nothing changes: the code step stays
};
CodeCheckOutcome codeCheckOutcome(const json::Json& reply,
                                  const std::optional<std::string>& actionType);

// The sign-in screen ("loginVC"): a mobile number, a code sent by SMS, and the server
// either signs the user in or sends the user on to registration. Every step is a panel of
// this one screen, shown and hidden in code; nothing is pushed. Each group of panels is a
// part the screen owns (built in viewDidLoad, talking back through its delegate); the
// panels' views are the screen's outlets, inherited from the parts' outlet structs, so
// `screen->txtLoginPhone` and the like name them.
class LoginViewController : public ui::ViewController,
                            public LoginPhoneOutlets,
                            public RegisterOutlets,
                            public RegisterDealerOutlets,
                            public LogoutNoticeOutlets,
                            public TermsOutlets,
                            public CropEditorOutlets,
                            public LoginPhonePanelDelegate,
                            public RegisterPanelDelegate,
                            public LogoutNoticePanelDelegate,
                            public TermsPanelsDelegate,
                            public ui::MailComposeViewControllerDelegate,
                            public ui::TextFieldDelegate,
                            public ui::WebViewNavigationDelegate,
                            public widgets::PopListDelegate,
                            public widgets::CropEditorDelegate {
  public:
    static constexpr const char* kStoryboardIdentifier = "loginVC";

    // The open city or county drop-down list, if any.
    std::shared_ptr<widgets::PopList> dropDownCityCounty;
    json::Json arrCities = json::Json::array();    // {id, name} of "region/cities"
    json::Json arrCounties = json::Json::array();  // {id, name} of "region/counties"
    // The nextAction of the last successful "sms/get" on the sign-in path.
    std::optional<std::string> actionType;
    std::string registerType;  // "farmer" or "dealer"

    void viewDidLoad() override;

    // Loads of the terms texts, the city list and the editor's lists.
    void getInfo();
    void loadWebviewETK();
    void getCities();
    void getCounties();
    void getPlants();
    void getProducts();

    // LogoutNoticePanelDelegate:
    void loginBack() override;
    // RegisterPanelDelegate:
    void getSmsCode() override;
    void validateSmsCode() override;
    void farmerButtonTapped() override;
    void dealerButtonTapped() override;
    void selectCity() override;
    void selectCounty() override;
    void continueToInfo() override;
    void continueToFarm() override;
    void continueToFinish() override;
    // Sends the registration, or with the title "Geriye Dön" goes back to the phone step.
    void finishRegistration() override;
    // From the last step back to the data a refusal named, else to the fields or dealer data.
    void backFromFinalStep() override;
    void backToPhoneStep() override;
    void continueToActivation();
    // The server's check of the dealer's data; on success the last step.
    void checkDealer();
    // The alert that leads to the terms or, accepted, to the consent choices.
    void canOpenKvkkView();
    // LoginPhonePanelDelegate:
    void openRegisterView() override;
    void getSmsCodeForLogin() override;
    void validateSmsCodeForLogin() override;

    // TermsPanelsDelegate:
    void acceptKVKK() override;
    void closeETKView() override;
    void openETKWebView() override;
    void closeETKWebView() override;

    // ui::WebViewNavigationDelegate:
    void webViewDidFinishNavigation(ui::WebView& webView) override;
    // A tapped "mailto:" link goes to the mail composer (or the alert that there is no
    // mail program) and the navigation is cancelled; everything else loads.
    void decidePolicyForNavigationAction(
        ui::WebView& webView, const ui::NavigationAction& action,
        std::function<void(ui::NavigationActionPolicy)> decisionHandler) override;
    // ui::MailComposeViewControllerDelegate:
    void mailComposeControllerDidFinish(ui::MailComposeViewController& controller,
                                        ui::MailComposeResult result) override;

    // ui::TextFieldDelegate:
    bool textFieldShouldReturn(ui::TextField& field) override;
    // The four phone fields refuse more text once they hold 11 characters; deleting is
    // always allowed. Only the current length counts, so a paste into a shorter field is
    // taken whole.
    bool textFieldShouldChangeCharacters(ui::TextField& field, std::size_t location,
                                         std::size_t length,
                                         const std::string& replacement) override;

    // widgets::PopListDelegate:
    void popListDelegateMethod(widgets::PopList& list) override;
    void rel();

    // widgets::CropEditorDelegate:
    ui::ViewController& cropEditorScreen() override;

    // The text of a refused sign-in whose token could not be kept.
    static constexpr const char* kSignInFailedMessage =
        "Giriş yapılamadı, lütfen tekrar deneyiniz.";

  private:
    // The wizard's steps are parts of this screen and share its helpers.
    friend class RegisterDealerStep;
    friend class RegisterFarmerStep;
    friend class RegisterPersonStep;

    std::shared_ptr<ui::View> progressHost();
    ui::ViewController& presenter();
    void showAlert(
        const std::string& title, const std::string& message,
        ui::AlertController::Action::Style style = ui::AlertController::Action::Style::Default);
    void showFirstError(const json::Json& reply);
    // A refused "farmer/register" or "dealer/register": its first error, and the way back.
    void registrationRefused(const json::Json& reply);

    void buildPanels();
    void wireTextFields();
    void hideOverlayPanels();

    void didReceiveRegisterCode(const json::Json& reply);
    void didValidateRegisterCode(const json::Json& reply);
    void didReceiveSmsCode(const json::Json& reply);
    void didValidateSmsCode(const json::Json& reply);
    void signInWith(const json::Json& reply);
    void showWaitingDealer();

    std::unique_ptr<LoginPhonePanel> loginPanel_;
    std::unique_ptr<RegisterPanel> registerPanel_;
    std::unique_ptr<RegisterPersonStep> personStep_;
    std::unique_ptr<RegisterFarmerStep> farmerStep_;
    std::unique_ptr<RegisterDealerStep> dealerStep_;
    std::unique_ptr<LogoutNoticePanel> logoutNotice_;
    std::unique_ptr<TermsPanels> termsPanels_;
    std::unique_ptr<CropEditorPanels> cropEditorPanels_;

    // The SMS code requests of the sign-in and the registration, one of each at a time.
    widgets::RequestProgress gettingCode_;
    widgets::RequestProgress checkingCode_;
};

}  // namespace vlm::shell
