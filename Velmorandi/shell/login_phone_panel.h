#pragma once

#include <memory>
#include <string>

#include "platform/ui/button.h"
#include "platform/ui/text_field.h"
#include "platform/ui/view.h"

namespace vlm::shell {

// The sign-in steps' views: the phone step and the code step inside viewLogin. Outlets of
// the sign-in screen, made by LoginPhonePanel.
struct LoginPhoneOutlets {
    std::shared_ptr<ui::View> viewLogin;
    std::shared_ptr<ui::View> viewLoginPhone;
    std::shared_ptr<ui::TextField> txtLoginPhone;
    std::shared_ptr<ui::Button> btnLoginGetCode;
    std::shared_ptr<ui::Button> btnOpenRegister;
    std::shared_ptr<ui::View> viewLoginCode;
    std::shared_ptr<ui::TextField> txtLoginPhoneCode;  // repeats the number the code went to
    std::shared_ptr<ui::TextField> txtLoginCode;
    std::shared_ptr<ui::Button> btnLoginValidate;
};

// What the sign-in steps' buttons ask of their screen.
class LoginPhonePanelDelegate {
  public:
    virtual ~LoginPhonePanelDelegate() = default;
    virtual void getSmsCodeForLogin() = 0;
    virtual void validateSmsCodeForLogin() = 0;
    virtual void openRegisterView() = 0;
};

// A part of the sign-in screen: builds the sign-in steps into the screen's outlets, wires
// their buttons to the delegate (held weakly) and switches between the two steps. The
// screen owns the part and the outlets, so both live as long as the screen.
class LoginPhonePanel {
  public:
    LoginPhonePanel(LoginPhoneOutlets& outlets, const std::shared_ptr<ui::View>& parent,
                    std::weak_ptr<LoginPhonePanelDelegate> delegate);

    // The phone step, at alpha 1, the code step hidden.
    void showPhoneStep();
    // The code step, repeating the number the code went to.
    void showCodeStep();
    void clearFields();

  private:
    void buildPhoneStep(ui::Rect frame);
    void buildCodeStep(ui::Rect frame);

    LoginPhoneOutlets& outlets_;
    std::weak_ptr<LoginPhonePanelDelegate> delegate_;
};

}  // namespace vlm::shell
