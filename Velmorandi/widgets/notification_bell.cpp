/*
 * Puts a bell with an unread badge in a screen's navigation bar and opens the notification list
 * from it. Each refresh asks the server for the notifications and writes badgeText of the reply to
 * the bar button. Refreshes start when the screen appears, on a direct setNotifBadge call, and on
 * push arrivals if the screen asked to observe them. The callbacks hold the screen and the button
 * weakly, so none of them prolongs their life.
 */
#include "Velmorandi/widgets/notification_bell.h"

#include <cstdio>

#include "Velmorandi/api/get_notification_request.h"
#include "Velmorandi/api/stored_state.h"
#include "Velmorandi/widgets/request_progress.h"
#include "platform/json/dictionary.h"
#include "platform/ui/storyboard.h"

namespace vlm::widgets {
namespace {

// The badge's initial width and its distance from the right edge of the bar button.
constexpr double kBadgeInitialWidth = 20;
constexpr double kBadgeRightInset = 12;

constexpr const char* kBellIcon =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">)"
    R"(<path fill="#333333" d="M12 22a2.5 2.5 0 0 0 2.45-2h-4.9A2.5 2.5 0 0 0 12 22zm7-6V11)"
    R"(a7 7 0 0 0-5.5-6.84V3.5a1.5 1.5 0 0 0-3 0v.66A7 7 0 0 0 5 11v5l-2 2v1h18v-1z"/></svg>)";

// Decoded once: every screen with a bell shows it.
const ui::Image& bellImage() {
    static const ui::Image bell = [] {
        // The built-in drawing is used when no image of that name is found.
        ui::Image named = ui::Image::named("ic_notification");
        return named.isEmpty() ? ui::Image::fromData(kBellIcon) : named;
    }();
    return bell;
}

void refreshBadge(const std::weak_ptr<ui::BarButtonItem>& weakItem) {
    api::GetNotificationRequest request;
    request.ignoreRead = "1";
    request.getNotifications(
        [weakItem](const json::Json& reply) {
            // The reply can arrive after the button is gone; it is then dropped.
            if (auto item = weakItem.lock())
                item->setBadgeValue(NotificationBell::badgeText(reply));
        },
        silentFailure(Silent::Background));
}

}  // namespace

NotificationBell::NotificationBell(const std::shared_ptr<ui::ViewController>& screen)
    : screen_(screen), item_(ui::BarButtonItem::withImage(bellImage())) {
    // The screen holds the button through its navigation item, so a strong capture would form a
    // cycle. The bell itself is not captured either.
    item_->setAction([weakScreen = screen_] { presentNotificationList(weakScreen); });
    // With a custom view the offset is -10 - 12 = -22; otherwise it is measured from the button's
    // width, so a view 44 wide gives 44 - 20 - 12 = 12.
    item_->badgeStyle().originX =
        item_->customView() ? -(kBadgeInitialWidth / 2) - kBadgeRightInset
                            : item_->view()->frame().width - kBadgeInitialWidth - kBadgeRightInset;
    screen->navigationItem().rightBarButtonItem = item_;
}

void NotificationBell::setNotifBadge() {
    refreshBadge(item_);
}

void NotificationBell::screenDidAppear(bool observePushArrivals) {
    // Runs before the early return, so a screen that does not observe pushes still refreshes on
    // each appearance.
    setNotifBadge();
    if (!observePushArrivals)
        return;
    std::weak_ptr<ui::BarButtonItem> weakItem = item_;
    pushArrivals_ = foundation::NotificationCenter::defaultCenter().addObserver(
        api::kCheckNotifBadge,
        [weakItem](const foundation::Notification&) { refreshBadge(weakItem); });
}

std::string NotificationBell::badgeText(const json::Json& reply) {
    const long long count =
        json::dict::integerValue(json::dict::path(reply, {"data", "unreadCount"}));
    // Zero and negative counts give an empty text instead of a number.
    if (count < 1)
        return "";
    // A positive 32-bit int has at most 10 digits, so it fits with its terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(count));
    return text;
}

void NotificationBell::presentNotificationList(
    const std::weak_ptr<ui::ViewController>& weakScreen) {
    // A tap after the screen is gone does nothing; the locked pointer holds the screen while the
    // list is being presented.
    auto screen = weakScreen.lock();
    if (!screen)
        return;
    // A screen that was not made from a storyboard takes the list from "Main".
    auto storyboard = screen->storyboard() ? screen->storyboard() : ui::Storyboard::named("Main");
    screen->presentViewController(
        storyboard->instantiateViewController(kNotificationListIdentifier), true);
}

}  // namespace vlm::widgets
