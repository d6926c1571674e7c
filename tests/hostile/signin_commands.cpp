/*
 * Lists command cases for the sign-in screen: requesting a code, checking it in two ways, loading
 * the terms page and fetching the lists for registration. A send finds the login controller on top
 * of the content stack and calls one of its actions, in several cases after emptying what that
 * action fills. The check then looks for the code step, an alert's exact text, page text or a
 * filled list. The three list cases differ only in command, action and field, so they share
 * screenCase.
 */
#include "Velmorandi/shell/login_view_controller.h"
#include "platform/net/http_client.h"
#include "tests/hostile/command_cases.h"

// The sign-in screen's commands: the app starts signed out on it, with the demo replies
// of the sign-in.
namespace vlm::testing::hostile {

namespace {

constexpr const char* kPhone = "05550000001";

// Null when there is no content or when another screen is on top, so a send that runs after the
// app has left the sign-in screen fails with a clear message instead of using a wrong controller.
std::shared_ptr<shell::LoginViewController> loginScreen(HostileAppTest& app) {
    auto navigation = app.content();
    return navigation ? std::dynamic_pointer_cast<shell::LoginViewController>(
                            navigation->topViewController())
                      : nullptr;
}

// Sends the command through one of the screen's actions.
std::function<void(HostileAppTest&)> screenAction(void (shell::LoginViewController::*action)()) {
    // Keeps the member pointer and not a screen, so each send acts on the controller that is on
    // top at that moment.
    return [action](HostileAppTest& app) {
        auto screen = loginScreen(app);
        ASSERT_TRUE(screen) << "not on the sign-in screen: " << app.topScreen();
        ((*screen).*action)();
    };
}

// From the phone step, as the code step's number is asked for again.
void askForCode(HostileAppTest& app) {
    auto screen = loginScreen(app);
    ASSERT_TRUE(screen) << "not on the sign-in screen: " << app.topScreen();
    // An earlier request may have left the code step showing. Hiding it first means showsCodeStep
    // can turn true only when the step is shown again.
    screen->viewLoginCode->setHidden(true);
    // The action below takes no argument, so the number has to be in the field before it is
    // called.
    screen->txtLoginPhone->type(kPhone);
    screen->getSmsCodeForLogin();
}

bool showsCodeStep(HostileAppTest& app) {
    auto screen = loginScreen(app);
    return screen && !screen->viewLoginCode->isHidden();
}

bool alerts(HostileAppTest& app, const std::string& text) {
    return app.alertAsText() == text;
}

// A screen action sent after clear emptied what it fills; took tells whether it is filled.
CommandCase screenCase(std::string name, std::string command,
                       void (shell::LoginViewController::*action)(),
                       std::function<void(shell::LoginViewController&)> clear,
                       std::function<bool(shell::LoginViewController&)> took) {
    // The values follow the field order of CommandCase. The lambdas copy action, clear and took
    // because they are called long after this function has returned.
    return {std::move(name),
            std::move(command),
            std::nullopt,
            false,
            nullptr,
            [action, clear](HostileAppTest& app) {
                auto screen = loginScreen(app);
                ASSERT_TRUE(screen) << "not on the sign-in screen: " << app.topScreen();
                // Must come before the action: a list filled by an earlier send would otherwise
                // pass the check without a new reply.
                clear(*screen);
                ((*screen).*action)();
            },
            [took](HostileAppTest& app) {
                auto screen = loginScreen(app);
                return screen && took(*screen);
            }};
}

// An empty array, which is what the clear steps store, counts as not filled; so does null or a
// value of another type.
bool filled(const json::Json& list) {
    return list.is_array() && !list.empty();
}

}  // namespace

std::vector<CommandCase> signInCommands() {
    std::vector<CommandCase> cases;
    // askForCode is the send itself in this case and only the preparation in the next one, where
    // the code check needs the code step reached first.
    cases.push_back({"SmsGet", "sms/get", std::nullopt, false, nullptr, askForCode, showsCodeStep});
    // The number of a known farmer: the code goes to "farmer/login".
    cases.push_back(
        {"CodeCheck", "farmer/login", std::nullopt, false,
         [](HostileAppTest& app) {
             askForCode(app);
             // Both conditions are needed. Zero open requests alone could also be true before the
             // request has started, and a request that was seen may still be waiting for its
             // reply.
             app.runUntil([&] {
                 return app.api().lastRequestFor("sms/get") &&
                        net::HttpClient::openRequestCount() == 0;
             });
         },
         [](HostileAppTest& app) {
             auto screen = loginScreen(app);
             ASSERT_TRUE(screen) << "not on the sign-in screen: " << app.topScreen();
             screen->txtLoginCode->setText(kCanaryCode);
             screen->validateSmsCodeForLogin();
         },
         // The demo knows another code: the check's refusal is shown.
         [](HostileAppTest& app) { return alerts(app, "Hata|Lütfen kodu doğru giriniz|Tamam"); }});
    // The registration panel's code, checked without signing in: the demo refuses it.
    cases.push_back(
        {"SmsCheck", "sms/check", std::nullopt, false, nullptr,
         screenAction(&shell::LoginViewController::validateSmsCode), [](HostileAppTest& app) {
             // The wording differs from the refusal in the CodeCheck case, so the two checks
             // cannot be satisfied by each other's alert.
             return alerts(app, "Hata|Onay kodu doğrulanamadı lütfen tekrar deneyiniz.|Tamam");
         }});
    cases.push_back(
        {"TermsPage", "page/detail", std::nullopt, false, nullptr,
         [](HostileAppTest& app) {
             auto screen = loginScreen(app);
             ASSERT_TRUE(screen) << "not on the sign-in screen: " << app.topScreen();
             // Blanks the page, so text from an earlier load cannot be taken for the new reply.
             screen->webKVKK->loadHTMLString("");
             screen->getInfo();
         },
         [](HostileAppTest& app) {
             // shownPageText runs the main loop itself until the page has text, for up to 30
             // seconds, so one call of this check can take that long on an empty page.
             auto screen = loginScreen(app);
             return screen &&
                    shownPageText(*screen->webKVKK).find("Velmorandi uygulamasını kullanarak") !=
                        std::string::npos;
         }});
    // For example, the first function sets arrCities to an empty array, getCities sends the
    // command, and the second function turns true once arrCities holds at least one entry.
    cases.push_back(screenCase(
        "Cities", "region/cities", &shell::LoginViewController::getCities,
        [](auto& screen) { screen.arrCities = json::Json::array(); },
        [](auto& screen) { return filled(screen.arrCities); }));
    cases.push_back(screenCase(
        "Plants", "produces", &shell::LoginViewController::getPlants,
        [](auto& screen) { screen.arrPlants = json::Json::array(); },
        [](auto& screen) { return filled(screen.arrPlants); }));
    cases.push_back(screenCase(
        "Products", "produce/aps", &shell::LoginViewController::getProducts,
        [](auto& screen) { screen.arrProducts = json::Json::array(); },
        [](auto& screen) { return filled(screen.arrProducts); }));
    return cases;
}

}  // namespace vlm::testing::hostile
