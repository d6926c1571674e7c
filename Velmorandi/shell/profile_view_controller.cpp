/*
 * Loads the user's profile into a form, offers cities and counties as drop-down lists and sends
 * changes back. Loading is a chain: the profile reply fills the fields and requests the cities,
 * and the city reply requests the counties when a city is set. Choosing a city restarts the last
 * step after a short delay. cityChoices_ counts those choices, and region replies compare it with
 * the value they started from, so late answers for an earlier city are dropped. The names in the
 * fields are turned into ids through arrCities and arrCounties, which therefore have to be loaded
 * before an id is needed.
 */
#include "Velmorandi/shell/profile_view_controller.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "Velmorandi/api/stored_state.h"
#include "Velmorandi/api/update_farmer_request.h"
#include "Velmorandi/api/ws_request.h"
#include "Velmorandi/shell/account_form.h"
#include "Velmorandi/shell/login_form.h"
#include "Velmorandi/shell/region_entries.h"
#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/request_progress.h"
#include "Velmorandi/widgets/ui_helpers.h"
#include "Velmorandi/widgets/view_factory.h"
#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/json/dictionary.h"
#include "platform/ui/alert_controller.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/text_field.h"
#include "platform/ui/weak_action.h"

namespace vlm::shell {
namespace {

using namespace account_form;
using widgets::addAll;
namespace dict = json::dict;

// The pause between choosing a city and asking for its counties; a further choice within it
// replaces the earlier one.
constexpr auto kCountiesDelay = std::chrono::milliseconds(500);
constexpr double kDropDownHeight = 250;
constexpr const char* kCityPrompt = "İl Seçiniz";
constexpr const char* kCountyPrompt = "İlçe Seçiniz";

// A text of a reply; empty when missing, null or not a text.
std::string textAt(const json::Json& reply, std::initializer_list<std::string_view> keys) {
    return dict::string(dict::path(reply, keys)).value_or("");
}

}  // namespace

// Loading.

void ProfileViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setTitle("Profilim");
    navigationItem().title = "Profilim";
    view()->setBackgroundColor(ui::Color::whiteColor());
    addMenuButton(*this);
    // The form comes before getProfile, whose reply handler writes to the fields. The bell is also
    // created here, because viewDidAppear uses it without a null check.
    buildForm();
    bell = std::make_unique<widgets::NotificationBell>(shared_from_this());
    arrCities = json::Json::array();
    arrCounties = json::Json::array();
    getProfile();
}

void ProfileViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    bell->screenDidAppear();
}

void ProfileViewController::getProfile() {
    auto progress = widgets::RequestProgress::show(progressHost());
    api::WSRequest request;
    request.doParam = "farmer/profile";
    request.requestData(progress.then(ui::strongAction(this, &ProfileViewController::showProfile)),
                        progress.then(widgets::silentFailure(widgets::Silent::Empty)));
}

// Whatever the reply's status: a missing name, city or county leaves its field empty, an
// e-mail address that is JSON null leaves the e-mail field as it is.
void ProfileViewController::showProfile(const json::Json& reply) {
    txtName->setText(textAt(reply, {"data", "fullname"}));
    const json::Json* email = dict::path(reply, {"data", "email"});
    // A missing address is a null pointer here and empties the field, unlike a JSON null, which
    // skips the assignment.
    if (!email || !email->is_null())
        txtMail->setText(dict::string(email).value_or(""));
    const std::string city = textAt(reply, {"data", "location", "city", "name"});
    txtCity->setText(city);
    // The button's title has to match the field, because getCounties later copies the title back
    // into txtCity.
    btnCity->setTitle(city.empty() ? kCityPrompt : city);
    txtCounty->setText(textAt(reply, {"data", "location", "county", "name"}));
    // The cities are requested after the fields are filled, since their reply handler looks at
    // txtCity to decide whether to load counties.
    getCities();
}

