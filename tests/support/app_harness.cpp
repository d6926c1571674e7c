#include "tests/support/app_harness.h"

#include <filesystem>

#include "Velmorandi/api/stored_state.h"
#include "platform/foundation/user_defaults.h"
#include "platform/media/app_update_prompt.h"
#include "platform/media/image_loader.h"
#include "platform/media/push_service.h"
#include "platform/ui/alert_controller.h"
#include "platform/ui/attributed_string.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/side_menu.h"

namespace vlm::testing {

using devserver::Reply;

void AppHarness::SetUp() {
    PlatformTest::SetUp();
    api_ = std::make_unique<StubApi>();
    installDefaultReplies();
    ui::Application::shared().reset();
    ui::Application::shared().setOpensExternally(false);
    ui::Application::shared().setExitHook([this](int code) { exitCode_ = code; });
    media::PushService::shared().reset();
    media::AppUpdatePrompt::shared().reset();
    media::ImageLoader::shared().clearCache();
    ui::NavigationBarAppearance::shared() = ui::NavigationBarAppearance{};
}

void AppHarness::TearDown() {
    if (launched_.window) {
        launched_.window->setHidden(true);
    }
    launched_ = {};
    ui::Application::shared().reset();
    ui::Screen::main().setSize({375, 667});
    api_.reset();
    PlatformTest::TearDown();
}

void AppHarness::installDefaultReplies() {
    api_->on("maintenance", Reply::envelope({{"maintenance", false}}));
    api_->on("/check", Reply::json(200, {{"status", true}, {"message", ""}}));
    api_->on("popup", Reply::envelope({{"popup", nullptr}}));
    api_->on("subject/message/check", Reply::envelope(json::Json::object()));
    api_->on("farmer/logout", Reply::envelope(nullptr));
    api_->on("notifications",
             Reply::envelope({{"unreadCount", 0}, {"notifications", json::Json::array()}}));
}

json::Json AppHarness::userRecord(const std::string& type, const json::Json& menu) {
    return {{"id", 7},       {"type", type}, {"name", "Ayşe"}, {"surname", "Yılmaz"},
            {"etkPopup", 0}, {"menu", menu}};
}

void AppHarness::storeSignedInUser(const json::Json& record, const std::string& token) {
    json::Json withToken = record;
    withToken["token"] = token;
    ASSERT_TRUE(api::signIn(withToken, nullptr));
}

void AppHarness::launch() {
    launched_ = shell::launchApplication();
    runPending();
    settle();
}

void AppHarness::settle() {
    // Replies travel over loopback: keep processing real events until no new request has
    // reached the stand-in for a moment (a reply's callback may send the next request).
    runPending();
    std::size_t seen = api_->requests().size();
    for (int round = 0; round < 20; ++round) {
        foundation::RunLoop::main().runFor(std::chrono::milliseconds(100));
        runPending();
        const std::size_t now = api_->requests().size();
        if (now == seen && round > 0) {
            break;
        }
        seen = now;
    }
}

std::shared_ptr<shell::RootViewController> AppHarness::root() const {
    if (!launched_.window) {
        return nullptr;
    }
    return std::dynamic_pointer_cast<shell::RootViewController>(
        launched_.window->rootViewController());
}

std::shared_ptr<shell::LeftMenuViewController> AppHarness::menu() const {
    auto container = root();
    if (!container) {
        return nullptr;
    }
    return std::dynamic_pointer_cast<shell::LeftMenuViewController>(
        container->leftMenuViewController());
}

std::shared_ptr<ui::NavigationController> AppHarness::content() const {
    auto container = root();
    if (!container) {
        return nullptr;
    }
    return std::dynamic_pointer_cast<ui::NavigationController>(container->contentViewController());
}

std::vector<std::string> AppHarness::contentStack() const {
    std::vector<std::string> identifiers;
    if (auto navigation = content()) {
        for (const auto& controller : navigation->viewControllers()) {
            identifiers.push_back(controller->storyboardIdentifier());
        }
    }
    return identifiers;
}

std::string AppHarness::topScreen() const {
    const auto stack = contentStack();
    return stack.empty() ? "" : stack.back();
}

std::shared_ptr<ui::ViewController> AppHarness::presented() const {
    auto container = root();
    return container ? container->presentedViewController() : nullptr;
}

std::shared_ptr<ui::AlertController> AppHarness::presentedAlert() const {
    return std::dynamic_pointer_cast<ui::AlertController>(presented());
}

std::string AppHarness::alertAsText() const {
    auto alert = presentedAlert();
    if (!alert) {
        return "";
    }
    std::string text = alert->alertTitle() + "|" + alert->message() + "|";
    for (std::size_t i = 0; i < alert->actions().size(); ++i) {
        text += (i > 0 ? "," : "") + alert->actions()[i].title;
    }
    return text;
}

bool AppHarness::tapAlertButton(const std::string& title) {
    auto alert = presentedAlert();
    return alert && alert->tapAction(title);
}

std::string AppHarness::menuRowsAsText() {
    auto leftMenu = menu();
    if (!leftMenu || !leftMenu->tableView) {
        return "";
    }
    auto& table = *leftMenu->tableView;
    std::string text;
    for (int row = 0; row < table.numberOfRows(0); ++row) {
        auto cell = table.cellForRow({0, row});
        auto label = cell->textLabel();
        const ui::AttributedString* attributed = label->attributedText();
        text += (row > 0 ? "\n" : "") + (attributed ? attributed->string() : label->text());
    }
    return text;
}

void AppHarness::chooseMenuRow(int row) {
    auto leftMenu = menu();
    ASSERT_TRUE(leftMenu && leftMenu->tableView);
    leftMenu->tableView->selectRow({0, row});
}

std::optional<std::string> AppHarness::preference(const std::string& key) const {
    return foundation::UserDefaults::standard().stringForKey(key);
}

bool AppHarness::hasPreference(const std::string& key) const {
    return foundation::UserDefaults::standard().hasKey(key);
}

std::vector<std::string> AppHarness::receivedCommands() const {
    std::vector<std::string> commands;
    for (const auto& request : api_->requests()) {
        commands.push_back(request.command);
    }
    return commands;
}

std::string AppHarness::screenshot(const std::string& name) const {
    if (!launched_.window) {
        return "";
    }
    const auto folder = std::filesystem::path(VLM_BUILD_DIR) / "screenshots";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::string path = (folder / (name + ".png")).string();
    return launched_.window->grabToFile(path) ? path : "";
}

}  // namespace vlm::testing
