/*
 * Takes a dealer from typed business data to a registered account in two requests. The check runs
 * first, and only a reply with status 200 moves the wizard to its last step; the registration then
 * sends the same typed texts together with the personal data. Fields and views belong to the
 * screen, so both requests read whatever the fields hold at the moment they are sent.
 */
#include "Velmorandi/shell/register_dealer_step.h"

#include "Velmorandi/api/check_dealer_request.h"
#include "Velmorandi/api/register_dealer_request.h"
#include "Velmorandi/shell/login_form.h"
#include "Velmorandi/shell/login_view_controller.h"
#include "Velmorandi/widgets/view_factory.h"
#include "platform/foundation/log.h"
#include "platform/json/dictionary.h"
#include "platform/ui/weak_action.h"

namespace vlm::shell {

using namespace login_form;
namespace dict = json::dict;

// The fields go into bayiBilgileriView, so RegisterPanel must have built that view before this
// part is constructed.
RegisterDealerStep::RegisterDealerStep(LoginViewController& screen) : screen_(screen) {
    auto& s = screen_;
    s.bayiAdiText = makeFormField("bayiAdiText", 64, "Bayi adı");
    s.vergiNoText = makeFormField("vergiNoText", 116, "Vergi numarası", true);
    s.tcKimlikText = makeFormField("tcKimlikText", 168, "T.C. kimlik numarası", true);
    widgets::addAll(s.bayiBilgileriView,
                    {widgets::makeLabel("lblDealerData", {kMargin, 10, kFieldWidth, 44},
                                        "Bayi bilgilerinizi giriniz"),
                     s.bayiAdiText, s.vergiNoText, s.tcKimlikText});
}

bool RegisterDealerStep::isComplete() const {
    const auto& s = screen_;
    // Only emptiness is tested: a single space counts as typed, and judging the content is left to
    // the server's check.
    return !s.bayiAdiText->text().empty() && !s.vergiNoText->text().empty() &&
           !s.tcKimlikText->text().empty();
}

void RegisterDealerStep::checkDealer() {
    // A false result ends the call before a request is built, so no second check is sent.
    if (!checking_.beginWithoutOverlay())
        return;
    const auto& s = screen_;
    api::CheckDealerRequest request;
    request.doParam = "dealer/check-information-field";
    request.dealerName = s.bayiAdiText->text();
    request.TCNo = s.tcKimlikText->text();
    request.taxNumber = s.vergiNoText->text();
    // The strong action holds the screen, and the screen owns this part, so `this` is still valid
    // when the reply comes. A failed request is only logged: no alert appears and the step stays
    // as it is.
    request.checkDealer(
        checking_.then(ui::strongAction(&screen_, this, &RegisterDealerStep::didCheck)),
        checking_.then(
            [](const std::optional<json::Json>&) { foundation::log("dealer check failed"); }));
}

void RegisterDealerStep::didCheck(const json::Json& reply) {
    auto& s = screen_;
    if (api::replyStatus(reply) != 200) {
        s.showAlert("Hata", refusalText(reply), ui::AlertController::Action::Style::Destructive);
        return;
    }
    s.registerPanel_->showFinalStep();
    // Its parent viewRegisterFarm is already hidden by showFinalStep. This view gets its own flag
    // back from showFarmStep(true) when the dealer returns to the data.
    s.bayiBilgileriView->setHidden(true);
}

std::string RegisterDealerStep::refusalText(const json::Json& reply) {
    // The order of the keys decides which message wins when both are present. A null counts as
    // absent: with TCNo null and taxNumber "x" the result is "x".
    for (const char* key : {"TCNo", "taxNumber"}) {
        if (const json::Json* text = dict::path(reply, {"errors", key}); text && !text->is_null())
            return dict::description(text);
    }
    return "Bilgileri doğru girdiğinizden emin olun";
}

void RegisterDealerStep::registerDealer() {
    auto& s = screen_;
    if (!registering_.begin(s.progressHost()))
        return;
    api::RegisterDealerRequest request;
    // The personal data comes from the person step, which has its own fields; this part adds only
    // what was typed into the dealer fields.
    s.personStep_->fillPersonalData(request);
    request.dealerName = s.bayiAdiText->text();
    request.TCNo = s.tcKimlikText->text();
    request.dealerNumber = s.vergiNoText->text();
    request.doParam = "dealer/register";
    request.registerDealer(
        registering_.then(ui::strongAction(&screen_, this, &RegisterDealerStep::didRegister)),
        registering_.then(widgets::silentFailure(widgets::Silent::Retry)));
}

// Nothing is stored and nobody is signed in; the button now leads back to the phone step.
void RegisterDealerStep::didRegister(const json::Json& reply) {
    auto& s = screen_;
    if (api::replyStatus(reply) != 200) {
        s.registrationRefused(reply);
        return;
    }
    // With the back button hidden, the finished registration offers no way back into its data.
    // showFinalStep unhides that button again but leaves the title and the label as they are.
    s.btnFinalBack->setHidden(true);
    s.activationLabel->setText(kWaitingText);
    s.completeRegistrationButton->setTitle(kBackTitle, ui::ControlState::Normal);
}

}  // namespace vlm::shell
