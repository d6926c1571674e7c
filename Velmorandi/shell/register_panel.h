#pragma once

#include <memory>
#include <string>

#include "platform/json/json.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/text_field.h"
#include "platform/ui/view.h"

namespace vlm::shell {

// The registration wizard's views inside viewRegister: the step buttons, the phone and code
// steps, the type choice and personal data, the fields or dealer data, and the last step.
// Outlets of the sign-in screen, made by RegisterPanel.
struct RegisterOutlets {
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
    // "Geriye Dön" under the type choice: back to the phone step.
    std::shared_ptr<ui::Button> btnMemberShipBack;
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
    std::shared_ptr<ui::Button> btnFarmBack;      // back to the personal data
    std::shared_ptr<ui::Button> btnFarmContinue;  // on to the last step
    std::shared_ptr<ui::View> viewRegisterFinal;
    std::shared_ptr<ui::Label> activationLabel;
    std::shared_ptr<ui::Button> completeRegistrationButton;
    // "Geri" under it: back to the fields or dealer data, or after a refusal to the data it
    // names; everything typed stays.
    std::shared_ptr<ui::Button> btnFinalBack;
};

// The step of the data that a refused registration names by the first key of its
// `errors`: the number (its verification), the personal data, or the fields or dealer data.
enum class RegisterStep { Phone, PersonalData, FarmOrDealerData };
RegisterStep stepNamedByRefusal(const json::Json& reply);

// What the wizard's buttons ask of their screen.
class RegisterPanelDelegate {
  public:
    virtual ~RegisterPanelDelegate() = default;
    virtual void getSmsCode() = 0;
    virtual void validateSmsCode() = 0;
    virtual void farmerButtonTapped() = 0;
    virtual void dealerButtonTapped() = 0;
    virtual void selectCity() = 0;
    virtual void selectCounty() = 0;
    virtual void continueToInfo() = 0;
    virtual void continueToFarm() = 0;
    virtual void continueToFinish() = 0;
    virtual void finishRegistration() = 0;
    virtual void backFromFinalStep() = 0;
    // Leaves the wizard for the phone step of the sign-in.
    virtual void backToPhoneStep() = 0;
};

// A part of the sign-in screen: builds the registration wizard into the screen's outlets and
// wires its buttons to the delegate (held weakly). The screen owns the part and the outlets.
// The wizard's steps come as further parts of this kind, each building its own step view.
class RegisterPanel {
  public:
    RegisterPanel(RegisterOutlets& outlets, const std::shared_ptr<ui::View>& parent,
                  std::weak_ptr<RegisterPanelDelegate> delegate);

    // The first step of a registration: the type choice, the other steps hidden.
    void showTypeChoice();
    // The personal data in place of the type choice.
    void showPersonalData();
    // Back from the fields or dealer data to the personal data.
    void showInfoStep();
    // The fields (farmer) or the dealer data (dealer).
    void showFarmStep(bool dealer);
    void showFinalStep();
    // Where btnFinalBack leads: after a refusal, to its step, until it was followed once.
    void rememberRefusal(const json::Json& reply);
    RegisterStep takeStepBeforeFinal();
    // The last step after a dealer's registration or a waiting dealer's sign-in: its
    // button reads "Geriye Dön" and the label text.
    void showWaitingFinal(const std::string& text);

  private:
    void buildPhoneSteps(ui::Rect frame);
    void buildInfoStep(ui::Rect frame);
    void buildFinalSteps(ui::Rect frame);
    void wireActions();

    RegisterOutlets& outlets_;
    std::weak_ptr<RegisterPanelDelegate> delegate_;
    RegisterStep stepBeforeFinal_ = RegisterStep::FarmOrDealerData;
};

}  // namespace vlm::shell
