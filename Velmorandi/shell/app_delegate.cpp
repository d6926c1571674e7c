/*
 * Runs the application's start-up and then reacts to timers, push events and activation.
 * didFinishLaunching prepares stored values and appearance, schedules the delayed work and sends
 * the first maintenance check. Later timer ticks ask the server for an announcement, and the two
 * maintenance checks can end in a notice that closes the app. Failed background requests go to a
 * silent handler. State that outlasts a run, such as the version, push token and countdown, is
 * kept in the user defaults.
 */
#include "Velmorandi/shell/app_delegate.h"

#include <cstdio>

#include "Velmorandi/api/maintenance_mode_request.h"
#include "Velmorandi/api/maintenance_request.h"
#include "Velmorandi/api/refused_session.h"
#include "Velmorandi/api/stored_state.h"
#include "Velmorandi/api/ws_request.h"
#include "Velmorandi/shell/popup_view_controller.h"
#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/request_progress.h"
#include "Velmorandi/widgets/typography.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/date_formatter.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/user_defaults.h"
#include "platform/json/dictionary.h"
#include "platform/media/app_update_prompt.h"
#include "platform/media/image_loader.h"
#include "platform/ui/alert_controller.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/weak_action.h"

namespace vlm::shell {
namespace {

using namespace std::chrono_literals;

constexpr unsigned kNotificationTypesBadgeSoundAlert = 7;
constexpr int kPortraitOrientation = 1;
constexpr int kMaintenanceStatusExitCode = 2;
constexpr int kMaintenanceCommandExitCode = 0;

foundation::UserDefaults& defaults() {
    return foundation::UserDefaults::standard();
}

// Null stands for both a missing member and one of another type, so callers test once. The result
// points into object and is valid only while that object lives.
const json::Json* objectMember(const json::Json& object, const char* key) {
    const json::Json* member = json::dict::find(object, key);
    return member != nullptr && member->is_object() ? member : nullptr;
}

// Only an object whose status is explicitly false reports the service down; any other reply
// (null, an array, a missing, null or non-boolean status) is ignored like an undecodable one,
// so a malformed reply never locks the user out behind a notice that ends the app.
bool reportsServiceDown(const json::Json& reply) {
    const json::Json* status = reply.is_object() ? json::dict::find(reply, "status") : nullptr;
    return status != nullptr && status->is_boolean() && !status->get<bool>();
}

}  // namespace

std::string pushTokenText(const std::vector<std::uint8_t>& deviceToken) {
    std::string text;
    text.reserve(deviceToken.size() * 2);
    // Room for two digits and the terminating zero that snprintf writes.
    char digits[3];
    for (std::uint8_t byte : deviceToken) {
        // The padding keeps two digits per byte: 0x0a gives "0a", so bytes 0x0a and 0xff become
        // "0aff".
        std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned>(byte));
        text += digits;
    }
    return text;
}

// Moves a single step per call and saves nothing itself; checkLightBox stores the result. "0" has
// no case of its own and falls through to the last return, which ends the countdown there.
std::optional<std::string> nextLibStat(const std::optional<std::string>& stored) {
    if (!stored) {
        return "3";
    }
    if (*stored == "3") {
        return "2";
    }
    if (*stored == "2") {
        return "1";
    }
    if (*stored == "1") {
        return "0";
    }
    return stored;
}

AppDelegate::~AppDelegate() {
    // The timer is made during launch, so it is null in a delegate that never got that far.
    if (timerPopup) {
        timerPopup->invalidate();
    }
}

// window must be set, with its root controller in place, before this is called: it is used without
// a check, and the update prompt is handed its root controller. The delegate must also be owned by
// a shared_ptr, because checkMaintenance calls shared_from_this.
bool AppDelegate::didFinishLaunching() {
    api::reconcileStoredState();
    api::endSessionsTheServerRefuses();
    window->makeKeyAndVisible();
    auto& prompt = media::AppUpdatePrompt::shared();
    prompt.setPresentingViewController(window->rootViewController());
    prompt.setAlertTypes(1, 1, 2);
    prompt.setDebugEnabled(false);
    prompt.setDelegate(this);
    media::Analytics::configure();
    restrictRotation = true;
    ui::KeyboardManager::shared().setEnable(true);
    configureAppearance();
    // Field, catalogue and programme pictures are drawings (SVG) on every screen.
    media::ImageLoader::shared().registerSVGDecoder();
    storeLaunchDefaults();
    scheduleLaunchWork();
    recordVersion();
    checkLightBox();
    // Sent at once, while the other check, checkMaintenanceStatus, waits two seconds.
    checkMaintenance();
    return true;
}

