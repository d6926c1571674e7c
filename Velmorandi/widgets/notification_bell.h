#pragma once

#include <memory>
#include <string>

#include "platform/foundation/notification_center.h"
#include "platform/json/json.h"
#include "platform/ui/bar_button_item.h"
#include "platform/ui/view_controller.h"

namespace vlm::widgets {

// The notification bell of a screen: the right bar button of its navigation item, whose
// badge shows how many notifications are unread. Tapping it presents the notification
// list. A bell screen makes one in viewDidLoad and calls screenDidAppear from viewDidAppear.
class NotificationBell {
  public:
    // The storyboard scene the bell presents.
    static constexpr const char* kNotificationListIdentifier = "notificationVC";

    // Puts the bell on screen's navigation item. The bell keeps screen weakly.
    explicit NotificationBell(const std::shared_ptr<ui::ViewController>& screen);

    // One refresh: asks "notifications" for the unread count and shows it. A failed request
    // leaves the badge as it was; a reply whose screen has gone is dropped.
    void setNotifBadge();

    // viewDidAppear: refreshes once and, unless told otherwise, refreshes again at every
    // "checkNotifBadge" (push arrival) for the rest of the bell's life.
    void screenDidAppear(bool observePushArrivals = true);

    const std::shared_ptr<ui::BarButtonItem>& item() const { return item_; }

    // The badge text for a "notifications" reply: data.unreadCount read as an integer,
    // formatted with "%d"; the empty text (badge hidden) below 1, when missing or null.
    static std::string badgeText(const json::Json& reply);

  private:
    static void presentNotificationList(const std::weak_ptr<ui::ViewController>& weakScreen);

    std::weak_ptr<ui::ViewController> screen_;
    std::shared_ptr<ui::BarButtonItem> item_;
    foundation::ObserverToken pushArrivals_;
};

}  // namespace vlm::widgets
