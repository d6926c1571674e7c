/*
 * Builds the home screen's rows, which share one prepare step that sets the replies, stores a
 * farmer and opens the screen. A send step either opens home afresh, when opening is what sends
 * the command, or calls a method on the home screen already shown. The checks then look at the
 * screen or at the stored session. Sends may end the session or replace the screen, so openHome
 * and shownHome restore both when needed.
 */
#include <memory>

#include "Velmorandi/api/stored_state.h"
#include "Velmorandi/farm/view_controller.h"
#include "Velmorandi/shell/show_as_content.h"
#include "platform/net/http_client.h"
#include "tests/hostile/command_cases.h"

// The home screen's commands, sent by the screen itself: its fields, weather, profile
// refresh, consent page and choices, and the sign-out of a farmer turned loyalty member.
namespace vlm::testing::hostile {

using devserver::Reply;

namespace {

// How long the container takes to show new content.
constexpr foundation::Duration kContentTransition{300};

// Serves both as the stored user and as the farmer/profile reply, so a refresh brings back the
// same record, location included.
json::Json homeRecord() {
    json::Json record = AppHarness::userRecord("farmer", {0, 1, 5});
    record["location"] = {
        {"county", {{"name", "Karatay"}, {"latitude", 37.87}, {"longitude", 32.49}}},
        {"region", {{"fullname", "Mehmet Öztürk"}, {"phonenumber", "03325551234"}}}};
    return record;
}

void settle(HostileAppTest& app) {
    ASSERT_TRUE(app.runUntil([] { return net::HttpClient::openRequestCount() == 0; }));
    app.runPending();
}

// The home screen as the container's content, opened afresh (which sends its loads).
std::shared_ptr<farm::ViewController> openHome(HostileAppTest& app) {
    // A forced sign-out leaves no session, so the farmer is stored again before the screen opens;
    // a session still there is kept.
    if (!api::isSignedIn())
        app.storeSignedInUser(homeRecord(), kCanaryToken);
    if (!app.menu() ||
        !shell::showAsContent(*app.menu(), farm::ViewController::kStoryboardIdentifier))
        return nullptr;
    app.advance(kContentTransition);
    auto navigation = app.content();
    // An empty stack must be ruled out before front(). The root is taken rather than the top, so a
    // screen pushed over home does not matter.
    if (!navigation || navigation->viewControllers().empty())
        return nullptr;
    return std::dynamic_pointer_cast<farm::ViewController>(navigation->viewControllers().front());
}

// The home screen shown now, opened when another screen took its place.
std::shared_ptr<farm::ViewController> shownHome(HostileAppTest& app) {
    auto navigation = app.content();
    if (navigation && !navigation->viewControllers().empty()) {
        // A root of another type falls through to opening home and waiting for its loads. That can
        // fail, so callers test the result for null.
        if (auto home = std::dynamic_pointer_cast<farm::ViewController>(
                navigation->viewControllers().front()))
            return home;
    }
    auto home = openHome(app);
    settle(app);
    return home;
}

void prepareHome(HostileAppTest& app) {
    // One field, the number HomeFields checks for. The replies are set for every row, since
    // opening home sends more than the command being tested.
    app.api().on(
        "farmer/produces",
        Reply::envelope({{"farmerProduces", json::Json::array({{{"id", 1},
                                                                {"name", "Domates"},
                                                                {"image", nullptr},
                                                                {"period", "Çiçeklenme"},
                                                                {"period_pdf", nullptr}}})}}));
    app.api().on("farmer/profile", Reply::envelope(homeRecord()));
    app.api().on("weather/weather-json",
                 Reply::envelope(json::Json::array({{{"time", 10}, {"temperature", 12.5}}})));
    app.api().on("page/detail", Reply::envelope({{"page", {{"text", "<p>Metin</p>"}}}}));
    app.api().on("farmer/etk", Reply::envelope(nullptr));
    app.storeSignedInUser(homeRecord(), kCanaryToken);
    openHome(app);
    settle(app);
}

// A row without took is reported as a failure by the harness, so each row below passes one.
CommandCase homeCase(const char* name, const char* command,
                     std::function<void(HostileAppTest&)> send,
                     std::function<bool(HostileAppTest&)> took = nullptr) {
    return {name, command, std::nullopt, true, prepareHome, std::move(send), std::move(took)};
}

}  // namespace

std::vector<CommandCase> homeCommands() {
    std::vector<CommandCase> cases;
    // Opening home is what sends farmer/produces. shownHome would keep the screen already there
    // and send nothing.
    cases.push_back(homeCase(
        "HomeFields", "farmer/produces", [](HostileAppTest& app) { openHome(app); },
        [](HostileAppTest& app) {
            auto home = shownHome(app);
            return home && home->arrFarms.size() == 1;
        }));
    cases.push_back(homeCase(
        "HomeWeather", "weather/weather-json",
        [](HostileAppTest& app) {
            if (auto home = shownHome(app))
                home->getWeatherInfo();
        },
        [](HostileAppTest& app) {
            auto home = shownHome(app);
            // The reply's temperature of 12.5 must appear as 12, without its fraction and not
            // rounded up to 13.
            return home && home->lblWeatherTemprature->text() == "12";
        }));
    cases.push_back(homeCase(
        "HomeProfileRefresh", "farmer/profile", [](HostileAppTest& app) { openHome(app); },
        [](HostileAppTest&) { return api::storedUserType() == "farmer"; }));
    cases.push_back(homeCase(
        "HomeConsentPage", "page/detail",
        [](HostileAppTest& app) {
            if (auto home = shownHome(app)) {
                // The panel makes its web view when first asked for the page.
                if (home->webviewETK)
                    home->webviewETK->loadHTMLString("");
                home->loadWebviewETK();
            }
        },
        [](HostileAppTest& app) {
            auto home = shownHome(app);
            // Metin is the paragraph text of the page/detail reply set in prepareHome.
            return home && home->webviewETK &&
                   shownPageText(*home->webviewETK).find("Metin") != std::string::npos;
        }));
    cases.push_back(homeCase(
        "HomeConsentChoices", "farmer/etk",
        [](HostileAppTest& app) {
            if (auto home = shownHome(app)) {
                // Shown again before each send, because a reply that is taken in hides it; a panel
                // hidden all along would prove nothing.
                home->viewKVKK->setHidden(false);
                home->setETKinfo();
            }
        },
        [](HostileAppTest& app) {
            auto home = shownHome(app);
            return home && home->viewKVKK->isHidden();
        }));
    // Each accepted send ends the session. When home is no longer the root, the next one gets back
    // through openHome, which signs the farmer in again.
    cases.push_back(homeCase(
        "HomeForcedSignOut", "farmer/logout",
        [](HostileAppTest& app) {
            if (auto home = shownHome(app))
                home->forcedLogout();
        },
        [](HostileAppTest&) { return !api::isSignedIn(); }));
    return cases;
}

}  // namespace vlm::testing::hostile
