#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Velmorandi/widgets/notification_bell.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"

namespace vlm::content {

// One legal or information text of the application: its name and its key on the server.
struct InfoEntry {
    std::string name;
    std::string slug;
};

// The three texts, in the list's order.
std::vector<InfoEntry> infoEntries();

// The information list ("infoVC", the menu's "Bilgilendirme"): a heading row, then one row
// per text; choosing a text presents its page. The heading row's button presents the
// maker's information page. Carries the notification bell.
class InfoViewController : public ui::ViewController,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate {
  public:
    static constexpr const char* kStoryboardIdentifier = "infoVC";
    static constexpr const char* kInfoSegue = "InfoSegue";
    static constexpr const char* kMakerInfoSegue = "MakerInfoSegue";

    std::vector<InfoEntry> arrayInfo;
    std::shared_ptr<ui::TableView> tableViewInfo;
    std::unique_ptr<widgets::NotificationBell> bell;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void prepareForSegue(ui::StoryboardSegue& segue, const void* sender) override;

    void openInfoDetail(const void* sender);
    void openMakerInfo();
    void setNotifBadge();
    void openMenu();

    // ui::TableViewDataSource:
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  ui::IndexPath indexPath) override;
    // ui::TableViewDelegate:
    std::optional<double> heightForRow(ui::TableView& table, ui::IndexPath indexPath) override;
    void didSelectRow(ui::TableView& table, ui::IndexPath indexPath) override;
};

}  // namespace vlm::content
