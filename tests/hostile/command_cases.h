#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "devserver/faults.h"
#include "devserver/server.h"
#include "platform/ui/web_view.h"
#include "tests/support/app_harness.h"

// The commands the app sends, as cases of the hostile-server table. Each area lists its own
// commands in its own file (shell_commands.cpp, signin_commands.cpp, ...); a screen that
// adds a command adds its case there.
namespace vlm::testing::hostile {

// A token and an SMS code used throughout the table: they must never reach a log.
inline constexpr const char* kCanaryToken = "canary-tok-7f3e9b21";
inline constexpr const char* kCanaryCode = "913527";

class HostileAppTest;

struct CommandCase {
    std::string name;     // the test's name: letters and digits only
    std::string command;  // what the stand-in routes the request by
    // The normal reply; none: the one prepare() installs (a demo handler).
    std::optional<devserver::Reply> normalReply;
    bool signedIn = true;  // the app starts signed in (with kCanaryToken)
    // Moves the launched app to where it sends the command (once, before the table runs).
    // Every case starts with the demo replies of the sign-in and the harness's defaults.
    std::function<void(HostileAppTest&)> prepare;
    // Makes the app send the command once.
    std::function<void(HostileAppTest&)> send;
    // After a normal reply: tells whether the app took it in (none: arrival is enough).
    std::function<bool(HostileAppTest&)> tookNormalReply;
    // Faults only this command's reply can carry, served after every common one.
    std::vector<devserver::Fault> ownFaults = {};
};

inline void PrintTo(const CommandCase& tested, std::ostream* out) {
    *out << tested.name;
}

// The text a web view shows once its page has some ("" when none comes).
std::string shownPageText(ui::WebView& page);

std::vector<CommandCase> shellCommands();
std::vector<CommandCase> signInCommands();
std::vector<CommandCase> requestObjectCommands();
std::vector<CommandCase> accountCommands();
std::vector<CommandCase> catalogueCommands();
std::vector<CommandCase> seedCommands();
std::vector<CommandCase> cropCommands();
std::vector<CommandCase> homeCommands();
std::vector<CommandCase> farmCommands();
std::vector<CommandCase> fetchCommands();
std::vector<CommandCase> agridataCommands();
std::vector<CommandCase> qrCommands();
std::vector<CommandCase> questionCommands();
std::vector<CommandCase> contentCommands();

// The fixture the cases drive: the real app against the stand-in.
class HostileAppTest : public AppHarness {
  public:
    using AppHarness::advance;
    using AppHarness::alertAsText;
    using AppHarness::api;
    using AppHarness::appDelegate;
    using AppHarness::content;
    using AppHarness::launch;
    using AppHarness::menu;
    using AppHarness::presented;
    using AppHarness::presentedAlert;
    using AppHarness::relaunch;
    using AppHarness::runPending;
    using AppHarness::runUntil;
    using AppHarness::storeSignedInUser;
    using AppHarness::tapAlertButton;
    using AppHarness::topScreen;

    // Records the outcome of a request object's send (for the cases that have no screen).
    int successes = 0;
    int failures = 0;
};

}  // namespace vlm::testing::hostile
