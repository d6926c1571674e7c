#pragma once

#include <memory>
#include <vector>

#include "Velmorandi/shell/notification_table_view_cell.h"
#include "platform/json/json.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"

namespace vlm::shell {

// The rows of a "notifications" reply: data.notifications in the reply's order; none when
// the reply has no such list.
std::vector<NotificationRow> notificationRows(const json::Json& reply);

// The list behind the notification bell, presented modally with its own bar attached to
// the top of the screen and a close button. Fetched once per presentation.
class NotificationViewController : public ui::ViewController, public ui::TableViewDataSource {
  public:
    static constexpr const char* kStoryboardIdentifier = "notificationVC";

    std::shared_ptr<ui::View> navigationBar;
    std::shared_ptr<ui::Label> lblTitle;
    std::shared_ptr<ui::Button> btnClose;
    std::shared_ptr<ui::TableView> tblNotification;
    std::shared_ptr<ui::Label> lblInfo;  // shown only when the list is empty

    std::vector<NotificationRow> arrNotifications;

    void viewDidLoad() override;

    void getNotifications();
    void closeView();

    // ui::TableViewDataSource:
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  ui::IndexPath indexPath) override;

  private:
    void buildNavigationBar();
    void buildList();
    void showNotifications(const json::Json& reply);
};

}  // namespace vlm::shell
