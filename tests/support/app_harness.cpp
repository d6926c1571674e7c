/*
 * Runs the whole application inside a test. SetUp puts a stub API and fresh module state in place,
 * launch() or one of its variants brings the application up, and TearDown takes it down and checks
 * that no observer outlived it. Stored users and a case's own replies belong between SetUp and the
 * launch. The accessors for the container, menu, content and presented controller go through
 * root() and the launched window, and give null when nothing is launched or the controller has
 * another type.
 */
#include "tests/support/app_harness.h"

#include <filesystem>

#include "Velmorandi/api/module_state.h"
#include "Velmorandi/api/refused_session.h"
#include "Velmorandi/api/stored_state.h"
#include "Velmorandi/catalogue/catalogue_state.h"
#include "Velmorandi/resources/main_storyboard.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/user_defaults.h"
#include "platform/media/app_update_prompt.h"
#include "platform/media/image_loader.h"
#include "platform/media/push_service.h"
#include "platform/ui/alert_controller.h"
#include "platform/ui/attributed_string.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/side_menu.h"
#include "platform/ui/storyboard.h"
#include "platform/ui/window.h"
#include "tests/support/screen_text.h"
#include "tests/support/web_paint.h"

namespace vlm::testing {

using devserver::Reply;

void AppHarness::SetUp() {
    PlatformTest::SetUp();
    api_ = std::make_unique<StubApi>();
    // The module-wide values (the base address among them) are taken from this case's
    // stand-in at first use, not from an earlier case's.
    api::resetModuleStateForTesting();
    catalogue::resetCatalogueStateForTesting();
    installDefaultReplies();
    ui::Application::shared().setOpensExternally(false);
    // Stores the exit code for the test to read, where a real exit would end the whole test
    // process.
    ui::Application::shared().setExitHook([this](int code) { exitCode_ = code; });
}

void AppHarness::TearDown() {
    // The replies still on their way come from this case's stand-in, which is still up:
    // they arrive now, not in the next case.
    settle();
    if (launched_.window) {
        launched_.window->setHidden(true);
    }
    // The application's objects are released while the stub is still up, and the stub goes after
    // them, so nothing being torn down is left without its server.
    launched_ = {};
    ui::Application::shared().reset();
    api_.reset();
    PlatformTest::TearDown();
    // The notification centre outlives the cases: a screen still registered now is one the
    // application leaked, and it would hear the next case's notifications.
    for (const char* name :
         {api::kCheckNotifBadge, api::kCheckUnreadMessages, api::kRefreshMessages,
          api::kCheckMenuList, api::kGoToLoyalty, api::kSessionEnded}) {
        EXPECT_EQ(foundation::NotificationCenter::defaultCenter().observerCount(name), 0u)
            << "an observer of " << name << " outlived the application";
    }
}

// Quiet answers to requests that many cases cause without being about them: no maintenance, no
// popup, nothing unread. A case then adds only the replies it tests.
void AppHarness::installDefaultReplies() {
    api_->on("maintenance", Reply::envelope({{"maintenance", false}}));
    // This reply has status and message at the top level, so it is built with json() and not with
    // envelope().
    api_->on("/check", Reply::json(200, {{"status", true}, {"message", ""}}));
    api_->on("popup", Reply::envelope({{"popup", nullptr}}));
    api_->on("subject/message/check", Reply::envelope(json::Json::object()));
    api_->on("farmer/logout", Reply::envelope(nullptr));
    api_->on("notifications",
             Reply::envelope({{"unreadCount", 0}, {"notifications", json::Json::array()}}));
}

// The person is always the same; only the type and the menu list vary. There is no token in it,
// since storeSignedInUser adds that.
json::Json AppHarness::userRecord(const std::string& type, const json::Json& menu) {
    return {{"id", 7},       {"type", type}, {"name", "Ayşe"}, {"surname", "Yılmaz"},
            {"etkPopup", 0}, {"menu", menu}};
}

void AppHarness::storeSignedInUser(const json::Json& record, const std::string& token) {
    // The token goes into a copy, replacing one already in the record, and the caller's record
    // stays as it was.
    json::Json withToken = record;
    withToken["token"] = token;
    ASSERT_TRUE(api::signIn(withToken, nullptr));
}

void AppHarness::launch() {
    launched_ = shell::launchApplication();
    // Queued work runs first, so that the requests it starts are under way when settle() waits for
    // the replies.
    runPending();
    settle();
}

// Launches behind a visible launch screen. The delay counts from the moment the launch image is
// shown: with 300 ms the application is made 300 ms after that.
void AppHarness::launchFromLaunchScreen(foundation::Duration madeAfter) {
    auto launchWindow = shell::showLaunchScreen();
    foundation::RunLoop::main().runUntil(
        [&] { return launchWindow->launchImageShownSince().has_value(); });
    advance(madeAfter);
    // The launch window is handed over, so this function no longer owns it.
    launched_ = shell::launchApplication(std::move(launchWindow));
    runPending();
    settle();
}

// Acts like ending the application and starting it again: module state, run loop and window are
// renewed, while the stub with its replies is kept and nothing here clears the stored preferences.
void AppHarness::relaunch() {
    // Replies still on their way are taken in before the run loop is reset, so that none is lost
    // or reaches the new launch.
    settle();
    if (launched_.window)
        launched_.window->setHidden(true);
    launched_ = {};
    // Resetting the run loop would lose the manual clock, so the time is read before and set again
    // after. The new launch continues from the same moment.
    const auto clock = now();
    foundation::RunLoop::main().resetForTesting();
    foundation::RunLoop::main().useManualClock(clock);
    ui::Application::shared().reset();
    api::resetModuleStateForTesting();
    catalogue::resetCatalogueStateForTesting();
    // Set again as in SetUp, because the application object has just been reset.
    ui::Application::shared().setOpensExternally(false);
    ui::Application::shared().setExitHook([this](int code) { exitCode_ = code; });
    launch();
}

// Shows the storyboard's initial controller without going through launchApplication. The
// storyboard has to be registered before it can be found by name.
void AppHarness::showContainer() {
    resources::registerMainStoryboard();
    auto window = ui::Window::make(ui::Screen::main().bounds());
    window->setRootViewController(
        ui::Storyboard::named("Main")->instantiateInitialViewController());
    window->makeKeyAndVisible();
    // Only the window is filled in, which is enough for root() and the accessors built on it.
    launched_ = {nullptr, window};
    runPending();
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

// From the bottom screen to the top one, which is why topScreen() takes the last entry. Empty when
// there is no navigation controller as content.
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

// Null both when nothing is presented and when it is something other than an alert, such as the
// mail composer.
std::shared_ptr<ui::AlertController> AppHarness::presentedAlert() const {
    return std::dynamic_pointer_cast<ui::AlertController>(presented());
}

std::string AppHarness::alertAsText() const {
    return testing::alertAsText(presentedAlert().get());
}

// False, without a crash, when no alert is up, so callers can assert on the result.
bool AppHarness::tapAlertButton(const std::string& title) {
    auto alert = presentedAlert();
    return alert && alert->tapAction(title);
}

std::string AppHarness::menuRowsAsText() {
    auto leftMenu = menu();
    return leftMenu && leftMenu->tableView ? rowsAsText(*leftMenu->tableView) : "";
}

void AppHarness::chooseMenuRow(int row) {
    auto leftMenu = menu();
    // A failure here ends only this helper; the calling test goes on unless it checks for it.
    ASSERT_TRUE(leftMenu && leftMenu->tableView);
    leftMenu->tableView->selectRow({0, row});
}

std::optional<std::string> AppHarness::preference(const std::string& key) const {
    return foundation::UserDefaults::standard().stringForKey(key);
}

bool AppHarness::hasPreference(const std::string& key) const {
    return foundation::UserDefaults::standard().hasKey(key);
}

// A command sent twice is listed twice, so tests can check repeats as well.
std::vector<std::string> AppHarness::receivedCommands() const {
    std::vector<std::string> commands;
    for (const auto& request : api_->requests()) {
        commands.push_back(request.command);
    }
    return commands;
}

// Returns the path of the picture, or an empty string when there is no window or the grab fails. A
// missing picture does not fail a test by itself.
std::string AppHarness::screenshot(const std::string& name) const {
    if (!launched_.window) {
        return "";
    }
    const auto folder = std::filesystem::path(VLM_BUILD_DIR) / "screenshots";
    std::error_code error;
    // With the error code passed in, a folder that cannot be made does not throw; the grab below
    // then decides the result.
    std::filesystem::create_directories(folder, error);
    const std::string path = (folder / (name + ".png")).string();
    return grabWhenPainted(*launched_.window, path) ? path : "";
}

}  // namespace vlm::testing
