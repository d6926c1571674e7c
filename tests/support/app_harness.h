#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Velmorandi/shell/app_delegate.h"
#include "Velmorandi/shell/app_launcher.h"
#include "Velmorandi/shell/left_menu_view_controller.h"
#include "Velmorandi/shell/root_view_controller.h"
#include "platform/json/json.h"
#include "platform/ui/alert_controller.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/window.h"
#include "tests/support/platform_test.h"
#include "tests/support/stub_api.h"

namespace vlm::testing {

// Base fixture of the screen tests: the real application (window, side-menu container,
// content navigation, menu) launched through the same path as the executable, against the
// stand-in API of the case, on the manual clock of PlatformTest.
//
// The stand-in answers "maintenance" (no maintenance), "/check" (service available),
// "subject/message/check", "farmer/logout" and "popup" (no announcement) until a test
// programs other replies with api().on(...) — before launch() for what the launch sends.
// The process exit of a maintenance notice is caught: exitCode() tells what it would
// have been.
//
// A derived fixture that overrides SetUp/TearDown must call AppHarness::SetUp() first and
// AppHarness::TearDown() last.
class AppHarness : public PlatformTest {
  public:
    // A small user record of the given type and menu ids.
    static json::Json userRecord(const std::string& type, const json::Json& menu);

  protected:
    void SetUp() override;
    void TearDown() override;

    StubApi& api() { return *api_; }

    // Stores a signed-in user as the sign-in does (the token in the keychain, the record
    // without it under userInfo). Call before launch() to start signed in.
    void storeSignedInUser(const json::Json& record, const std::string& token = "demo-token");
    // Launches the application (launch sequence and first becoming active), then runs what
    // the launch posted and the replies it asked for, without moving the clock.
    void launch();
    // As launch(), the executable's way: the window shows the launch screen first, and the
    // application is made in it madeAfter (on the clock) after its first paint.
    void launchFromLaunchScreen(foundation::Duration madeAfter);
    // Ends the launched application as the end of the case does (what is in flight first
    // finishes; timers and posted tasks of the old application are dropped, the clock keeps
    // its time) and launches it again over the stored state, as a new process would.
    void relaunch();
    // Shows the window with the root container as the launch does (menu, first content
    // screen), without the launch sequence: no application delegate, no launch requests or
    // timers. For rules of the container and the menu that need no running application.
    void showContainer();

    // The application delegate (nullptr after showContainer()).
    std::shared_ptr<shell::AppDelegate> appDelegate() const { return launched_.delegate; }
    std::shared_ptr<ui::Window> window() const { return launched_.window; }
    std::shared_ptr<shell::RootViewController> root() const;
    std::shared_ptr<shell::LeftMenuViewController> menu() const;
    // The current content navigation controller and its stack as storyboard identifiers.
    std::shared_ptr<ui::NavigationController> content() const;
    std::vector<std::string> contentStack() const;
    // The storyboard identifier of the content's top screen ("" when none).
    std::string topScreen() const;

    // The controller presented over the root (nullptr when none), and as an alert.
    std::shared_ptr<ui::ViewController> presented() const;
    std::shared_ptr<ui::AlertController> presentedAlert() const;
    // The presented alert as "title|message|button,button" ("" when there is none).
    std::string alertAsText() const;
    // Taps a button of the presented alert; false when there is no alert or no such button.
    bool tapAlertButton(const std::string& title);

    // The menu's rows as shown, one per line ("Anasayfa\nTarlalarım").
    std::string menuRowsAsText();
    // Chooses a row of the menu, as a person would.
    void chooseMenuRow(int row);

    // The exit status a maintenance notice asked for; none while the process would live.
    std::optional<int> exitCode() const { return exitCode_; }

    // Stored preferences.
    std::optional<std::string> preference(const std::string& key) const;
    bool hasPreference(const std::string& key) const;

    // What the stand-in received, masked, one line per request.
    std::string requestsAsText() const { return api_->requestsAsText(); }
    // The commands (or paths) received, in order: "maintenance", "/check", "popup" ...
    std::vector<std::string> receivedCommands() const;

    // Grabs the window into VLM_BUILD_DIR/screenshots/<name>.png; returns the path, empty
    // when it could not be written.
    std::string screenshot(const std::string& name) const;

  private:
    void installDefaultReplies();

    std::unique_ptr<StubApi> api_;
    shell::LaunchedApplication launched_;
    std::optional<int> exitCode_;
};

}  // namespace vlm::testing