void ProfileViewController::getCities() {
    api::WSRequest request;
    request.doParam = "region/cities";
    auto screen = ui::sharedOwner(this);
    const auto choice = cityChoices_;
    request.requestData(
        [screen, choice](const json::Json& reply) {
            // A city chosen while this request was under way makes the reply outdated: it must not
            // replace the list or start a county request of its own.
            if (choice != screen->cityChoices_)
                return;
            screen->arrCities = region_entries::entriesAt(reply, {"data", "cities"});
            // true keeps the county that came with the profile, as the city has not changed.
            if (!screen->txtCity->text().empty())
                screen->getCounties(true);
        },
        [](const std::optional<json::Json>&) { foundation::log("region/cities failed"); });
}

void ProfileViewController::getCounties(bool keepCounty) {
    // The drop-down leaves the chosen name as the button's title, so the field is brought up to
    // date from there before the id is looked up.
    txtCity->setText(btnCity->titleForState(ui::ControlState::Normal));
    api::WSRequest request;
    request.doParam = "region/counties";
    request.cityID = region_entries::idForName(arrCities, txtCity->text());
    auto screen = ui::sharedOwner(this);
    const auto choice = cityChoices_;
    request.requestData(
        [screen, choice, keepCounty](const json::Json& reply) {
            // If the request left with the count at 1 and another city was chosen since, the count
            // is 2 and this reply is ignored. The button then stays disabled until the newer
            // request answers.
            if (choice != screen->cityChoices_)
                return;
            if (!keepCounty)
                screen->txtCounty->setText("");
            screen->arrCounties = region_entries::entriesAt(reply, {"data", "counties"});
            screen->btnCounty->setUserInteractionEnabled(true);
        },
        [screen, choice](const std::optional<json::Json>&) {
            foundation::log("region/counties failed");
            if (choice != screen->cityChoices_)
                return;
            // The counties of an earlier city must not stand for this one: the county button
            // comes back with no list, and asks for a city to be chosen again.
            screen->arrCounties = json::Json::array();
            screen->btnCounty->setUserInteractionEnabled(true);
        });
}

// Actions.

void ProfileViewController::selectCity() {
    toggleDropDown(btnCity, arrCities, kCityListTag);
}

void ProfileViewController::selectCounty() {
    toggleDropDown(btnCounty, arrCounties, kCountyListTag);
}

// Opens the list of entries under button, or closes the open list (whichever button opened
// it) without opening another (region_entries::choiceTap).
void ProfileViewController::toggleDropDown(const std::shared_ptr<ui::Button>& button,
                                           const json::Json& entries, int tag) {
    view()->endEditing(true);
    const std::vector<std::string> titles = region_entries::namesOf(entries);
    const auto tap = region_entries::choiceTap(dropDownCityCounty != nullptr, tag == kCountyListTag,
                                               !titles.empty());
    // Any tap that does not open a list closes the one on screen. rel clears the pointer as well,
    // because the pointer being set is what marks a list as open at the next tap.
    if (tap != region_entries::ChoiceTap::Open && dropDownCityCounty) {
        dropDownCityCounty->hideDropDown(button);
        rel();
    }
    if (tap == region_entries::ChoiceTap::AskForCityFirst)
        widgets::showWarningAlert(*this, "Önce şehir seçiniz.");
    if (tap != region_entries::ChoiceTap::Open)
        return;
    dropDownCityCounty =
        widgets::PopList::showDropDown(button, kDropDownHeight, titles, {}, "down");
    dropDownCityCounty->delegate = ui::sharedOwner(this);
    // The tag tells popListDelegateMethod later whether a city or a county was chosen.
    dropDownCityCounty->setTag(tag);
}

void ProfileViewController::updateProfile() {
    // The county's id comes from the loaded list, so a name that is not in it, for example while
    // the counties are still on their way, ends in the alert and nothing is sent.
    const auto countyId = region_entries::idForName(arrCounties, txtCounty->text());
    if (!countyId) {
        widgets::showWarningAlert(*this, "Önce ilçe seçiniz.");
        return;
    }
    // This comes after the county check, so the early return above leaves no update begun. When
    // begin refuses, no second request is sent.
    if (!updating_.begin(progressHost()))
        return;
    api::UpdateFarmerRequest request;
    request.doParam = "farmer/update-profile";
    request.email = txtMail->text();
    request.fullName = txtName->text();
    request.countyID = countyId;
    request.updateFarmer(
        updating_.then(ui::strongAction(this, &ProfileViewController::didUpdateProfile)),
        updating_.then(widgets::silentFailure(widgets::Silent::Retry)));
}

