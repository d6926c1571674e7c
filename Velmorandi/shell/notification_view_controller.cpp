/*
 * Fetches the notifications when the view loads and shows them in a table, or a message when there
 * are none. viewDidLoad builds the bar and the list first, then starts the request; its success
 * handler turns the reply into rows, stores them in arrNotifications and reloads the table. The
 * table reads that vector back through numberOfRows and cellForRow, so the vector and the table
 * have to change together.
 */
#include "Velmorandi/shell/notification_view_controller.h"

#include "Velmorandi/api/get_notification_request.h"
#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/request_progress.h"
#include "Velmorandi/widgets/typography.h"
#include "Velmorandi/widgets/view_factory.h"
#include "platform/json/dictionary.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/weak_action.h"

namespace vlm::shell {
namespace {

// The bar extends behind the status bar: attached to the top of the screen.
constexpr double kStatusBarHeight = 20;
constexpr double kBarHeight = kStatusBarHeight + ui::NavigationController::kBarHeight;

// A missing key gives an empty text, so a row can be built from an incomplete entry.
std::string textOf(const json::Json& entry, const char* key) {
    return json::dict::string(json::dict::find(entry, key)).value_or("");
}

}  // namespace

std::vector<NotificationRow> notificationRows(const json::Json& reply) {
    std::vector<NotificationRow> rows;
    const json::Json* entries = json::dict::path(reply, {"data", "notifications"});
    // Without an array here the result is an empty vector, which showNotifications treats just
    // like an empty list.
    if (!entries || !entries->is_array())
        return rows;
    // An entry is kept even when both of its texts are empty, so the number of rows equals the
    // length of the array.
    for (const auto& entry : *entries) {
        rows.push_back({textOf(entry, "message"), textOf(entry, "date")});
    }
    return rows;
}

void NotificationViewController::viewDidLoad() {
    view()->setBackgroundColor(ui::Color::whiteColor());
    buildNavigationBar();
    buildList();
    // The table must exist by now, and lblInfo too, because the reply handler uses both without a
    // null check.
    tblNotification->setTableFooterView(ui::View::make());
    arrNotifications.clear();
    getNotifications();
    // The message about an empty list stays hidden until a reply proves the list empty; a failed
    // request does not go through showNotifications and so does not bring it up.
    lblInfo->setHidden(true);
}

void NotificationViewController::buildNavigationBar() {
    const double width = view()->bounds().width;
    navigationBar = ui::View::make({0, 0, width, kBarHeight});
    navigationBar->setName("navigationBar");
    navigationBar->setBackgroundColor(widgets::vlm_ceruleanColor());

    // The title is inset by 70 on both sides to stay centred and clear of the button: at a width
    // of 320 it runs from 70 to 250, and the button from 250 to 312.
    lblTitle =
        ui::Label::make({70, kStatusBarHeight, width - 140, ui::NavigationController::kBarHeight});
    lblTitle->setName("lblTitle");
    lblTitle->setText("Bildirimler");
    lblTitle->setTextAlignment(ui::TextAlignment::Center);
    lblTitle->setTextColor(ui::Color::whiteColor());
    lblTitle->setFont(widgets::mediumFont(17));

    btnClose = widgets::makeTitleButton(
        "btnClose", {width - 70, kStatusBarHeight, 62, ui::NavigationController::kBarHeight},
        "Kapat", ui::Color::whiteColor());
    btnClose->addAction(ui::weakAction(this, &NotificationViewController::closeView));

    navigationBar->addSubview(lblTitle);
    navigationBar->addSubview(btnClose);
    view()->addSubview(navigationBar);
}

void NotificationViewController::buildList() {
    const ui::Rect area = view()->bounds();
    tblNotification = ui::TableView::make({0, kBarHeight, area.width, area.height - kBarHeight});
    tblNotification->setName("tblNotification");
    tblNotification->setAutoresizingMask(ui::Autoresizing::FlexibleWidth |
                                         ui::Autoresizing::FlexibleHeight);
    tblNotification->setRowHeight(NotificationTableViewCell::kHeight);
    tblNotification->registerCellClass<NotificationTableViewCell>(
        NotificationTableViewCell::kReuseIdentifier);
    tblNotification->setDataSource(ui::sharedOwner(this));

    // The message lies over the table's area and is added after it below, so it is drawn on top.
    lblInfo = ui::Label::make({20, kBarHeight + 40, area.width - 40, 60});
    lblInfo->setName("lblInfo");
    lblInfo->setText("Henüz bir bildiriminiz bulunmamaktadır.");
    lblInfo->setTextAlignment(ui::TextAlignment::Center);
    lblInfo->setNumberOfLines(0);
    lblInfo->setFont(widgets::bodyFont(16));
    lblInfo->setTextColor(widgets::secondaryTextColor());

    view()->addSubview(tblNotification);
    view()->addSubview(lblInfo);
}

void NotificationViewController::getNotifications() {
    auto progress = widgets::RequestProgress::show(view());
    api::GetNotificationRequest request;
    request.ignoreRead = "0";
    // Success and failure both pass through the progress object, which ties the overlay to either
    // outcome.
    request.getNotifications(
        progress.then(ui::strongAction(this, &NotificationViewController::showNotifications)),
        progress.then(widgets::silentFailure(widgets::Silent::Empty)));
}

void NotificationViewController::showNotifications(const json::Json& reply) {
    // The rows are replaced before reloadData, since the table asks this object for the count and
    // the cells.
    arrNotifications = notificationRows(reply);
    lblInfo->setHidden(!arrNotifications.empty());
    tblNotification->reloadData();
}

void NotificationViewController::closeView() {
    dismissViewController(true);
}

int NotificationViewController::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(arrNotifications.size());
}

std::shared_ptr<ui::TableViewCell> NotificationViewController::cellForRow(ui::TableView& table,
                                                                          ui::IndexPath indexPath) {
    // The cast gives null both when there is no cell to reuse and when the cell has another type;
    // in either case a new one is made.
    auto cell = std::dynamic_pointer_cast<NotificationTableViewCell>(
        table.dequeueReusableCell(NotificationTableViewCell::kReuseIdentifier));
    if (!cell)
        cell = NotificationTableViewCell::make(NotificationTableViewCell::kReuseIdentifier);
    // at checks the range, so an index beyond the current rows throws instead of reading past the
    // vector.
    cell->fill(arrNotifications.at(static_cast<std::size_t>(indexPath.row)));
    return cell;
}

}  // namespace vlm::shell