void AppDelegate::configureAppearance() {
    auto& appearance = ui::NavigationBarAppearance::shared();
    appearance.flatBackground = true;
    ui::Device::current().setOrientation(kPortraitOrientation);
    appearance.titleColor = widgets::vlm_blackColor();
    appearance.titleFont = widgets::mediumFont(18);
    appearance.tintColor = widgets::vlm_blackColor();
}

void AppDelegate::storeLaunchDefaults() {
    // The logout mark is dropped at every launch, but the weather keys are only filled in when
    // absent, so a stored selection survives.
    defaults().removeObjectForKey(api::kIsLogoutKey);
    if (!defaults().hasKey(api::kWeatherKeysKey)) {
        defaults().setObject(api::kWeatherKeysKey, api::defaultWeatherKeys());
    }
    defaults().synchronize();
}

// The delayed calls and the poll hold the delegate weakly: they do nothing once it is gone.
void AppDelegate::scheduleLaunchWork() {
    foundation::dispatchAfter(1s, ui::weakAction(this, &AppDelegate::callRegisterPush));
    ui::Application::shared().setApplicationIconBadgeNumber(0);
    // The timer repeats, and its first tick comes ten seconds after launch, not at once.
    timerPopup = foundation::Timer::scheduledTimer(
        10s, true,
        ui::weakActionDroppingArguments<foundation::Timer&>(this, &AppDelegate::showPopup));
    foundation::dispatchAfter(2s, ui::weakAction(this, &AppDelegate::checkMaintenanceStatus));
}

// The first launch stores both the time and the version. A later launch with another version, say
// "1.1" over a stored "1.0", replaces only the version, so the time under kMenuItemCounterKey is
// not moved by an update.
void AppDelegate::recordVersion() {
    const std::string version = foundation::Bundle::main().infoValue(foundation::kShortVersionKey);
    const auto stored = defaults().stringForKey(api::kAppVersionKey);
    if (!stored) {
        const foundation::DateFormatter formatter(api::kMenuItemCounterFormat);
        defaults().setString(api::kMenuItemCounterKey,
                             formatter.stringFromDate(foundation::RunLoop::main().now()));
        defaults().setString(api::kAppVersionKey, version);
        defaults().synchronize();
    } else if (*stored != version) {
        defaults().setString(api::kAppVersionKey, version);
        defaults().synchronize();
    }
}

void AppDelegate::checkLightBox() {
    const auto stored = defaults().stringForKey(api::kLibStatKey);
    const auto next = nextLibStat(stored);
    // Nothing is written once the value has stopped changing. From an absent value, four launches
    // store "3", "2", "1" and "0", and the fifth leaves "0" alone.
    if (next && next != stored) {
        defaults().setString(api::kLibStatKey, *next);
    }
}

// The flag is read on each call, so a change to restrictRotation counts from the next time the
// platform asks.
unsigned AppDelegate::supportedInterfaceOrientations() {
    return restrictRotation ? ui::kOrientationMaskPortrait : ui::kOrientationMaskAll;
}

// First step of a chain: the settings callback asks for remote notifications, and the callback
// after that stores the token.
void AppDelegate::callRegisterPush() {
    ui::Application::shared().registerUserNotificationSettings(kNotificationTypesBadgeSoundAlert);
}

// Goes on to remote registration whatever types were granted.
void AppDelegate::didRegisterUserNotificationSettings(unsigned) {
    ui::Application::shared().registerForRemoteNotifications();
}

void AppDelegate::didRegisterForRemoteNotifications(const std::vector<std::uint8_t>& token) {
    defaults().setString(api::kNotifTokenKey, pushTokenText(token));
    defaults().synchronize();
}

// A failure changes nothing, so a token stored by an earlier run stays in the defaults.
void AppDelegate::didFailToRegisterForRemoteNotifications(const std::string&) {}

