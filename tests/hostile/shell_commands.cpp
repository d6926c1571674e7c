/*
 * Lists command cases for the app's shell: maintenance notices, the announcement popup, the unread
 * counts and signing out. A send starts its command through the app delegate, the menu or the
 * notification center, and the check reads the outcome from an alert, a popup, a table, a badge or
 * the stored sign-in. Several sends first undo what an earlier one left, such as an open popup, a
 * set badge or a signed-out state, because the check could otherwise hold before the new reply
 * arrives.
 */
#include "Velmorandi/api/stored_state.h"
#include "Velmorandi/shell/popup_view_controller.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/bar_button_item.h"
#include "tests/hostile/command_cases.h"

// The shell's commands. Each send first programs the stand-in with a reply that shows
// something (a notice, an announcement, a badge), so that taking in the normal reply can be
// seen.
namespace vlm::testing::hostile {

using devserver::Reply;

namespace {

constexpr const char* kNoticeText = "Bakım çalışması sürüyor.";
constexpr const char* kAnnouncementTitle = "Yeni ürünümüz";

// The text sits in a message object here, while the "/check" reply carries it as a plain string.
// Both cases share showsNotice, so both shapes have to end in the same alert.
Reply maintenanceNotice() {
    return Reply::json(200, {{"status", 200},
                             {"data", {{"maintenance", true}}},
                             {"message", {{"type", "warning"}, {"text", kNoticeText}}},
                             {"errors", nullptr}});
}

Reply announcement() {
    return Reply::envelope(
        {{"popup", {{"header", kAnnouncementTitle}, {"content", "<p>Tarlanızda deneyin.</p>"}}}});
}

// Compares title, text and button in one string: "Bilgilendirme|Bakım çalışması sürüyor.|Tamam".
// The std::string is needed at the front because a literal and a char pointer cannot be added.
bool showsNotice(HostileAppTest& app) {
    return app.alertAsText() == std::string("Bilgilendirme|") + kNoticeText + "|Tamam";
}

// The announcement shown now, closed as its button does (the next send must find none).
bool closedAnnouncement(HostileAppTest& app) {
    // Not a pure query: a true result also closes the popup, so asking again straight afterwards
    // gives false. A popup with another title is left open and gives false.
    auto popup = std::dynamic_pointer_cast<shell::PopupViewController>(app.presented());
    if (!popup || popup->lblTitle->text() != kAnnouncementTitle)
        return false;
    popup->closePopup();
    // Gives the closing time to finish, so the popup is no longer presented when the next send
    // looks.
    app.advance(std::chrono::seconds(1));
    return true;
}

// Belongs to whichever screen is on top, so the send and the check each look it up afresh. Null
// means no content, no top screen or no right-hand item.
std::shared_ptr<ui::BarButtonItem> bell(HostileAppTest& app) {
    auto navigation = app.content();
    return navigation && navigation->topViewController()
               ? navigation->topViewController()->navigationItem().rightBarButtonItem
               : nullptr;
}

}  // namespace

std::vector<CommandCase> shellCommands() {
    std::vector<CommandCase> cases;
    cases.push_back({"Maintenance", "maintenance", std::nullopt, false, nullptr,
                     [](HostileAppTest& app) {
                         app.api().on("maintenance", maintenanceNotice());
                         app.appDelegate()->checkMaintenance();
                     },
                     showsNotice});
    cases.push_back({"MaintenanceStatus", "/check", std::nullopt, false, nullptr,
                     [](HostileAppTest& app) {
                         // The status is the boolean false here, not the number 200 used in the
                         // other maintenance reply.
                         app.api().on("/check", Reply::json(200, {{"status", false},
                                                                  {"message", kNoticeText}}));
                         app.appDelegate()->checkMaintenanceStatus();
                     },
                     showsNotice});
    cases.push_back({"Popup", "popup", std::nullopt, true, nullptr,
                     [](HostileAppTest& app) {
                         // Whatever announcement is still open is closed first, so that the check
                         // sees the one this send asks for.
                         if (auto popup = std::dynamic_pointer_cast<shell::PopupViewController>(
                                 app.presented())) {
                             popup->closePopup();
                             app.advance(std::chrono::seconds(1));
                         }
                         app.api().on("popup", announcement());
                         app.appDelegate()->showPopup();
                     },
                     closedAnnouncement});
    // The menu's rows as the table shows them follow the list only when the unread check
    // succeeds (it reloads the table): the list is made one row shorter before each check.
    cases.push_back(
        {"UnreadMessages", "subject/message/check", Reply::envelope({{"unread", 0}}), true, nullptr,
         [](HostileAppTest& app) {
             auto menu = app.menu();
             ASSERT_TRUE(menu);
             // Starts from the full list again, so repeated sends do not shorten it row by row
             // until nothing is left.
             menu->checkMenuList();
             ASSERT_FALSE(menu->menuListArr.empty());
             // The table takes the full list in now; only a reload shows the shorter one.
             ASSERT_EQ(menu->tableView->numberOfRows(0),
                       static_cast<int>(menu->menuListArr.size()));
             // With six entries the table still shows 6 rows while the list now holds 5. The check
             // compares 6 with 5 and fails until a reload brings the table to 5.
             menu->menuListArr.pop_back();
             foundation::NotificationCenter::defaultCenter().post(api::kCheckUnreadMessages, &app);
         },
         [](HostileAppTest& app) {
             auto menu = app.menu();
             return menu &&
                    menu->tableView->numberOfRows(0) == static_cast<int>(menu->menuListArr.size());
         }});
    cases.push_back({"NotificationBell", "notifications",
                     Reply::envelope({{"unreadCount", 4}, {"notifications", json::Json::array()}}),
                     true, nullptr,
                     [](HostileAppTest& app) {
                         auto item = bell(app);
                         ASSERT_TRUE(item) << "no bell on " << app.topScreen();
                         // A "4" left by an earlier send would pass the check at once, so the
                         // badge is emptied before the request.
                         item->setBadgeValue("");
                         foundation::NotificationCenter::defaultCenter().post(api::kCheckNotifBadge,
                                                                              &app);
                     },
                     [](HostileAppTest& app) {
                         auto item = bell(app);
                         // The reply's unreadCount is the number 4, but the badge holds text,
                         // hence the comparison with a string.
                         return item && item->badgeValue() == "4";
                     }});
    cases.push_back(
        {"MenuSignOut", "farmer/logout", Reply::envelope(nullptr), true, nullptr,
         [](HostileAppTest& app) {
             // A repeated send finds the user already signed out, and the check would then hold
             // before logout did anything. Signing in again makes the change visible.
             if (!api::isSignedIn())
                 app.storeSignedInUser(AppHarness::userRecord("farmer", {0, 1}), kCanaryToken);
             app.menu()->logout();
         },
         [](HostileAppTest&) { return !api::isSignedIn(); }});
    return cases;
}

}  // namespace vlm::testing::hostile
