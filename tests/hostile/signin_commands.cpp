#include "Velmorandi/shell/login_view_controller.h"
#include "platform/net/http_client.h"
#include "tests/hostile/command_cases.h"

// The sign-in screen's commands: the app starts signed out on it, with the demo replies
// of the sign-in.
namespace vlm::testing::hostile {

namespace {

constexpr const char* kPhone = "05550000001";

std::shared_ptr<shell::LoginViewController> loginScreen(HostileAppTest& app) {
    auto navigation = app.content();
    return navigation ? std::dynamic_pointer_cast<shell::LoginViewController>(
                            navigation->topViewController())
                      : nullptr;
}

// Sends the command through one of the screen's actions.
std::function<void(HostileAppTest&)> screenAction(void (shell::LoginViewController::*action)()) {
    return [action](HostileAppTest& app) {
        auto screen = loginScreen(app);
        ASSERT_TRUE(screen) << "not on the sign-in screen: " << app.topScreen();
        ((*screen).*action)();
    };
}

void askForCode(HostileAppTest& app) {
    auto screen = loginScreen(app);
    ASSERT_TRUE(screen) << "not on the sign-in screen: " << app.topScreen();
    screen->txtLoginPhone->type(kPhone);
    screen->getSmsCodeForLogin();
}

CommandCase screenCase(std::string name, std::string command,
                       void (shell::LoginViewController::*action)()) {
    return {std::move(name), std::move(command),   std::nullopt, false,
            nullptr,         screenAction(action), nullptr};
}

}  // namespace

std::vector<CommandCase> signInCommands() {
    std::vector<CommandCase> cases;
    cases.push_back({"SmsGet", "sms/get", std::nullopt, false, nullptr, askForCode, nullptr});
    // The number of a known farmer: the code goes to "farmer/login".
    cases.push_back({"CodeCheck", "farmer/login", std::nullopt, false,
                     [](HostileAppTest& app) {
                         askForCode(app);
                         app.runUntil([&] {
                             return app.api().lastRequestFor("sms/get") &&
                                    net::HttpClient::openRequestCount() == 0;
                         });
                     },
                     [](HostileAppTest& app) {
                         auto screen = loginScreen(app);
                         ASSERT_TRUE(screen) << "not on the sign-in screen: " << app.topScreen();
                         screen->txtLoginCode->type(kCanaryCode);
                         screen->validateSmsCodeForLogin();
                     },
                     nullptr});
    // The registration panel's code, checked without signing in.
    cases.push_back(
        screenCase("SmsCheck", "sms/check", &shell::LoginViewController::validateSmsCode));
    cases.push_back(screenCase("TermsPage", "page/detail", &shell::LoginViewController::getInfo));
    cases.push_back(screenCase("Cities", "region/cities", &shell::LoginViewController::getCities));
    cases.push_back(screenCase("Plants", "produces", &shell::LoginViewController::getPlants));
    cases.push_back(
        screenCase("Products", "produce/aps", &shell::LoginViewController::getProducts));
    return cases;
}

}  // namespace vlm::testing::hostile
