/*
 * Builds the registration wizard as a stack of panels that share one area, and moves between steps
 * by hiding and showing them. Views are made once and never rebuilt, so typed text survives each
 * change of step. Taps go to the delegate, which decides what happens and calls back a show
 * method; the panel itself sends no requests. Most show methods set only the views that their step
 * needs to change, so the result depends on the step shown before. The one piece of state besides
 * the views is the step that a refusal points to.
 */
#include "Velmorandi/shell/register_panel.h"

#include <utility>

#include "Velmorandi/shell/login_form.h"
#include "Velmorandi/shell/region_entries.h"
#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/typography.h"
#include "Velmorandi/widgets/view_factory.h"
#include "platform/json/dictionary.h"
#include "platform/ui/button.h"
#include "platform/ui/weak_action.h"

namespace vlm::shell {

using namespace login_form;
using Delegate = RegisterPanelDelegate;

// The order matters: viewRegister must exist before the builders add their steps to it, and
// wireActions comes last because it dereferences buttons that the builders make.
RegisterPanel::RegisterPanel(RegisterOutlets& outlets, const std::shared_ptr<ui::View>& parent,
                             std::weak_ptr<RegisterPanelDelegate> delegate)
    : outlets_(outlets), delegate_(std::move(delegate)) {
    auto& o = outlets_;
    const ui::Rect area = contentFrame(parent);
    o.viewRegister = widgets::makePanel("viewRegister", area);
    const double stepWidth = kFieldWidth / 3;
    const auto cerulean = widgets::vlm_ceruleanColor();
    // Each step button takes a third of the field width less 8, which is the gap to the next: with
    // a field width of 300 they are 92 wide and start 100 apart.
    o.btn1Enb = widgets::makeButton("btn1Enb", {kMargin, 8, stepWidth - 8, 28}, "1", cerulean);
    o.btn2Enb =
        widgets::makeButton("btn2Enb", {kMargin + stepWidth, 8, stepWidth - 8, 28}, "2", cerulean);
    o.btn3Enb = widgets::makeButton("btn3Enb", {kMargin + 2 * stepWidth, 8, stepWidth - 8, 28}, "3",
                                    cerulean);
    widgets::addAll(o.viewRegister, {o.btn1Enb, o.btn2Enb, o.btn3Enb});

    // The steps start below the step bar, and their height shrinks by the same amount, so they end
    // at the bottom edge of the area.
    const ui::Rect step{0, kStepBarHeight, area.width, area.height - kStepBarHeight};
    buildPhoneSteps(step);
    buildInfoStep(step);
    buildFinalSteps(step);
    parent->addSubview(o.viewRegister);

    wireActions();
}

void RegisterPanel::wireActions() {
    auto& o = outlets_;
    // The buttons belong to the screen's outlets and hold their actions. A strong delegate here
    // would close an ownership cycle and keep the screen alive for good.
    const auto wire = [this](const std::shared_ptr<ui::Button>& button,
                             void (Delegate::*action)()) {
        button->addAction(ui::weakAction(delegate_, action));
    };
    wire(o.btnRegisterGetCode, &Delegate::getSmsCode);
    wire(o.btnRegisterValidate, &Delegate::validateSmsCode);
    wire(o.farmerButton, &Delegate::farmerButtonTapped);
    wire(o.dealerButton, &Delegate::dealerButtonTapped);
    wire(o.btnMemberShipBack, &Delegate::backToPhoneStep);
    wire(o.btnCity, &Delegate::selectCity);
    wire(o.btnCounty, &Delegate::selectCounty);
    wire(o.devamButton, &Delegate::continueToFarm);
    // Goes backwards despite the delegate method's name: it leads from the fields or dealer data
    // to the personal data.
    wire(o.btnFarmBack, &Delegate::continueToInfo);
    wire(o.btnFarmContinue, &Delegate::continueToFinish);
    wire(o.completeRegistrationButton, &Delegate::finishRegistration);
    wire(o.btnFinalBack, &Delegate::backFromFinalStep);
}

void RegisterPanel::buildPhoneSteps(ui::Rect frame) {
    auto& o = outlets_;
    o.viewRegisterPhone = widgets::makePanel("viewRegisterPhone", frame);
    o.txtRegisterPhone = makeFormField("txtRegisterPhone", 64, kPhonePlaceholder, true);
    o.btnRegisterGetCode =
        widgets::makeButton("btnRegisterGetCode", {kMargin, 124, kFieldWidth, kButtonHeight},
                            "Doğrulama Kodu Gönder", widgets::vlm_leafColor());
    widgets::addAll(o.viewRegisterPhone,
                    {widgets::makeLabel("lblRegisterPhone", {kMargin, 16, kFieldWidth, 44},
                                        "Kayıt için cep telefonu numaranızı giriniz"),
                     o.txtRegisterPhone, o.btnRegisterGetCode});

    o.viewRegisterCode = widgets::makePanel("viewRegisterCode", frame);
    // Hidden from the start because it covers the same frame as the phone step.
    o.viewRegisterCode->setHidden(true);
    o.txtRegisterPhoneCode = makeFormField("txtRegisterPhoneCode", 64, kPhonePlaceholder, true);
    o.txtRegisterCode = makeFormField("txtRegisterCode", 118, kCodePlaceholder, true);
    o.btnRegisterValidate =
        widgets::makeButton("btnRegisterValidate", {kMargin, 182, kFieldWidth, kButtonHeight},
                            "Doğrula", widgets::vlm_leafColor());
    widgets::addAll(o.viewRegisterCode,
                    {widgets::makeLabel("lblRegisterCode", {kMargin, 16, kFieldWidth, 44},
                                        "SMS ile gönderilen doğrulama kodunu giriniz"),
                     o.txtRegisterPhoneCode, o.txtRegisterCode, o.btnRegisterValidate});

    // Built empty and hidden; the show methods of this class never unhide it.
    o.viewRegisterActivation = widgets::makePanel("viewRegisterActivation", frame);
    o.viewRegisterActivation->setHidden(true);
    widgets::addAll(o.viewRegister,
                    {o.viewRegisterPhone, o.viewRegisterCode, o.viewRegisterActivation});
}

void RegisterPanel::buildInfoStep(ui::Rect frame) {
    auto& o = outlets_;
    o.viewRegisterInfo = widgets::makePanel("viewRegisterInfo", frame);
    o.viewRegisterInfo->setHidden(true);

    // memberShipView and nameView both start at the top of viewRegisterInfo, so just one of them
    // may be visible at a time. showTypeChoice and showPersonalData swap them.
    o.memberShipView = widgets::makePanel("memberShipView", {0, 0, kWidth, 240});
    o.farmerButton = widgets::makeButton("farmerButton", {kMargin, 70, kFieldWidth, kButtonHeight},
                                         "Çiftçiyim", widgets::vlm_leafColor());
    o.dealerButton = widgets::makeButton("dealerButton", {kMargin, 134, kFieldWidth, kButtonHeight},
                                         "Bayiyim", widgets::vlm_ceruleanColor());
    o.btnMemberShipBack =
        widgets::makeTitleButton("btnMemberShipBack", {kMargin, 192, kFieldWidth, 40}, kBackTitle,
                                 widgets::vlm_ceruleanColor());
    widgets::addAll(o.memberShipView,
                    {widgets::makeLabel("lblMemberShip", {kMargin, 16, kFieldWidth, 44},
                                        "Üyelik tipinizi seçiniz"),
                     o.farmerButton, o.dealerButton, o.btnMemberShipBack});

    o.nameView = widgets::makePanel("nameView", {0, 0, kWidth, 330});
    o.nameView->setHidden(true);
    o.txtName = makeFormField("txtName", 10, "Adınız");
    o.txtLastName = makeFormField("txtLastName", 62, "Soyadınız");
    o.txtMail = makeFormField("txtMail", 114, "E-posta adresiniz");
    o.txtCity = makeFormField("txtCity", 166, "İl");
    o.txtCounty = makeFormField("txtCounty", 218, "İlçe");
    widgets::addAll(o.nameView, {o.txtName, o.txtLastName, o.txtMail, o.txtCity, o.txtCounty});
    // The choice button copies the field's frame, so the field must exist with its final position
    // first. Moving a field later would leave its button and arrow behind.
    o.btnCity = region_entries::addChoiceButton(o.nameView, "btnCity", *o.txtCity, "İl Seçiniz");
    o.btnCounty =
        region_entries::addChoiceButton(o.nameView, "btnCounty", *o.txtCounty, "İlçe Seçiniz");

    // Lies below nameView, which ends at 330, and is a sibling rather than a child of it. Hiding
    // nameView therefore doesn't hide this button, and the show methods must set both.
    o.devamButton = widgets::makeButton("devamButton", {kMargin, 340, kFieldWidth, kButtonHeight},
                                        "Devam", widgets::vlm_leafColor());
    widgets::addAll(o.viewRegisterInfo, {o.memberShipView, o.nameView, o.devamButton});
    o.viewRegister->addSubview(o.viewRegisterInfo);
}

void RegisterPanel::buildFinalSteps(ui::Rect frame) {
    auto& o = outlets_;
    o.viewRegisterFarm = widgets::makePanel("viewRegisterFarm", frame);
    o.viewRegisterFarm->setHidden(true);
    // The step's own buttons sit below the fields or the dealer data.
    ui::Rect stepArea = o.viewRegisterFarm->bounds();
    stepArea.height -= kButtonHeight + 24;
    o.ciftciTarlaView = widgets::makePanel("ciftciTarlaView", stepArea);
    o.bayiBilgileriView = widgets::makePanel("bayiBilgileriView", stepArea);
    // The panels gave up kButtonHeight + 24, so the buttons have 8 above them and 16 below,
    // whatever the button height is.
    const double buttonY = stepArea.height + 8;
    // Two halves and the gap of 12 add up to the field width: for 300 each button is 144 wide, and
    // the second starts 156 after the first.
    const double half = (kFieldWidth - 12) / 2;
    o.btnFarmBack = widgets::makeButton("btnFarmBack", {kMargin, buttonY, half, kButtonHeight},
                                        "Geri", widgets::vlm_ceruleanColor());
    o.btnFarmContinue =
        widgets::makeButton("btnFarmContinue", {kMargin + half + 12, buttonY, half, kButtonHeight},
                            "Devam", widgets::vlm_leafColor());
    widgets::addAll(o.viewRegisterFarm,
                    {o.ciftciTarlaView, o.bayiBilgileriView, o.btnFarmBack, o.btnFarmContinue});

    o.viewRegisterFinal = widgets::makePanel("viewRegisterFinal", frame);
    o.viewRegisterFinal->setHidden(true);
    o.activationLabel = widgets::makeLabel("activationLabel", {kMargin, 24, kFieldWidth, 96}, "",
                                           widgets::bodyText(16));
    o.activationLabel->setTextAlignment(ui::TextAlignment::Center);
    o.completeRegistrationButton = widgets::makeButton("completeRegistrationButton",
                                                       {kMargin, 140, kFieldWidth, kButtonHeight},
                                                       "Kaydı Tamamla", widgets::vlm_leafColor());
    // The button above starts at 140, so 152 + kButtonHeight leaves a gap of 12 between the two.
    o.btnFinalBack = widgets::makeButton("btnFinalBack",
                                         {kMargin, 152 + kButtonHeight, kFieldWidth, kButtonHeight},
                                         "Geri", widgets::vlm_ceruleanColor());
    widgets::addAll(o.viewRegisterFinal,
                    {o.activationLabel, o.completeRegistrationButton, o.btnFinalBack});
    widgets::addAll(o.viewRegister, {o.viewRegisterFarm, o.viewRegisterFinal});
}

// Also resets what earlier steps left behind: showPersonalData and showWaitingFinal both hide
// memberShipView, and without showing it again a new registration would open on an empty step.
void RegisterPanel::showTypeChoice() {
    auto& o = outlets_;
    o.viewRegister->setHidden(false);
    o.viewRegisterCode->setHidden(true);
    o.viewRegisterInfo->setHidden(false);
    o.nameView->setHidden(true);
    o.memberShipView->setHidden(false);
    for (const auto& step : {o.viewRegisterActivation, o.viewRegisterFinal, o.viewRegisterFarm})
        step->setHidden(true);
    o.devamButton->setHidden(true);
}

// Swaps the content inside viewRegisterInfo only, so that step must already be visible, as it is
// after showTypeChoice.
void RegisterPanel::showPersonalData() {
    auto& o = outlets_;
    o.memberShipView->setHidden(true);
    o.nameView->setHidden(false);
    o.devamButton->setHidden(false);
}

// Leaves memberShipView, nameView and devamButton alone, so the step comes back as it was left,
// with the personal data showing if that was its last content.
void RegisterPanel::showInfoStep() {
    auto& o = outlets_;
    o.viewRegisterActivation->setHidden(true);
    o.viewRegisterInfo->setHidden(false);
    o.viewRegisterFarm->setHidden(true);
    o.viewRegisterFinal->setHidden(true);
}

void RegisterPanel::showFarmStep(bool dealer) {
    auto& o = outlets_;
    // Both panels fill the same area and neither is hidden when built, so both flags are set on
    // each call.
    o.ciftciTarlaView->setHidden(dealer);
    o.bayiBilgileriView->setHidden(!dealer);
    o.viewRegisterFarm->setHidden(false);
    for (const auto& step : {o.viewRegisterActivation, o.viewRegisterInfo, o.viewRegisterFinal})
        step->setHidden(true);
}

void RegisterPanel::showFinalStep() {
    auto& o = outlets_;
    for (const auto& step : {o.viewRegisterFarm, o.viewRegisterActivation, o.viewRegisterInfo})
        step->setHidden(true);
    o.viewRegisterFinal->setHidden(false);
    // Needed because a finished dealer registration and showWaitingFinal hide this button.
    o.btnFinalBack->setHidden(false);
}

// Each refusal overwrites the last one; a reply without usable errors sets the default step again.
void RegisterPanel::rememberRefusal(const json::Json& reply) {
    stepBeforeFinal_ = stepNamedByRefusal(reply);
}

// Reading also resets: after a refusal that names "phone" the first call gives Phone, the next
// FarmOrDealerData. A later visit to the last step thus goes back the usual way.
RegisterStep RegisterPanel::takeStepBeforeFinal() {
    return std::exchange(stepBeforeFinal_, RegisterStep::FarmOrDealerData);
}

RegisterStep stepNamedByRefusal(const json::Json& reply) {
    const json::Json* errors = json::dict::find(reply, "errors");
    // Besides choosing the default step, this guards the line below: begin().key() needs an object
    // with at least one entry.
    if (!errors || !errors->is_object() || errors->empty())
        return RegisterStep::FarmOrDealerData;
    // Only the first key counts, however many errors the reply holds. If it is "taxNumber" the
    // result is FarmOrDealerData; a key in neither list, such as "name", falls through to
    // PersonalData.
    const std::string& key = errors->begin().key();
    for (const char* phoneKey : {"hash", "phone", "deviceId"}) {
        if (key == phoneKey)
            return RegisterStep::Phone;
    }
    for (const char* dataKey : {"fields", "dealerName", "TCNo", "taxNumber"}) {
        if (key == dataKey)
            return RegisterStep::FarmOrDealerData;
    }
    return RegisterStep::PersonalData;
}

void RegisterPanel::showWaitingFinal(const std::string& text) {
    auto& o = outlets_;
    // The wizard itself may still be hidden when a waiting dealer signs in, so it is shown along
    // with its last step.
    o.viewRegister->setHidden(false);
    for (const auto& step :
         {o.viewRegisterFarm, o.viewRegisterInfo, o.viewRegisterActivation, o.memberShipView}) {
        step->setHidden(true);
    }
    o.viewRegisterFinal->setHidden(false);
    o.btnFinalBack->setHidden(true);
    o.completeRegistrationButton->setTitle(kBackTitle, ui::ControlState::Normal);
    o.activationLabel->setText(text);
}

}  // namespace vlm::shell
