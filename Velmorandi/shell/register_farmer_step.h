#pragma once

#include <memory>

#include "Velmorandi/widgets/request_progress.h"
#include "platform/json/json.h"

namespace vlm::shell {

class LoginViewController;

// A part of the sign-in screen: the farmer's registration after the fields step (the
// fields themselves are the add-crop editor's, in the screen's arrFarms). The reply signs
// the new farmer in at once. The screen owns the part; its reply keeps the screen alive
// while it is under way.
class RegisterFarmerStep {
  public:
    explicit RegisterFarmerStep(LoginViewController& screen);

    // A refusal keeps every typed value and the last step for another attempt.
    void registerFarmer();

  private:
    void didRegister(const json::Json& reply);

    LoginViewController& screen_;
    widgets::RequestProgress registering_;
};

}  // namespace vlm::shell
