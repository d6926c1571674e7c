#include "Velmorandi/shell/register_farmer_step.h"

#include "Velmorandi/api/register_farmer_request.h"
#include "Velmorandi/shell/login_view_controller.h"
#include "platform/ui/progress_hud.h"

namespace vlm::shell {

RegisterFarmerStep::RegisterFarmerStep(LoginViewController& screen) : screen_(screen) {}

void RegisterFarmerStep::registerFarmer() {
    auto& s = screen_;
    auto hud = ui::ProgressHUD::showHUDAddedTo(s.progressHost(), true);
    api::RegisterFarmerRequest request;
    s.personStep_->fillPersonalData(request);
    request.arrFields = s.arrFarms;
    request.doParam = "farmer/register";
    auto screen = std::static_pointer_cast<LoginViewController>(s.shared_from_this());
    request.registerFarmer(
        [screen, hud](const json::Json& reply) {
            hud->hide(true);
            if (api::replyStatus(reply) != 200) {
                screen->registrationRefused(reply);
                return;
            }
            screen->signInWith(reply);
        },
        [hud](const std::optional<json::Json>&) { hud->hide(true); });
}

}  // namespace vlm::shell
