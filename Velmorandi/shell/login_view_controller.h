#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Velmorandi/widgets/pop_list.h"
#include "platform/json/json.h"
#include "platform/ui/alert_controller.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/switch.h"
#include "platform/ui/text_field.h"
#include "platform/ui/view.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/web_view.h"

namespace vlm::shell {

// The sign-in screen ("loginVC"): a mobile number, a code sent by SMS, and the server
// either signs the user in or sends the user on to registration. Every step is a panel of
// this one screen, shown and hidden in code; nothing is pushed.
class LoginViewController : public ui::ViewController,
                            public ui::TextFieldDelegate,
                            public ui::WebViewNavigationDelegate,
                            public widgets::PopListDelegate {
  public:
    static constexpr const char* kStoryboardIdentifier = "loginVC";

    // Sign-in panel: the phone step and the code step.
    std::shared_ptr<ui::View> viewLogin;
    std::shared_ptr<ui::View> viewLoginPhone;
    std::shared_ptr<ui::TextField> txtLoginPhone;
    std::shared_ptr<ui::Button> btnLoginGetCode;
    std::shared_ptr<ui::Button> btnOpenRegister;
    std::shared_ptr<ui::View> viewLoginCode;
    std::shared_ptr<ui::TextField> txtLoginPhoneCode;  // repeats the number the code went to
    std::shared_ptr<ui::TextField> txtLoginCode;
    std::shared_ptr<ui::Button> btnLoginValidate;

    // Registration panel.
    std::shared_ptr<ui::View> viewRegister;
    std::shared_ptr<ui::Button> btn1Enb;
    std::shared_ptr<ui::Button> btn2Enb;
    std::shared_ptr<ui::Button> btn3Enb;
    std::shared_ptr<ui::View> viewRegisterPhone;
    std::shared_ptr<ui::TextField> txtRegisterPhone;
    std::shared_ptr<ui::Button> btnRegisterGetCode;
    std::shared_ptr<ui::View> viewRegisterCode;
    std::shared_ptr<ui::TextField> txtRegisterPhoneCode;
    std::shared_ptr<ui::TextField> txtRegisterCode;
    std::shared_ptr<ui::Button> btnRegisterValidate;
    std::shared_ptr<ui::View> viewRegisterActivation;
    std::shared_ptr<ui::View> viewRegisterInfo;
    std::shared_ptr<ui::View> memberShipView;
    std::shared_ptr<ui::Button> farmerButton;
    std::shared_ptr<ui::Button> dealerButton;
    std::shared_ptr<ui::View> nameView;
    std::shared_ptr<ui::TextField> txtName;
    std::shared_ptr<ui::TextField> txtLastName;
    std::shared_ptr<ui::TextField> txtMail;
    std::shared_ptr<ui::TextField> txtCity;
    std::shared_ptr<ui::TextField> txtCounty;
    std::shared_ptr<ui::Button> btnCity;
    std::shared_ptr<ui::Button> btnCounty;
    std::shared_ptr<ui::Button> devamButton;
    std::shared_ptr<ui::View> viewRegisterFarm;
    std::shared_ptr<ui::View> ciftciTarlaView;
    std::shared_ptr<ui::View> bayiBilgileriView;
    std::shared_ptr<ui::View> viewRegisterFinal;
    std::shared_ptr<ui::Label> activationLabel;
    std::shared_ptr<ui::Button> completeRegistrationButton;

    // Shown once, on the first sign-in screen after a sign-out.
    std::shared_ptr<ui::View> viewLogout;
    std::shared_ptr<ui::Button> btnLoginBack;

    // Terms, consent and data-protection panels.
    std::shared_ptr<ui::View> viewKVKK;
    std::shared_ptr<ui::WebView> webKVKK;
    std::shared_ptr<ui::View> viewETK;
    std::shared_ptr<ui::Switch> switchButtonETK;
    std::shared_ptr<ui::View> viewETKWeb;
    std::shared_ptr<ui::WebView> webviewETK;

    // Field and crop editor panels.
    std::shared_ptr<ui::View> viewNewProduce;
    std::shared_ptr<ui::View> viewPlant;
    std::shared_ptr<ui::View> viewProduct;

    // The open city or county drop-down list, if any.
    std::shared_ptr<widgets::PopList> dropDownCityCounty;
    json::Json arrCities = json::Json::array();    // {id, name} of "region/cities"
    json::Json arrCounties = json::Json::array();  // {id, name} of "region/counties"
    json::Json arrFarms = json::Json::array();     // fields entered during registration
    json::Json arrPlants = json::Json::array();    // crops of "produces"
    json::Json arrProducts = json::Json::array();  // products of "produce/aps", names cleaned
    json::Json arrSelectedProducts = json::Json::array();
    int selectedPlantIndex = -1;
    int selectedProduceID = 0;
    // The nextAction of the last successful "sms/get" on the sign-in path.
    std::optional<std::string> actionType;
    std::string registerType;  // "farmer" or "dealer"

    void viewDidLoad() override;

    // Loads of the terms texts, the city list and the editor's lists.
    void getInfo();
    void loadWebviewETK();
    void getCities();
    void getPlants();
    void getProducts();

    // Actions.
    void loginBack();
    void finishRegistration();
    void openRegisterView();
    void getSmsCode();
    void validateSmsCode();
    void getSmsCodeForLogin();
    void validateSmsCodeForLogin();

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

    // The text of a refused sign-in whose token could not be kept.
    static constexpr const char* kSignInFailedMessage =
        "Giriş yapılamadı, lütfen tekrar deneyiniz.";

  private:
    std::shared_ptr<LoginViewController> self();
    std::shared_ptr<ui::View> progressHost();
    void connect(const std::shared_ptr<ui::Button>& button, void (LoginViewController::*action)());
    void showAlert(
        const std::string& title, const std::string& message,
        ui::AlertController::Action::Style style = ui::AlertController::Action::Style::Default);
    void showFirstError(const json::Json& reply);

    void buildHeader();
    void buildLoginPanel();
    void buildRegisterPanel();
    void buildRegisterInfoPanel();
    void buildRegisterFinalPanels();
    void buildLogoutPanel();
    void buildTermsPanels();
    void buildEditorPanels();
    void wireTextFields();

    void didReceiveSmsCode(const json::Json& reply);
    void didValidateSmsCode(const json::Json& reply);
    void signInWith(const json::Json& reply);
    void showWaitingDealer();
    void clearLoginFields();
};

}  // namespace vlm::shell
