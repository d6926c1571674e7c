/*
 * Sends the farmer's personal data and fields as one registration and hands the reply to the
 * screen, which either deals with the refusal or signs the farmer in.
 */
#include "Velmorandi/shell/register_farmer_step.h"

#include "Velmorandi/api/register_farmer_request.h"
#include "Velmorandi/shell/login_view_controller.h"
#include "platform/ui/weak_action.h"

namespace vlm::shell {

RegisterFarmerStep::RegisterFarmerStep(LoginViewController& screen) : screen_(screen) {}

void RegisterFarmerStep::registerFarmer() {
    auto& s = screen_;
    // Without a successful begin nothing is sent, so one tap too many does not register twice.
    if (!registering_.begin(s.progressHost()))
        return;
    api::RegisterFarmerRequest request;
    s.personStep_->fillPersonalData(request);
    request.arrFields = s.arrFarms;
    request.doParam = "farmer/register";
    request.registerFarmer(
        registering_.then(ui::strongAction(&screen_, this, &RegisterFarmerStep::didRegister)),
        registering_.then(widgets::silentFailure(widgets::Silent::Retry)));
}

void RegisterFarmerStep::didRegister(const json::Json& reply) {
    // Every status but 200 counts as a refusal and must return here, or the refused reply would go
    // on to signInWith.
    if (api::replyStatus(reply) != 200) {
        screen_.registrationRefused(reply);
        return;
    }
    screen_.signInWith(reply);
}

}  // namespace vlm::shell
