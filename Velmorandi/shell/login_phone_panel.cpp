/*
 * Builds the two steps of signing in by phone and switches between them. The constructor fills the
 * outlets owned by the screen, lays both steps over each other in viewLogin and passes button taps
 * on through the weakly held delegate. No request is sent from here, and the step on show is
 * recorded nowhere but in the hidden flags of the two views. The number typed in the first step is
 * carried to the second when that one is shown.
 */
#include "Velmorandi/shell/login_phone_panel.h"

#include "Velmorandi/shell/login_form.h"
#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/view_factory.h"
#include "platform/ui/weak_action.h"

namespace vlm::shell {

using namespace login_form;
using Delegate = LoginPhonePanelDelegate;

LoginPhonePanel::LoginPhonePanel(LoginPhoneOutlets& outlets,
                                 const std::shared_ptr<ui::View>& parent,
                                 std::weak_ptr<LoginPhonePanelDelegate> delegate)
    : outlets_(outlets), delegate_(std::move(delegate)) {
    const ui::Rect area = contentFrame(parent);
    outlets_.viewLogin = widgets::makePanel("viewLogin", area);
    // The steps are placed relative to viewLogin, which already sits below the header, so their
    // origin is 0, 0 and not the area's own.
    const ui::Rect step{0, 0, area.width, area.height};
    buildPhoneStep(step);
    buildCodeStep(step);
    widgets::addAll(outlets_.viewLogin, {outlets_.viewLoginPhone, outlets_.viewLoginCode});
    parent->addSubview(outlets_.viewLogin);

    // The buttons are made by the two build methods above, so wiring them any earlier would
    // dereference empty outlets.
    outlets_.btnLoginGetCode->addAction(ui::weakAction(delegate_, &Delegate::getSmsCodeForLogin));
    outlets_.btnLoginValidate->addAction(
        ui::weakAction(delegate_, &Delegate::validateSmsCodeForLogin));
    outlets_.btnOpenRegister->addAction(ui::weakAction(delegate_, &Delegate::openRegisterView));
}

// Positions are worked out by hand: the label ends at 60, the field runs from 64 to 108, the
// button from 124 to 172 and the link to registration from 190 to 230. A taller element means
// moving those below it.
void LoginPhonePanel::buildPhoneStep(ui::Rect frame) {
    auto& o = outlets_;
    o.viewLoginPhone = widgets::makePanel("viewLoginPhone", frame);
    o.txtLoginPhone = makeFormField("txtLoginPhone", 64, kPhonePlaceholder, true);
    o.btnLoginGetCode =
        widgets::makeButton("btnLoginGetCode", {kMargin, 124, kFieldWidth, kButtonHeight},
                            "Doğrulama Kodu Gönder", widgets::vlm_leafColor());
    o.btnOpenRegister =
        widgets::makeTitleButton("btnOpenRegister", {kMargin, 190, kFieldWidth, 40},
                                 "Hesabınız yok mu? Kayıt olun", widgets::vlm_ceruleanColor());
    widgets::addAll(o.viewLoginPhone,
                    {widgets::makeLabel("lblLoginPhone", {kMargin, 16, kFieldWidth, 44},
                                        "Giriş yapmak için cep telefonu numaranızı giriniz"),
                     o.txtLoginPhone, o.btnLoginGetCode, o.btnOpenRegister});
}

void LoginPhonePanel::buildCodeStep(ui::Rect frame) {
    auto& o = outlets_;
    o.viewLoginCode = widgets::makePanel("viewLoginCode", frame);
    o.txtLoginPhoneCode = makeFormField("txtLoginPhoneCode", 64, kPhonePlaceholder, true);
    o.txtLoginCode = makeFormField("txtLoginCode", 118, kCodePlaceholder, true);
    o.btnLoginValidate =
        widgets::makeButton("btnLoginValidate", {kMargin, 182, kFieldWidth, kButtonHeight},
                            "Giriş Yap", widgets::vlm_leafColor());
    widgets::addAll(o.viewLoginCode,
                    {widgets::makeLabel("lblLoginCode", {kMargin, 16, kFieldWidth, 44},
                                        "SMS ile gönderilen doğrulama kodunu giriniz"),
                     o.txtLoginPhoneCode, o.txtLoginCode, o.btnLoginValidate});
}

// Alpha is set along with the hidden flag, because a view left transparent would stay invisible
// even when it is not hidden.
void LoginPhonePanel::showPhoneStep() {
    outlets_.viewLoginPhone->setAlpha(1);
    outlets_.viewLoginPhone->setHidden(false);
    outlets_.viewLoginCode->setHidden(true);
}

void LoginPhonePanel::showCodeStep() {
    outlets_.viewLoginPhone->setHidden(true);
    outlets_.viewLoginCode->setHidden(false);
    // Copied each time the step is shown, so a number corrected after going back is the one
    // repeated here.
    outlets_.txtLoginPhoneCode->setText(outlets_.txtLoginPhone->text());
}

// Empties the number in both steps and the code, but does not change which step is on show;
// callers do that themselves.
void LoginPhonePanel::clearFields() {
    for (const auto& field :
         {outlets_.txtLoginCode, outlets_.txtLoginPhone, outlets_.txtLoginPhoneCode}) {
        field->setText("");
    }
}

}  // namespace vlm::shell
