#pragma once

#include <cstdint>
#include <memory>

#include "Velmorandi/widgets/notification_bell.h"
#include "Velmorandi/widgets/pop_list.h"
#include "Velmorandi/widgets/request_progress.h"
#include "platform/json/json.h"
#include "platform/ui/button.h"
#include "platform/ui/text_field.h"
#include "platform/ui/view.h"
#include "platform/ui/view_controller.h"

namespace vlm::shell {

// The farmer's profile ("profileVC"): name, e-mail address, city and county as the server
// has them ("farmer/profile"); changes go with "farmer/update-profile", and the user record
// of a successful reply replaces the stored one. City and county are chosen from drop-down
// lists; a county list always belongs to the city on the city button.
class ProfileViewController : public ui::ViewController,
                              public ui::TextFieldDelegate,
                              public widgets::PopListDelegate {
  public:
    static constexpr const char* kStoryboardIdentifier = "profileVC";
    // Tags of the drop-down lists, telling popListDelegateMethod which button opened one.
    static constexpr int kCityListTag = 101;
    static constexpr int kCountyListTag = 102;

    std::shared_ptr<ui::TextField> txtName;
    std::shared_ptr<ui::TextField> txtMail;
    std::shared_ptr<ui::TextField> txtCity;
    std::shared_ptr<ui::TextField> txtCounty;
    // Lie over the city and county fields; their titles hold the current choice.
    std::shared_ptr<ui::Button> btnCity;
    std::shared_ptr<ui::Button> btnCounty;
    std::shared_ptr<ui::Button> btnUpdate;
    std::unique_ptr<widgets::NotificationBell> bell;

    // The open city or county drop-down list, if any.
    std::shared_ptr<widgets::PopList> dropDownCityCounty;
    json::Json arrCities = json::Json::array();    // {id, name} of "region/cities"
    json::Json arrCounties = json::Json::array();  // {id, name} of the city shown

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    // Loads: the profile, then the cities, then the counties of the profile's city.
    void getProfile();
    void getCities();
    // Asks for the counties of the city on the city button. keepCounty leaves the county
    // field as it is (the profile's county); otherwise the reply empties it.
    void getCounties(bool keepCounty);

    // Actions.
    void selectCity();
    void selectCounty();
    void updateProfile();

    // widgets::PopListDelegate:
    void popListDelegateMethod(widgets::PopList& list) override;
    void rel();

    // ui::TextFieldDelegate:
    bool textFieldShouldReturn(ui::TextField& field) override;

  private:
    std::shared_ptr<ui::View> progressHost();
    void buildForm();
    void showProfile(const json::Json& reply);
    void didChooseCity();
    void didUpdateProfile(const json::Json& reply);
    void toggleDropDown(const std::shared_ptr<ui::Button>& button, const json::Json& entries,
                        int tag);

    // Counts city choices. A cities or counties reply, or a delayed counties request, made
    // before the latest choice is dropped, so a late reply for an earlier city never
    // replaces the list of the city on the button.
    std::uint64_t cityChoices_ = 0;
    widgets::RequestProgress updating_;
};

}  // namespace vlm::shell
