#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/button.h"

namespace vlm::widgets {
class PopList;
}

namespace vlm::shell {

class LoginViewController;

// A part of the sign-in screen: the personal-data step's city and county, chosen from
// drop-down lists of the screen's arrCities and arrCounties. The screen owns the part;
// the part's replies keep the screen alive while they are under way, as a screen's own
// would.
//
// Each city choice starts a new round: a counties reply (or failure) of an earlier round,
// and a cities reply that arrives after a choice, change nothing, so the county list is
// always the one of the city on the button.
class RegisterPersonStep {
  public:
    explicit RegisterPersonStep(LoginViewController& screen);

    void getCities();
    void getCounties();
    void selectCity();
    void selectCounty();
    // A choice of the city or the county list.
    void didChoose(const widgets::PopList& list);

    // Name, last name, city and county are typed (the e-mail may stay empty).
    bool isComplete() const;
    // The id of the county in the county field; none when no loaded county has that name.
    std::optional<std::string> countyId() const;

    // What both registrations send of the personal data, the SMS step and the consent
    // choices: e-mail (empty when none was typed), names, county, hash, push token and the
    // three consent values. For RegisterFarmerRequest and RegisterDealerRequest.
    template <class Request>
    void fillPersonalData(Request& request) const;

  private:
    void didChooseCity();
    void toggleDropDown(const std::shared_ptr<ui::Button>& button, bool counties);

    LoginViewController& screen_;
    std::uint64_t cityChoices_ = 0;
};

}  // namespace vlm::shell