// The payload is not read. Arrival clears the icon's badge and posts three notifications, leaving
// observers to fetch what is new.
void AppDelegate::didReceiveRemoteNotification(const std::string&) {
    ui::Application::shared().setApplicationIconBadgeNumber(0);
    auto& center = foundation::NotificationCenter::defaultCenter();
    center.post(api::kCheckUnreadMessages, this);
    center.post(api::kRefreshMessages, this);
    center.post(api::kCheckNotifBadge, this);
}

// Posts the same message notifications as a push arrival, but neither kCheckNotifBadge nor a badge
// reset.
void AppDelegate::didBecomeActive() {
    auto& center = foundation::NotificationCenter::defaultCenter();
    center.post(api::kCheckUnreadMessages, this);
    center.post(api::kRefreshMessages, this);
}

void AppDelegate::willEnterForeground() {
    media::AppUpdatePrompt::shared().checkVersion();
}

void AppDelegate::showPopup() {
    // The timer keeps running while nobody is signed in; such ticks send no request, and polling
    // resumes by itself after sign-in.
    if (!api::isSignedIn()) {
        return;
    }
    api::WSRequest request;
    request.doParam = "popup";
    // The reply handler holds the delegate strongly, so it is still there when the answer arrives.
    auto self = shared_from_this();
    request.requestData(
        [self](const json::Json& reply) {
            const json::Json* data = objectMember(reply, "data");
            const json::Json* popup = data != nullptr ? objectMember(*data, "popup") : nullptr;
            // Without an object at data.popup, for instance when popup is null, the tick ends with
            // nothing shown.
            if (popup != nullptr) {
                self->presentPopup(*popup);
            }
        },
        widgets::silentFailure(widgets::Silent::Background));
}

void AppDelegate::presentPopup(const json::Json& popup) {
    // Presents from the root controller, whereas presentNotice goes to the topmost one: a card may
    // be skipped, a notice may not.
    auto root = window ? window->rootViewController() : nullptr;
    if (!root) {
        return;
    }
    auto controller = std::make_shared<PopupViewController>();
    controller->dictPopup = popup;
    // This style leaves the screen underneath in place, so it can show around the card.
    controller->modalPresentationStyle = ui::ModalPresentationStyle::OverFullScreen;
    controller->modalTransitionStyle = ui::ModalTransitionStyle::CrossDissolve;
    root->presentViewController(controller, true);
}

void AppDelegate::checkMaintenanceStatus() {
    // The version check rides along here, and willEnterForeground repeats it on each return to the
    // foreground.
    media::AppUpdatePrompt::shared().checkVersion();
    api::MaintenanceModeRequest request;
    auto self = shared_from_this();
    request.checkMaintenance(
        [self](const json::Json& reply) {
            if (!reportsServiceDown(reply)) {
                return;
            }
            const auto message = json::dict::string(json::dict::find(reply, "message"));
            // A reply without a message still brings up the notice, with an empty text, because
            // its button is what ends the app.
            self->presentNotice(message.value_or(""), kMaintenanceStatusExitCode);
        },
        widgets::silentFailure(widgets::Silent::Background));
}

void AppDelegate::checkMaintenance() {
    api::MaintenanceRequest request;
    request.doParam = "maintenance";
    auto self = shared_from_this();
    request.checkMaintenance(
        [self](const json::Json& reply) {
            const bool refused = api::replyStatus(reply) != 200;
            // Both conditions must hold for a notice: status 200 and a true data.maintenance. A
            // refused reply is ignored even if it carries the flag.
            if (refused ||
                !json::dict::boolValue(json::dict::path(reply, {"data", "maintenance"}))) {
                return;
            }
            const auto text = json::dict::string(json::dict::path(reply, {"message", "text"}));
            self->presentNotice(text.value_or(""), kMaintenanceCommandExitCode);
        },
        widgets::silentFailure(widgets::Silent::Background));
}

// A notice has one action, which ends the process with the check's own exit status. It goes
// over whatever is shown (an announcement card included): a notice dropped because the root
// is already presenting would leave the app running against a service that is down.
void AppDelegate::presentNotice(const std::string& message, int exitCode) {
    auto top = window ? window->topPresentedViewController() : nullptr;
    if (!top) {
        return;
    }
    auto alert = ui::AlertController::make("Bilgilendirme", message);
    alert->addAction({"Tamam", ui::AlertController::Action::Style::Default,
                      [exitCode] { ui::Application::shared().terminate(exitCode); }});
    top->presentViewController(alert, true);
}

}  // namespace vlm::shell
