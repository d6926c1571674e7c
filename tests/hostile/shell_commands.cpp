#include "Velmorandi/api/stored_state.h"
#include "platform/foundation/notification_center.h"
#include "tests/hostile/command_cases.h"

namespace vlm::testing::hostile {

using devserver::Reply;

std::vector<CommandCase> shellCommands() {
    std::vector<CommandCase> cases;
    cases.push_back({"Maintenance", "maintenance", Reply::envelope({{"maintenance", false}}), false,
                     nullptr, [](HostileAppTest& app) { app.appDelegate()->checkMaintenance(); },
                     nullptr});
    cases.push_back({"MaintenanceStatus", "/check",
                     Reply::json(200, {{"status", true}, {"message", ""}}), false, nullptr,
                     [](HostileAppTest& app) { app.appDelegate()->checkMaintenanceStatus(); },
                     nullptr});
    cases.push_back({"Popup", "popup", Reply::envelope({{"popup", nullptr}}), true, nullptr,
                     [](HostileAppTest& app) { app.appDelegate()->showPopup(); }, nullptr});
    cases.push_back(
        {"UnreadMessages", "subject/message/check", Reply::envelope({{"unread", 0}}), true, nullptr,
         [](HostileAppTest& app) {
             foundation::NotificationCenter::defaultCenter().post(api::kCheckUnreadMessages, &app);
         },
         nullptr});
    cases.push_back({"NotificationBell", "notifications",
                     Reply::envelope({{"unreadCount", 0}, {"notifications", json::Json::array()}}),
                     true, nullptr,
                     [](HostileAppTest& app) {
                         foundation::NotificationCenter::defaultCenter().post(api::kCheckNotifBadge,
                                                                              &app);
                     },
                     nullptr});
    cases.push_back(
        {"MenuSignOut", "farmer/logout", Reply::envelope(nullptr), true, nullptr,
         [](HostileAppTest& app) {
             if (!api::isSignedIn())
                 app.storeSignedInUser(AppHarness::userRecord("farmer", {0, 1}), kCanaryToken);
             app.menu()->logout();
         },
         [](HostileAppTest&) { return !api::isSignedIn(); }});
    return cases;
}

}  // namespace vlm::testing::hostile
