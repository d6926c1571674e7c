/*
 * Drives the app delegate from launch onward against a stubbed server and a clock moved by hand:
 * timed requests, push registration, stored launch data, announcements, maintenance notices and
 * rotation. A test first sets replies and preferences, then launches, then advances the clock,
 * because launching already sends a request and starts the timers. Replies come in asynchronously,
 * so settle or runUntil stands between moving the clock and checking their effect. Most reply
 * shapes are table rows run through fixtures that extend the common one.
 */
#include "Velmorandi/shell/app_delegate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>

#include "Velmorandi/api/stored_state.h"
#include "Velmorandi/shell/popup_view_controller.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/user_defaults.h"
#include "platform/media/push_service.h"
#include "platform/ui/alert_controller.h"
#include "tests/support/app_harness.h"
#include "tests/support/case_name.h"
#include "tests/support/screen_text.h"

namespace vlm::shell {
namespace {

using vlm::testing::CaseName;
using vlm::testing::PrintTo;

using namespace std::chrono_literals;
using devserver::Reply;

// Base of the launched-app tests here, including those with parameters; the countdown test needs
// no app and does without it.
class AppDelegateTest : public testing::AppHarness {
  protected:
    // Counts what the server has received so far. A request still on its way is missing, so checks
    // for zero settle first.
    int count(const std::string& command) const {
        const auto commands = receivedCommands();
        return static_cast<int>(std::count(commands.begin(), commands.end(), command));
    }
    foundation::UserDefaults& defaults() { return foundation::UserDefaults::standard(); }
};

// Traces the timeline by stopping one millisecond before each moment: push registration at 1 s,
// "/check" at 2 s, the first poll at 10 s and the next at 20 s. "maintenance" goes out with the
// launch itself.
TEST_F(AppDelegateTest, LaunchSendsChecksAndPollAtTheirMoments) {
    storeSignedInUser(userRecord("farmer", {0, 3}));
    launch();
    EXPECT_EQ(count("maintenance"), 1);
    EXPECT_EQ(count("/check"), 0);
    EXPECT_EQ(count("popup"), 0);
    EXPECT_EQ(media::PushService::shared().registrationCount(), 0);

    advance(999ms);
    EXPECT_EQ(media::PushService::shared().registrationCount(), 0);
    advance(1ms);
    // The registration's result is handed over as pending work, and the token is stored only once
    // that has run.
    runPending();
    EXPECT_EQ(media::PushService::shared().registrationCount(), 1);
    EXPECT_TRUE(hasPreference(api::kNotifTokenKey));

    advance(999ms);
    // Without settling, a check sent too early could still be under way and the zero would prove
    // nothing.
    settle();
    EXPECT_EQ(count("/check"), 0);
    advance(1ms);
    EXPECT_TRUE(runUntil([&] { return count("/check") == 1; }));

    // 2 s have passed so far; 7999 ms more lead to 9.999 s, just short of the first poll.
    advance(7999ms);
    settle();
    EXPECT_EQ(count("popup"), 0);
    advance(1ms);
    EXPECT_TRUE(runUntil([&] { return count("popup") == 1; }));
    advance(10s);
    EXPECT_TRUE(runUntil([&] { return count("popup") == 2; }));
    settle();
    // After 20 s only the poll has repeated; both checks are sent once per launch.
    EXPECT_EQ(count("maintenance"), 1);
    EXPECT_EQ(count("/check"), 1);
}

// The timer runs signed out too, and the stored user is looked at on each tick. A user stored
// after the tick at 10 s is therefore served by the one at 20 s, without another launch.
TEST_F(AppDelegateTest, PollSendsNothingSignedOutAndStartsAfterSignIn) {
    launch();
    advance(10s);
    settle();
    EXPECT_EQ(count("popup"), 0);

    storeSignedInUser(userRecord("farmer", {0}));
    advance(10s);
    EXPECT_TRUE(runUntil([&] { return count("popup") == 1; }));
}

TEST_F(AppDelegateTest, FirstLaunchStoresVersionInstallTimeAndDefaults) {
    // Left over from an earlier sign-out; the launch has to remove it.
    defaults().setString(api::kIsLogoutKey, "YES");
    launch();

    // The install time is stored under kMenuItemCounterKey, whatever the key's name suggests.
    EXPECT_EQ(preference(api::kMenuItemCounterKey), "2026-03-01 10:00:00");
    EXPECT_EQ(preference(api::kAppVersionKey),
              foundation::Bundle::main().infoValue(foundation::kShortVersionKey));
    // Nothing was stored, so the countdown starts at 3.
    EXPECT_EQ(preference(api::kLibStatKey), "3");
    EXPECT_FALSE(hasPreference(api::kIsLogoutKey));
    EXPECT_EQ(defaults().objectForKey(api::kWeatherKeysKey), api::defaultWeatherKeys());
}

// A stored version that differs is overwritten, whereas the install time and the user's weather
// choice are written only when absent. The countdown takes one step with the launch, here from 2
// to 1.
TEST_F(AppDelegateTest, UpgradeReplacesVersionAndKeepsInstallTime) {
    defaults().setString(api::kAppVersionKey, "0.9.0");
    defaults().setString(api::kMenuItemCounterKey, "2025-01-02 03:04:05");
    defaults().setString(api::kLibStatKey, "2");
    const json::Json chosenWeather = json::Json::array({{{"temperature", "Sıcaklık"}}});
    defaults().setObject(api::kWeatherKeysKey, chosenWeather);

    launch();

    EXPECT_EQ(preference(api::kAppVersionKey),
              foundation::Bundle::main().infoValue(foundation::kShortVersionKey));
    EXPECT_EQ(preference(api::kMenuItemCounterKey), "2025-01-02 03:04:05");
    EXPECT_EQ(preference(api::kLibStatKey), "1");
    EXPECT_EQ(defaults().objectForKey(api::kWeatherKeysKey), chosenWeather);
}

struct LibStatStep {
    // Empty means the key is absent from the defaults.
    std::optional<std::string> before;
    std::optional<std::string> after;
    // Found by the test library through the argument's type, so a failing row is printed as "3 ->
    // 2" and not as raw bytes.
    friend void PrintTo(const LibStatStep& s, std::ostream* os) {
        *os << s.before.value_or("(absent)") << " -> " << s.after.value_or("(absent)");
    }
};

class LibStatCountdownTest : public ::testing::TestWithParam<LibStatStep> {};

TEST_P(LibStatCountdownTest, NextValueFollowsCountdown) {
    EXPECT_EQ(nextLibStat(GetParam().before), GetParam().after);
}

// Counts 3, 2, 1, 0 and stays at 0. A value outside the countdown, such as 7, is left as it is.
INSTANTIATE_TEST_SUITE_P(Steps, LibStatCountdownTest,
                         ::testing::Values(LibStatStep{std::nullopt, "3"}, LibStatStep{"3", "2"},
                                           LibStatStep{"2", "1"}, LibStatStep{"1", "0"},
                                           LibStatStep{"0", "0"}, LibStatStep{"7", "7"}));

// Each byte gives two digits, so 32 bytes make 64 characters. 171 is 10 times 16 plus 11, hence
// "ab", and 5 keeps its leading zero as "05".
TEST_F(AppDelegateTest, PushTokenIsLowerCaseHexOfEveryByteInOrder) {
    std::vector<std::uint8_t> token(32, 0x11);
    token[0] = 171;
    token[1] = 5;
    token[31] = 0;
    media::PushService::shared().setDeviceToken(token);
    launch();
    advance(1s);
    runPending();

    const auto stored = preference(api::kNotifTokenKey);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->size(), 64u);
    EXPECT_EQ(stored->substr(0, 4), "ab05");
    // Position 60 starts the last two bytes, 0x11 and 0, so a zero at the end must not be dropped.
    EXPECT_EQ(stored->substr(60), "1100");
    EXPECT_EQ(*stored, pushTokenText(token));
}

// A failure must not wipe the token of an earlier registration.
TEST_F(AppDelegateTest, FailedPushRegistrationKeepsStoredToken) {
    defaults().setString(api::kNotifTokenKey, "earlier");
    media::PushService::shared().setRegistrationFails(true);
    launch();
    advance(1s);
    runPending();
    EXPECT_EQ(preference(api::kNotifTokenKey), "earlier");
}

// One delivery resets the badge from 5 to 0 and posts three notifications, with the delegate
// itself as their object.
TEST_F(AppDelegateTest, PushArrivalClearsBadgeAndPostsThreeNotificationsInOrder) {
    launch();
    ui::Application::shared().setApplicationIconBadgeNumber(5);
    std::vector<std::string> heard;
    std::vector<foundation::ObserverToken> tokens;
    auto& center = foundation::NotificationCenter::defaultCenter();
    for (const char* name :
         {api::kCheckUnreadMessages, api::kRefreshMessages, api::kCheckNotifBadge}) {
        // The name is captured from the notification, so the list records the order of posting and
        // not the order of registration.
        tokens.push_back(center.addObserver(name, [&](const foundation::Notification& n) {
            heard.push_back(n.name);
            EXPECT_EQ(n.object, appDelegate().get());
        }));
    }

    media::PushService::shared().deliverNotification();
    runPending();

    EXPECT_EQ(ui::Application::shared().applicationIconBadgeNumber(), 0);
    // Compared with literal names and not with the constants, so a changed constant fails here.
    EXPECT_EQ(heard, (std::vector<std::string>{"checkUnreadMessages", "refreshMessages",
                                               "checkNotifBadge"}));
}

TEST_F(AppDelegateTest, BecomingActivePostsUnreadCheckThenRefresh) {
    launch();
    std::vector<std::string> heard;
    std::vector<foundation::ObserverToken> tokens;
    auto& center = foundation::NotificationCenter::defaultCenter();
    // The badge check is observed as well, although it is not expected, so that posting it here
    // would show up in the list.
    for (const char* name :
         {api::kCheckUnreadMessages, api::kRefreshMessages, api::kCheckNotifBadge}) {
        tokens.push_back(center.addObserver(
            name, [&](const foundation::Notification& n) { heard.push_back(n.name); }));
    }
    ui::Application::shared().becomeActive();
    // Checked without running pending work: both must have been posted by the time becomeActive
    // returns.
    EXPECT_EQ(heard, (std::vector<std::string>{"checkUnreadMessages", "refreshMessages"}));
}

// The lock is on after launch, and the flag is read on each call, so a change takes effect at once
// in both directions.
TEST_F(AppDelegateTest, RotationLockDecidesSupportedOrientations) {
    launch();
    EXPECT_EQ(appDelegate()->supportedInterfaceOrientations(), ui::kOrientationMaskPortrait);
    appDelegate()->restrictRotation = false;
    EXPECT_EQ(appDelegate()->supportedInterfaceOrientations(), ui::kOrientationMaskAll);
    appDelegate()->restrictRotation = true;
    EXPECT_EQ(appDelegate()->supportedInterfaceOrientations(), ui::kOrientationMaskPortrait);
}

// The announcement poll's replies.
struct PopupReply {
    const char* name;
    json::Json reply;
    bool presents;
};

class AppDelegatePopupTest : public AppDelegateTest,
                             public ::testing::WithParamInterface<PopupReply> {};

TEST_P(AppDelegatePopupTest, PollPresentsCardOnlyForPopupObject) {
    // The reply must be in place before the clock reaches the first poll.
    api().on("popup", Reply::json(200, GetParam().reply));
    storeSignedInUser(userRecord("farmer", {0}));
    launch();
    advance(10s);
    // Waiting makes sense only for a card that is due; in the other rows settling gives the reply
    // its chance to present one.
    if (GetParam().presents) {
        runUntil([&] { return presented() != nullptr; });
    }
    settle();
    // Proves that the poll did go out, so a missing card is due to the reply and not to a request
    // never sent.
    ASSERT_EQ(count("popup"), 1);
    auto card = std::dynamic_pointer_cast<PopupViewController>(presented());
    EXPECT_EQ(card != nullptr, GetParam().presents);
    if (card) {
        EXPECT_EQ(card->dictPopup.value("header", ""), "Duyuru");
        EXPECT_EQ(card->modalPresentationStyle, ui::ModalPresentationStyle::OverFullScreen);
        EXPECT_EQ(card->modalTransitionStyle, ui::ModalTransitionStyle::CrossDissolve);
    }
}

// Only an object under data.popup brings up the card. The status inside the body plays no part:
// 400 still presents, in contrast to the maintenance check, where it suppresses the notice.
INSTANTIATE_TEST_SUITE_P(
    Replies, AppDelegatePopupTest,
    ::testing::Values(
        PopupReply{
            "PopupObject",
            {{"status", 200}, {"data", {{"popup", {{"header", "Duyuru"}, {"pest_id", nullptr}}}}}},
            true},
        PopupReply{
            "PopupObjectWithRefusedStatus",
            {{"status", 400}, {"data", {{"popup", {{"header", "Duyuru"}, {"pest_id", nullptr}}}}}},
            true},
        PopupReply{"DataNull", {{"status", 200}, {"data", nullptr}}, false},
        PopupReply{"PopupNull", {{"status", 200}, {"data", {{"popup", nullptr}}}}, false},
        PopupReply{"PopupMissing", {{"status", 200}, {"data", json::Json::object()}}, false},
        PopupReply{"DataMissing", {{"status", 200}}, false}),
    CaseName{});

// The second poll is still sent and answered with a card, but the one on screen stays; comparing
// the pointers shows that it was not replaced by an equal one.
TEST_F(AppDelegateTest, PollDropsCardWhileAnotherIsShown) {
    api().on("popup", Reply::envelope({{"popup", {{"header", "Duyuru"}, {"pest_id", nullptr}}}}));
    storeSignedInUser(userRecord("farmer", {0}));
    launch();
    advance(10s);
    runUntil([&] { return presented() != nullptr; });
    auto first = presented();
    ASSERT_NE(first, nullptr);
    advance(10s);
    settle();
    EXPECT_EQ(count("popup"), 2);
    EXPECT_EQ(presented(), first);
}

// The two maintenance checks: what each reply shows and the exit status of its "Tamam".
struct MaintenanceCase {
    const char* name;
    json::Json checkReply;        // "/check", HTTP 200
    json::Json maintenanceReply;  // "maintenance", HTTP 200
    std::string alert;            // alertAsText() after both checks, "" for none
    std::optional<int> exitCode;  // after "Tamam"
};

class AppDelegateMaintenanceTest : public AppDelegateTest,
                                   public ::testing::WithParamInterface<MaintenanceCase> {};

// An alert alone must not end the app: the exit status is still empty before "Tamam" and set right
// after it.
TEST_P(AppDelegateMaintenanceTest, NoticeShowsAndTamamEndsWithItsStatus) {
    const MaintenanceCase& c = GetParam();
    api().on("/check", Reply::json(200, c.checkReply));
    api().on("maintenance", Reply::json(200, c.maintenanceReply));
    launch();
    // Two seconds cover both checks, "maintenance" at launch and "/check" at the 2 s mark.
    advance(2s);
    if (!c.alert.empty()) {
        runUntil([&] { return !alertAsText().empty(); });
    }
    settle();

    EXPECT_EQ(alertAsText(), c.alert);
    EXPECT_EQ(exitCode(), std::nullopt);
    if (!c.alert.empty()) {
        EXPECT_TRUE(tapAlertButton("Tamam"));
    }
    EXPECT_EQ(exitCode(), c.exitCode);
}

// The two replies differ in form: "/check" has a boolean status and a plain text message,
// "maintenance" a numeric status and a message object.
const json::Json kServiceUp = {{"status", true}, {"message", ""}};
const json::Json kNoMaintenance = {{"status", 200}, {"data", {{"maintenance", false}}}};

// The exit status tells which check raised the notice, 2 for "/check" and 0 for "maintenance".
// When both report trouble, "maintenance" was asked two seconds earlier, so its notice stands and
// the later one is dropped. A body status of 400 makes the maintenance flag count for nothing.
INSTANTIATE_TEST_SUITE_P(
    Replies, AppDelegateMaintenanceTest,
    ::testing::Values(
        MaintenanceCase{"ServiceUp", kServiceUp, kNoMaintenance, "", std::nullopt},
        MaintenanceCase{"ServiceDown",
                        {{"status", false}, {"message", "Sistem bakımda."}},
                        kNoMaintenance,
                        "Bilgilendirme|Sistem bakımda.|Tamam",
                        2},
        MaintenanceCase{"StatusMissing",
                        {{"message", "Geçici olarak hizmet veremiyoruz."}},
                        kNoMaintenance,
                        "",
                        std::nullopt},
        MaintenanceCase{"InMaintenance",
                        kServiceUp,
                        {{"status", 200},
                         {"data", {{"maintenance", true}}},
                         {"message", {{"type", "warning"}, {"text", "Bakım çalışması var."}}}},
                        "Bilgilendirme|Bakım çalışması var.|Tamam",
                        0},
        MaintenanceCase{"MaintenanceRefused",
                        kServiceUp,
                        {{"status", 400},
                         {"data", {{"maintenance", true}}},
                         {"message", {{"type", "warning"}, {"text", "Bakım"}}}},
                        "",
                        std::nullopt},
        MaintenanceCase{"BothFirstPresentedWins",
                        {{"status", false}, {"message", "Sistem bakımda."}},
                        {{"status", 200},
                         {"data", {{"maintenance", true}}},
                         {"message", {{"type", "warning"}, {"text", "Bakım çalışması var."}}}},
                        "Bilgilendirme|Bakım çalışması var.|Tamam",
                        0}),
    CaseName{});

// The notice goes over whatever is shown: on the root, already presenting the card, it would
// be dropped and the application would go on running against a service that is down.
TEST_F(AppDelegateTest, MaintenanceNoticeArrivingOverCardIsShownAndEndsApp) {
    // The service check's reply is held back until the announcement card is up.
    std::promise<void> release;
    // Shared, because the handler is stored as a copyable function and each copy must be able to
    // wait on the same signal.
    std::shared_future<void> released = release.get_future().share();
    api().on("/check", [released](const devserver::Request&) {
        // The limit keeps a failing test from holding the server's handler forever.
        released.wait_for(30s);
        return Reply::json(200, {{"status", false}, {"message", "Sistem bakımda."}});
    });
    api().on("popup", Reply::envelope({{"popup", {{"header", "Duyuru"}, {"pest_id", nullptr}}}}));
    storeSignedInUser(userRecord("farmer", {0}));
    launch();
    advance(2s);
    // The request must be waiting in the handler before the clock goes on to the card. Should this
    // assertion end the test, destroying the promise also wakes the handler.
    ASSERT_TRUE(runUntil([&] { return count("/check") == 1; }));
    advance(8s);
    // The result is only kept here and asserted after the release, so that a card that never came
    // does not leave the handler waiting.
    const bool cardShown = runUntil([&] { return presented() != nullptr; });
    release.set_value();
    ASSERT_TRUE(cardShown);
    // Makes sure that what is shown is the announcement card and not already the notice.
    ASSERT_NE(std::dynamic_pointer_cast<PopupViewController>(presented()), nullptr);

    settle();
    // The root goes on presenting the card, so the notice is looked for at the top of the window's
    // chain of presentations.
    auto notice =
        std::dynamic_pointer_cast<ui::AlertController>(window()->topPresentedViewController());
    ASSERT_NE(notice, nullptr) << "the maintenance notice was not shown over the card";
    EXPECT_EQ(testing::alertAsText(notice.get()), "Bilgilendirme|Sistem bakımda.|Tamam");
    EXPECT_TRUE(notice->tapAction("Tamam"));
    // 2 is the exit status of the service check, so the tapped notice was not one from
    // "maintenance".
    EXPECT_EQ(exitCode(), 2);
}

// The service check's reply: only an object whose status is false shows the notice; any
// other shape is ignored, so a malformed reply never locks the user out.
struct ServiceCheckCase {
    const char* name;
    friend void PrintTo(const ServiceCheckCase& c, std::ostream* os) { *os << c.name; }
    const char* body;  // "/check", HTTP 200
    bool showsNotice;
};

class AppDelegateServiceCheckTest : public AppDelegateTest,
                                    public ::testing::WithParamInterface<ServiceCheckCase> {};

// Complements the table above with odd shapes of "/check" alone; "maintenance" keeps the harness's
// own reply.
TEST_P(AppDelegateServiceCheckTest, OnlyExplicitFalseStatusShowsNotice) {
    const ServiceCheckCase& c = GetParam();
    // The body is sent as raw text, so null, an array or a wrongly typed status reaches the app
    // exactly as written.
    api().on("/check", Reply::bytes(c.body, "application/json"));
    launch();
    advance(2s);
    // Without this, the rows that expect no notice would also pass if the check had never been
    // sent.
    ASSERT_TRUE(runUntil([&] { return count("/check") == 1; }));
    if (c.showsNotice) {
        runUntil([&] { return !alertAsText().empty(); });
    }
    settle();

    EXPECT_EQ(alertAsText(), c.showsNotice ? "Bilgilendirme|Sistem bakımda.|Tamam" : "");
    EXPECT_EQ(exitCode(), std::nullopt);
}

// The status must be the boolean false: the text "false", null and an absent status are ignored.
// The array is ignored as well, although the object inside it would show the notice on its own.
INSTANTIATE_TEST_SUITE_P(
    Replies, AppDelegateServiceCheckTest,
    ::testing::Values(
        ServiceCheckCase{"Null", "null", false},
        ServiceCheckCase{"Array", R"([{"status": false, "message": "Sistem bakımda."}])", false},
        ServiceCheckCase{"EmptyObject", "{}", false},
        ServiceCheckCase{"StatusNull", R"({"status": null, "message": "Sistem bakımda."})", false},
        ServiceCheckCase{"StatusTrue", R"({"status": true, "message": "Sistem bakımda."})", false},
        ServiceCheckCase{"StatusFalseAsText",
                         R"({"status": "false", "message": "Sistem bakımda."})", false},
        ServiceCheckCase{"StatusFalse", R"({"status": false, "message": "Sistem bakımda."})",
                         true}),
    vlm::testing::CaseName{});

// The HTTP status is judged before the body: the 503 says maintenance is on, yet no notice appears
// and the app keeps running.
TEST_F(AppDelegateTest, FailedMaintenanceChecksShowNothing) {
    api().on("/check", Reply::html(500, "<html>hata</html>"));
    api().on("maintenance", Reply::json(503, {{"status", 503}, {"data", {{"maintenance", true}}}}));
    launch();
    advance(2s);
    settle();
    EXPECT_EQ(presented(), nullptr);
    EXPECT_EQ(exitCode(), std::nullopt);
}

// A missing token does not hold the checks back. "/check" then sends the literal "Bearer (null)"
// and leaves out the query parameter, while "maintenance" has no Authorization header.
TEST_F(AppDelegateTest, ChecksGoWithoutTokenWhenNoneStored) {
    launch();
    advance(2s);
    settle();
    auto check = api().lastRequestFor("/check");
    ASSERT_TRUE(check.has_value());
    EXPECT_EQ(check->header("Authorization"), "Bearer (null)");
    EXPECT_FALSE(check->queryValue("bearer").has_value());
    auto maintenance = api().lastRequestFor("maintenance");
    ASSERT_TRUE(maintenance.has_value());
    EXPECT_FALSE(maintenance->header("Authorization").has_value());
    // The "do" parameter is in the query twice with the same value, and both are pinned here.
    EXPECT_EQ(testing::StubApi::queryValues(*maintenance, "do"),
              (std::vector<std::string>{"maintenance", "maintenance"}));
}

}  // namespace
}  // namespace vlm::shell