// The user record of a successful reply replaces the stored one (without any token it
// carries); a reply without a record leaves the stored one as it is.
void ProfileViewController::didUpdateProfile(const json::Json& reply) {
    const long long status = api::replyStatus(reply);
    if (status == 200) {
        // A record that is not an object is not stored, yet the success message is still shown
        // because the status was 200.
        if (const json::Json* data = dict::find(reply, "data"); data && data->is_object())
            api::storeUserInfo(*data);
        auto alert = ui::AlertController::make("Başarılı", "Profil bilgileriniz güncellendi.");
        alert->addAction({"Tamam", ui::AlertController::Action::Style::Default, nullptr});
        widgets::presentAlert(*this, alert);
    } else if (status == 400) {
        // On a rejection the server's own text about the name is shown.
        widgets::showWarningAlert(*this, textAt(reply, {"errors", "fullname"}));
    }
}

// widgets::PopListDelegate:

void ProfileViewController::popListDelegateMethod(widgets::PopList& list) {
    rel();
    // A city choice has further steps, since its counties must be fetched; a county choice just
    // copies the button's title into the field that updateProfile reads.
    if (list.tag() == kCityListTag) {
        didChooseCity();
    } else if (list.tag() == kCountyListTag) {
        txtCounty->setText(btnCounty->titleForState(ui::ControlState::Normal));
    }
}

void ProfileViewController::rel() {
    dropDownCityCounty.reset();
}

// Until the counties of the new city arrive the county button takes no touches.
void ProfileViewController::didChooseCity() {
    // The old county is cleared and its button blocked at once, so that a county of the former
    // city cannot be combined with the new one. The reply to getCounties, or its failure, enables
    // the button again.
    btnCounty->setUserInteractionEnabled(false);
    txtCounty->setText("");
    const auto choice = ++cityChoices_;
    auto screen = ui::sharedOwner(this);
    foundation::dispatchAfter(kCountiesDelay, [screen, choice] {
        // Two choices within half a second set the count to 1 and then 2. The first timer holds 1
        // and does nothing; the second holds 2 and sends the one request. false lets the reply
        // clear the county.
        if (choice == screen->cityChoices_)
            screen->getCounties(false);
    });
}

// ui::TextFieldDelegate:

bool ProfileViewController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

// Layout.

void ProfileViewController::buildForm() {
    auto root = view();
    txtName = addCaptionedField(root, 0, "Ad Soyad", "txtName", "Adınız Soyadınız");
    txtMail = addCaptionedField(root, 1, "E-posta", "txtMail", "E-posta adresiniz");
    txtMail->setTextContentType(ui::TextContentType::EmailAddress);
    txtCity = addCaptionedField(root, 2, "İl", "txtCity", kCityPrompt);
    txtCounty = addCaptionedField(root, 3, "İlçe", "txtCounty", kCountyPrompt);
    // The choice buttons are built from the city and county fields, so those must exist first.
    btnCity = region_entries::addChoiceButton(root, "btnCity", *txtCity, kCityPrompt);
    btnCounty = region_entries::addChoiceButton(root, "btnCounty", *txtCounty, kCountyPrompt);
    btnUpdate =
        widgets::makeButton("btnUpdate", buttonFrameBelow(4), "Güncelle", widgets::vlm_leafColor());
    root->addSubview(btnUpdate);

    btnCity->addAction(ui::weakAction(this, &ProfileViewController::selectCity));
    btnCounty->addAction(ui::weakAction(this, &ProfileViewController::selectCounty));
    btnUpdate->addAction(ui::weakAction(this, &ProfileViewController::updateProfile));
    for (const auto& field : {txtName, txtMail, txtCity, txtCounty})
        field->setDelegate(ui::sharedOwner(this));
}

// Helpers.

std::shared_ptr<ui::View> ProfileViewController::progressHost() {
    // Inside a navigation controller the overlay goes on its view, which takes in more than this
    // screen's own; otherwise this view is used.
    auto navigation = navigationController();
    return navigation ? navigation->view() : view();
}

}  // namespace vlm::shell
