#include "Velmorandi/shell/register_dealer_step.h"

#include "Velmorandi/api/check_dealer_request.h"
#include "Velmorandi/api/register_dealer_request.h"
#include "Velmorandi/shell/login_form.h"
#include "Velmorandi/shell/login_view_controller.h"
#include "Velmorandi/widgets/view_factory.h"
#include "platform/foundation/log.h"
#include "platform/json/dictionary.h"
#include "platform/ui/progress_hud.h"

namespace vlm::shell {

using namespace login_form;
namespace dict = json::dict;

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

std::shared_ptr<LoginViewController> RegisterDealerStep::screen() const {
    return std::static_pointer_cast<LoginViewController>(screen_.shared_from_this());
}

bool RegisterDealerStep::isComplete() const {
    const auto& s = screen_;
    return !s.bayiAdiText->text().empty() && !s.vergiNoText->text().empty() &&
           !s.tcKimlikText->text().empty();
}

void RegisterDealerStep::checkDealer() {
    const auto& s = screen_;
    api::CheckDealerRequest request;
    request.doParam = "dealer/check-information-field";
    request.dealerName = s.bayiAdiText->text();
    request.TCNo = s.tcKimlikText->text();
    request.taxNumber = s.vergiNoText->text();
    request.checkDealer(
        [screen = screen()](const json::Json& reply) {
            if (api::replyStatus(reply) != 200) {
                screen->showAlert("Hata", refusalText(reply),
                                  ui::AlertController::Action::Style::Destructive);
                return;
            }
            screen->registerPanel_->showFinalStep();
            screen->bayiBilgileriView->setHidden(true);
        },
        [](const std::optional<json::Json>&) { foundation::log("dealer check failed"); });
}

std::string RegisterDealerStep::refusalText(const json::Json& reply) {
    for (const char* key : {"TCNo", "taxNumber"}) {
        if (const json::Json* text = dict::path(reply, {"errors", key}); text && !text->is_null())
            return dict::description(text);
    }
    return "Bilgileri doğru girdiğinizden emin olun";
}

void RegisterDealerStep::registerDealer() {
    auto& s = screen_;
    auto hud = ui::ProgressHUD::showHUDAddedTo(s.progressHost(), true);
    api::RegisterDealerRequest request;
    s.personStep_->fillPersonalData(request);
    request.dealerName = s.bayiAdiText->text();
    request.TCNo = s.tcKimlikText->text();
    request.dealerNumber = s.vergiNoText->text();
    request.doParam = "dealer/register";
    request.registerDealer(
        [screen = screen(), hud](const json::Json& reply) {
            hud->hide(true);
            screen->dealerStep_->didRegister(reply);
        },
        [hud](const std::optional<json::Json>&) { hud->hide(true); });
}

// Nothing is stored and nobody is signed in; the button now leads back to the phone step.
void RegisterDealerStep::didRegister(const json::Json& reply) {
    auto& s = screen_;
    if (api::replyStatus(reply) != 200) {
        s.registrationRefused(reply);
        return;
    }
    s.btnFinalBack->setHidden(true);
    s.activationLabel->setText(kWaitingText);
    s.completeRegistrationButton->setTitle(kBackTitle, ui::ControlState::Normal);
}

}  // namespace vlm::shell
