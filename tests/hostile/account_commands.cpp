/*
 * Builds the list of account commands to be tried, each with its path, its normal reply, a step
 * that prepares the app, a step that sends and a check that the reply was taken in. Nothing is
 * sent while the list is built; the steps are closures that receive the app when a case runs. Send
 * steps on a screen mostly first wipe what the check looks at, so that data left by the
 * preparation or an earlier send cannot pass for a new reply. The screen cases find their screen
 * again at each step, while the request object cases count callbacks on the app.
 */
#include <memory>

#include "Velmorandi/api/check_dealer_request.h"
#include "Velmorandi/api/register_dealer_request.h"
#include "Velmorandi/api/register_farmer_request.h"
#include "Velmorandi/shell/dealer_view_controller.h"
#include "Velmorandi/shell/login_view_controller.h"
#include "Velmorandi/shell/profile_view_controller.h"
#include "Velmorandi/shell/show_as_content.h"
#include "platform/net/http_client.h"
#include "tests/hostile/command_cases.h"

// The account commands: the profile and dealer information screens, driven as a person
// would, the registration requests, sent through their request objects, and the sign-in
// screen's registration wizard, which sends them from its steps.
namespace vlm::testing::hostile {

using devserver::Reply;

namespace {

// Used both in the canned replies and in the checks on the text fields, so the two cannot drift
// apart.
constexpr const char* kProfileName = "Mehmet Yılmaz";
constexpr const char* kDealerName = "Kaya Tarım Ltd. Şti.";

// City 42 and county 4201 are the same ids as in citiesReply and countiesReply, so the profile's
// location is one that the lists contain.
json::Json profile() {
    return {{"fullname", kProfileName},
            {"email", "mehmet@example.com"},
            {"location",
             {{"city", {{"id", 42}, {"name", "Konya"}}},
              {"county", {{"id", 4201}, {"name", "Karatay"}}}}}};
}

Reply citiesReply() {
    return Reply::envelope({{"cities", json::Json::array({{{"id", 42}, {"name", "Konya"}}})}});
}

// The checks below count entries: one city and two counties. Adding an entry to either list means
// changing its check too.
Reply countiesReply() {
    return Reply::envelope({{"counties", json::Json::array({{{"id", 4201}, {"name", "Karatay"}},
                                                            {{"id", 4202}, {"name", "Ereğli"}}})}});
}

json::Json dealer() {
    return {{"dealerName", kDealerName}, {"taxNumber", "5230041987"}, {"TCNo", "31847265094"}};
}

template <class Screen>
std::shared_ptr<Screen> topScreenAs(HostileAppTest& app) {
    // Null when there is no navigation or when the top screen is of another class; the callers
    // treat both as "not on this screen".
    auto navigation = app.content();
    return navigation ? std::dynamic_pointer_cast<Screen>(navigation->topViewController())
                      : nullptr;
}

// Shows the screen as the container's content, as its menu row does, and lets its loads end.
void openScreen(HostileAppTest& app, const char* identifier) {
    // A failed ASSERT leaves only this function, not its caller. That is why openProfile and
    // openDealer call it last, with nothing after it that relies on the screen.
    ASSERT_TRUE(app.menu());
    ASSERT_TRUE(shell::showAsContent(*app.menu(), identifier));
    ASSERT_EQ(app.topScreen(), identifier);
    // The loads started by opening the screen must be over before the case goes on. A late reply
    // could otherwise refill a field that the send step has just cleared, and the check would pass
    // without the command under test.
    ASSERT_TRUE(app.runUntil([] { return net::HttpClient::openRequestCount() == 0; }));
    app.runPending();
}

void openProfile(HostileAppTest& app) {
    // All three replies are registered before the screen is shown, because it starts loading at
    // that point.
    app.api().on("farmer/profile", Reply::envelope(profile()));
    app.api().on("region/cities", citiesReply());
    app.api().on("region/counties", countiesReply());
    openScreen(app, shell::ProfileViewController::kStoryboardIdentifier);
}

void openDealer(HostileAppTest& app) {
    // Registered first for the same reason as in openProfile.
    app.api().on("dealer/information", Reply::envelope(dealer()));
    openScreen(app, shell::DealerViewController::kStoryboardIdentifier);
}

// Runs action on the screen on top (which must be a Screen).
template <class Screen>
std::function<void(HostileAppTest&)> onScreen(std::function<void(Screen&)> action) {
    // The action is captured by value because the closure is stored in a case and outlives this
    // call. The screen is looked up when the closure runs, so building a case needs no open
    // screen. The assertion ends the closure before a null screen could be dereferenced.
    return [action](HostileAppTest& app) {
        auto screen = topScreenAs<Screen>(app);
        ASSERT_TRUE(screen) << "not on " << Screen::kStoryboardIdentifier << ": "
                            << app.topScreen();
        action(*screen);
    };
}

template <class Screen>
std::function<bool(HostileAppTest&)> screenShows(std::function<bool(Screen&)> check) {
    // Answers false on the wrong screen without recording a failure, unlike onScreen, so it can be
    // asked while the screen is not there yet.
    return [check](HostileAppTest& app) {
        auto screen = topScreenAs<Screen>(app);
        return screen && check(*screen);
    };
}

bool confirmedSuccess(HostileAppTest& app) {
    // An update brings back no data to compare, so the title of the success alert is what shows
    // that it went through.
    auto alert = app.presentedAlert();
    return alert && alert->alertTitle() == "Başarılı";
}

std::vector<CommandCase> profileCommands() {
    using shell::ProfileViewController;
    std::vector<CommandCase> cases;
    cases.push_back({"ProfileLoad", "farmer/profile", Reply::envelope(profile()), true, openProfile,
                     onScreen<ProfileViewController>([](auto& screen) {
                         // Opening the screen has already filled in the name. Emptied here, it can
                         // only equal kProfileName again after a new load.
                         screen.txtName->setText("");
                         screen.getProfile();
                     }),
                     screenShows<ProfileViewController>(
                         [](auto& screen) { return screen.txtName->text() == kProfileName; })});
    cases.push_back({"ProfileCities", "region/cities", citiesReply(), true, openProfile,
                     onScreen<ProfileViewController>([](auto& screen) {
                         // Emptied so that a size of 1 comes from this request and not from the
                         // one made on opening.
                         screen.arrCities = json::Json::array();
                         screen.getCities();
                     }),
                     screenShows<ProfileViewController>(
                         [](auto& screen) { return screen.arrCities.size() == 1; })});
    cases.push_back({"ProfileCounties", "region/counties", countiesReply(), true, openProfile,
                     onScreen<ProfileViewController>([](auto& screen) {
                         // Cleared for the same reason; the check waits for the two counties of
                         // the reply.
                         screen.arrCounties = json::Json::array();
                         screen.getCounties(true);
                     }),
                     screenShows<ProfileViewController>(
                         [](auto& screen) { return screen.arrCounties.size() == 2; })});
    // The reply's data is null, and the update still counts as a success.
    cases.push_back({"ProfileUpdate", "farmer/update-profile", Reply::envelope(nullptr), true,
                     openProfile,
                     onScreen<ProfileViewController>([](auto& screen) { screen.updateProfile(); }),
                     confirmedSuccess});
    return cases;
}

std::vector<CommandCase> dealerCommands() {
    using shell::DealerViewController;
    std::vector<CommandCase> cases;
    cases.push_back({"DealerLoad", "dealer/information", Reply::envelope(dealer()), true,
                     openDealer, onScreen<DealerViewController>([](auto& screen) {
                         // On this screen getProfile loads the dealer information, so the dealer
                         // name is the field to clear and compare.
                         screen.txtDealerName->setText("");
                         screen.getProfile();
                     }),
                     screenShows<DealerViewController>([](auto& screen) {
                         return screen.txtDealerName->text() == kDealerName;
                     })});
    // Shares confirmedSuccess with the profile update, since both screens announce success under
    // the same alert title.
    cases.push_back({"DealerUpdate", "dealer/update-information", Reply::envelope(nullptr), true,
                     openDealer,
                     onScreen<DealerViewController>([](auto& screen) { screen.updateProfile(); }),
                     confirmedSuccess});
    return cases;
}

// Sends through a request object: send(success, failure). Before each send but the first,
// the previous one must have heard back exactly once.
CommandCase requestObjectCase(std::string name, std::string command, Reply normal,
                              std::function<void(api::Success, api::Failure)> send) {
    // A shared counter, because std::function copies its closure: the copies then count together,
    // where a plain int would start again from its copied value in each.
    auto sends = std::make_shared<int>(0);
    // The null in the place of the preparing step means that these cases need no screen.
    return {std::move(name),
            std::move(command),
            std::move(normal),
            false,
            nullptr,
            [send, sends](HostileAppTest& app) {
                // The increment comes after the comparison, so the first send sees 0 and skips the
                // check, and the second sees 1 and checks the first.
                if ((*sends)++ > 0) {
                    // The sum catches both mistakes: 0 means that neither callback ran, 2 that
                    // both ran or one ran twice. Whether it was a success or a failure does not
                    // matter here.
                    EXPECT_EQ(app.successes + app.failures, 1)
                        << "the previous send did not hear back exactly once";
                }
                // Reset before sending, not after, as a callback may come at any time once the
                // request is out. The final check then reads the counts of this send alone.
                app.successes = app.failures = 0;
                // The callbacks hold the app by reference, so it has to outlive any request still
                // open.
                send([&app](const json::Json&) { ++app.successes; },
                     [&app](const std::optional<json::Json>&) { ++app.failures; });
            },
            [](HostileAppTest& app) { return app.successes == 1 && app.failures == 0; }};
}

std::vector<CommandCase> registrationCommands() {
    std::vector<CommandCase> cases;
    // The farmer's reply carries a user record, while the two dealer cases below get null data.
    cases.push_back(requestObjectCase("RegisterFarmer", "farmer/register",
                                      Reply::envelope(AppHarness::userRecord("farmer", {0, 1})),
                                      [](api::Success success, api::Failure failure) {
                                          // The request is a local and ends with the closure, so
                                          // whatever the reply needs must be kept alive by the
                                          // call itself.
                                          api::RegisterFarmerRequest request;
                                          // Repeats the path given as the case's command. The two
                                          // have to be changed together, or the case would be
                                          // registered under one path and sent to another.
                                          request.doParam = "farmer/register";
                                          request.fullName = kProfileName;
                                          request.countyID = "4201";
                                          request.hashID = "hash-1";
                                          request.registerFarmer(std::move(success),
                                                                 std::move(failure));
                                      }));
    cases.push_back(
        requestObjectCase("CheckDealer", "dealer/check-information-field", Reply::envelope(nullptr),
                          [](api::Success success, api::Failure failure) {
                              api::CheckDealerRequest request;
                              request.doParam = "dealer/check-information-field";
                              request.dealerName = kDealerName;
                              request.TCNo = "31847265094";
                              request.taxNumber = "5230041987";
                              request.checkDealer(std::move(success), std::move(failure));
                          }));
    cases.push_back(requestObjectCase("RegisterDealer", "dealer/register", Reply::envelope(nullptr),
                                      [](api::Success success, api::Failure failure) {
                                          api::RegisterDealerRequest request;
                                          request.doParam = "dealer/register";
                                          request.fullName = "Ali Kaya";
                                          request.countyID = "4201";
                                          request.hashID = "hash-2";
                                          request.dealerName = kDealerName;
                                          request.TCNo = "31847265094";
                                          // The same digits that CheckDealer sends as taxNumber
                                          // travel as dealerNumber in this request.
                                          request.dealerNumber = "5230041987";
                                          request.registerDealer(std::move(success),
                                                                 std::move(failure));
                                      }));
    return cases;
}

// The wizard's steps on the sign-in screen (the app starts signed out on it): the personal
// data of a farmer or a dealer typed, Konya and its county chosen.
void fillWizard(HostileAppTest& app, const char* registerType) {
    auto screen = topScreenAs<shell::LoginViewController>(app);
    ASSERT_TRUE(screen) << "not on the sign-in screen: " << app.topScreen();
    // Set first of all, to "farmer" or "dealer". The dealer's fields are filled in either way, so
    // one function serves both kinds of registration.
    screen->registerType = registerType;
    screen->txtName->setText("Ali");
    screen->txtLastName->setText("Kaya");
    screen->txtCity->setText("Konya");
    screen->txtCounty->setText("Karatay");
    // The entry's name is the same as the text in txtCounty, which ties the typed county to id
    // 4201.
    screen->arrCounties = json::Json::array({{{"id", 4201}, {"name", "Karatay"}}});
    screen->bayiAdiText->setText(kDealerName);
    screen->vergiNoText->setText("5230041987");
    screen->tcKimlikText->setText("31847265094");
}

CommandCase wizardCase(std::string name, std::string command, Reply normal,
                       const char* registerType,
                       std::function<void(shell::LoginViewController&)> send,
                       std::function<bool(HostileAppTest&)> took) {
    // registerType is captured as a bare pointer and read when the case runs, so callers must pass
    // a string literal or other text that lives as long.
    return {std::move(name),
            std::move(command),
            std::move(normal),
            false,
            [registerType](HostileAppTest& app) { fillWizard(app, registerType); },
            onScreen<shell::LoginViewController>(std::move(send)),
            std::move(took)};
}

std::vector<CommandCase> wizardCommands() {
    using shell::LoginViewController;
    std::vector<CommandCase> cases;
    cases.push_back(wizardCase(
        "WizardCounties", "region/counties", countiesReply(), "farmer",
        [](LoginViewController& screen) {
            // fillWizard has put one county in this array. It is emptied so that the size of 2 in
            // the check can come only from the reply.
            screen.arrCounties = json::Json::array();
            // The city's title is set on the button as well, because fillWizard writes the city to
            // the text field alone.
            screen.btnCity->setTitle("Konya", ui::ControlState::Normal);
            screen.getCounties();
        },
        screenShows<LoginViewController>([](LoginViewController& screen) {
            return screen.arrCounties.size() == 2 && screen.btnCounty->isUserInteractionEnabled();
        })));
    cases.push_back(wizardCase(
        "WizardDealerCheck", "dealer/check-information-field", Reply::envelope(nullptr), "dealer",
        [](LoginViewController& screen) {
            // Hidden first, so that seeing the final step again proves that the dealer check let
            // the wizard go on.
            screen.viewRegisterFinal->setHidden(true);
            screen.continueToFinish();
        },
        screenShows<LoginViewController>(
            [](LoginViewController& screen) { return !screen.viewRegisterFinal->isHidden(); })));
    cases.push_back(wizardCase(
        "WizardDealerRegister", "dealer/register", Reply::envelope(nullptr), "dealer",
        [](LoginViewController& screen) {
            // The title is put back before each send. Otherwise a title changed by an earlier
            // success would satisfy the check at once.
            screen.completeRegistrationButton->setTitle("Kaydı Tamamla", ui::ControlState::Normal);
            screen.finishRegistration();
        },
        screenShows<LoginViewController>([](LoginViewController& screen) {
            return screen.completeRegistrationButton->titleForState(ui::ControlState::Normal) ==
                   "Geriye Dön";
        })));
    // Refused, so the screen stays for the next fault (a success would sign the farmer in).
    cases.push_back(wizardCase(
        "WizardFarmerRegister", "farmer/register",
        Reply::json(200, {{"status", 400},
                          {"data", nullptr},
                          {"errors", {{"hash", "Doğrulama süresi doldu."}}}}),
        "farmer", [](LoginViewController& screen) { screen.finishRegistration(); },
        [](HostileAppTest& app) {
            // The HTTP status is 200 and the refusal sits in the body's own status of 400, so this
            // alert shows that the body was read and not just the transport status.
            auto alert = app.presentedAlert();
            return alert && alert->alertTitle() == "Uyarı";
        }));
    return cases;
}

}  // namespace

std::vector<CommandCase> accountCommands() {
    std::vector<CommandCase> cases;
    // The list holds plain function pointers, so a further group of cases needs the same
    // signature: no arguments, and a vector of cases as the result.
    for (auto area : {profileCommands, dealerCommands, registrationCommands, wizardCommands}) {
        // Kept in a variable because both iterators below must come from the same vector; calling
        // area() twice would give two.
        auto more = area();
        cases.insert(cases.end(), more.begin(), more.end());
    }
    return cases;
}

}  // namespace vlm::testing::hostile
