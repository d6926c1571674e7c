/*
 * Loads the cities and counties for a registration, shows them in one shared drop-down and copies
 * the personal data into a request. A city choice goes from didChoose to didChooseCity, which
 * waits and then asks the screen for the counties; their reply fills arrCounties and turns the
 * county button on again. The replies and the delayed call compare a captured cityChoices_ with
 * the current one, so late work for an earlier choice is dropped. Text fields hold names, and ids
 * are looked up in the loaded lists when a request needs them.
 */
#include "Velmorandi/shell/register_person_step.h"

#include <chrono>

#include "Velmorandi/api/register_dealer_request.h"
#include "Velmorandi/api/register_farmer_request.h"
#include "Velmorandi/api/stored_state.h"
#include "Velmorandi/api/ws_request.h"
#include "Velmorandi/shell/login_view_controller.h"
#include "Velmorandi/shell/region_entries.h"
#include "Velmorandi/widgets/pop_list.h"
#include "Velmorandi/widgets/ui_helpers.h"
#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/user_defaults.h"
#include "platform/ui/weak_action.h"

namespace vlm::shell {
namespace {

// Counted from each city choice: a new choice within this half second leaves the earlier one
// without a request.
constexpr auto kCountiesDelay = std::chrono::milliseconds(500);
constexpr double kDropDownHeight = 250;
// didChoose tells the two lists apart by these tags alone, so they must differ.
constexpr int kCityListTag = 101;
constexpr int kCountyListTag = 102;

}  // namespace

RegisterPersonStep::RegisterPersonStep(LoginViewController& screen) : screen_(screen) {}

// The replies reach the part through the screen they keep alive (the screen owns it).
void RegisterPersonStep::getCities() {
    api::WSRequest request;
    request.doParam = "region/cities";
    auto screen = ui::sharedOwner(&screen_);
    const auto round = cityChoices_;
    request.requestData(
        [screen, step = this, round](const json::Json& reply) {
            if (round == step->cityChoices_)
                screen->arrCities = region_entries::entriesAt(reply, {"data", "cities"});
        },
        [](const std::optional<json::Json>&) { foundation::log("region/cities failed"); });
}

void RegisterPersonStep::getCounties() {
    auto& s = screen_;
    // The id lookup below reads the text field, so the button's title has to be copied there
    // first.
    s.txtCity->setText(s.btnCity->titleForState(ui::ControlState::Normal));
    api::WSRequest request;
    request.doParam = "region/counties";
    request.cityID = region_entries::idForName(s.arrCities, s.txtCity->text());
    auto screen = ui::sharedOwner(&screen_);
    const auto round = cityChoices_;
    request.requestData(
        [screen, step = this, round](const json::Json& reply) {
            // A stale answer leaves at once and does not touch the button, which stays off until
            // the newest round is answered.
            if (round != step->cityChoices_)
                return;
            // isComplete and countyId read this field: the county of the previous city would still
            // count as filled in and be looked up in the new list.
            screen->txtCounty->setText("");
            screen->arrCounties = region_entries::entriesAt(reply, {"data", "counties"});
            screen->btnCounty->setUserInteractionEnabled(true);
        },
        [screen, step = this, round](const std::optional<json::Json>&) {
            foundation::log("region/counties failed");
            if (round != step->cityChoices_)
                return;
            // The counties of an earlier city must not stand for this one: the county
            // button comes back with no list and asks for a city to be chosen again.
            screen->txtCounty->setText("");
            screen->arrCounties = json::Json::array();
            screen->btnCounty->setUserInteractionEnabled(true);
        });
}

void RegisterPersonStep::selectCity() {
    toggleDropDown(screen_.btnCity, false);
}

void RegisterPersonStep::selectCounty() {
    toggleDropDown(screen_.btnCounty, true);
}

// Opens the list under button, or closes the open list (whichever button opened it)
// without opening another (region_entries::choiceTap).
void RegisterPersonStep::toggleDropDown(const std::shared_ptr<ui::Button>& button, bool counties) {
    auto& s = screen_;
    s.view()->endEditing(true);
    const auto titles = region_entries::namesOf(counties ? s.arrCounties : s.arrCities);
    // The decision rests on three facts: whether a list is open, which button was tapped and
    // whether there are names to show.
    const auto tap =
        region_entries::choiceTap(s.dropDownCityCounty != nullptr, counties, !titles.empty());
    if (tap != region_entries::ChoiceTap::Open && s.dropDownCityCounty) {
        s.dropDownCityCounty->hideDropDown(button);
        s.rel();
    }
    if (tap == region_entries::ChoiceTap::AskForCityFirst)
        widgets::showWarningAlert(s, "Önce şehir seçiniz.");
    if (tap != region_entries::ChoiceTap::Open)
        return;
    s.dropDownCityCounty =
        widgets::PopList::showDropDown(button, kDropDownHeight, titles, {}, "down");
    s.dropDownCityCounty->delegate = ui::sharedOwner(&screen_);
    s.dropDownCityCounty->setTag(counties ? kCountyListTag : kCityListTag);
}

void RegisterPersonStep::didChoose(const widgets::PopList& list) {
    if (list.tag() == kCityListTag) {
        didChooseCity();
    } else if (list.tag() == kCountyListTag) {
        screen_.txtCounty->setText(screen_.btnCounty->titleForState(ui::ControlState::Normal));
    }
}

// Until the counties of the new city arrive the county button takes no touches.
void RegisterPersonStep::didChooseCity() {
    screen_.btnCounty->setUserInteractionEnabled(false);
    // Counting before the wait also drops replies already under way. Choosing twice in 300 ms
    // gives rounds 1 and 2: the first timer finds 1 against 2 and does nothing, the second asks
    // for the counties.
    const auto round = ++cityChoices_;
    auto screen = ui::sharedOwner(&screen_);
    foundation::dispatchAfter(kCountiesDelay, [screen, step = this, round] {
        if (round == step->cityChoices_)
            screen->getCounties();
    });
}

bool RegisterPersonStep::isComplete() const {
    const auto& s = screen_;
    for (const auto& field : {s.txtName, s.txtLastName, s.txtCounty, s.txtCity}) {
        if (field->text().empty())
            return false;
    }
    return true;
}

std::optional<std::string> RegisterPersonStep::countyId() const {
    return region_entries::idForName(screen_.arrCounties, screen_.txtCounty->text());
}

template <class Request>
void RegisterPersonStep::fillPersonalData(Request& request) const {
    const auto& s = screen_;
    const auto& defaults = foundation::UserDefaults::standard();
    request.email = s.txtMail->text();
    request.firstName = s.txtName->text();
    request.lastName = s.txtLastName->text();
    request.countyID = countyId();
    // Both values are read from the defaults at the moment of the call, so what is stored later
    // does not reach this request.
    request.hashID = defaults.stringForKey(api::kHashCodeKey);
    request.deviceID = defaults.stringForKey(api::kNotifTokenKey);
    request.etkSmsPermission = TermsPanels::consentValue(*s.radioETK1);
    request.etkEmailPermission = TermsPanels::consentValue(*s.radioETK2);
    request.etkAdvPermission = TermsPanels::consentValue(*s.radioETK3);
}

// The template's body is visible in this source alone, so each request type needs its
// instantiation here; a further type without one would not link.
template void RegisterPersonStep::fillPersonalData(api::RegisterFarmerRequest&) const;
template void RegisterPersonStep::fillPersonalData(api::RegisterDealerRequest&) const;

}  // namespace vlm::shell
