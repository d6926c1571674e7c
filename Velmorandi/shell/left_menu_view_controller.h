#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/notification_center.h"
#include "platform/foundation/run_loop.h"
#include "platform/json/json.h"
#include "platform/ui/attributed_string.h"
#include "platform/ui/button.h"
#include "platform/ui/side_menu.h"
#include "platform/ui/table_view.h"

namespace vlm::shell {

// One entry of the route table: the id the server lists, the title (also the routing key),
// the icon's image name and the scene it opens.
struct MenuRoute {
    int id;
    const char* name;
    const char* icon;
    const char* target;
};

// The route table, ids 0 to 19 in order.
const std::vector<MenuRoute>& menuRouteTable();
// The route of a title; nullptr when no route has it.
const MenuRoute* menuRouteNamed(const std::string& name);

// A row of the menu: the route's texts, the id as decimal text.
struct MenuEntry {
    std::string name;
    std::string icon;
    std::string id;
};

// The rows of a user record's `menu`, in its order: ids read by their integer value, ids
// outside 0...19 skipped, repeated ids repeated. No `menu` gives no rows.
std::vector<MenuEntry> menuEntriesForUserRecord(const json::Json& userRecord);

// Whole days from the first launch (menuItemCounter) to now, both taken at second
// precision; none when menuItemCounter is missing or does not parse.
std::optional<long long> daysSinceFirstLaunch(foundation::WallTime now,
                                              const std::optional<std::string>& menuItemCounter);

// What a row shows: the title, with the NEW mark highlighted for the first 60 days after
// installation on the marked entries; without the mark after that or when the installation
// time is unknown.
// A highlighted mark is a run of attributes; a plain title has none.
ui::AttributedString menuRowText(const std::string& name, std::optional<long long> days);

// Row height by the main screen's width: 45 above 320 points, else 40.
int menuRowHeightForScreenWidth(double width);

// The left menu of the side-menu container ("leftMenuViewController").
class LeftMenuViewController : public ui::ViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate,
                               public ui::SideMenuDelegate {
  public:
    std::vector<MenuEntry> menuListArr;
    int rowHeight = 45;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::Button> btnLogout;

    void viewDidLoad() override;

    // Observer of "checkMenuList": rebuilds the rows from the stored user record.
    void checkMenuList();
    // Observer of "checkUnreadMessages": asks the server and reloads on success.
    void checkUnreadMessages();
    // Observer of "goToLoyalty": shows the loyalty page as content.
    void somethingHappens();
    // The sign-out button.
    void logout();
    // Observer of "sessionEnded": the server refused the token and the session ended here;
    // whatever was shown over the content goes and the sign-in screen shows.
    void sessionEnded();

    // ui::TableViewDataSource:
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  ui::IndexPath indexPath) override;
    // ui::TableViewDelegate:
    std::optional<double> heightForRow(ui::TableView& table, ui::IndexPath indexPath) override;
    void didSelectRow(ui::TableView& table, ui::IndexPath indexPath) override;

  private:
    void didCheckUnreadMessages(const json::Json& reply);
    void buildTable();
    void buildLogoutButton();
    void observeNotifications();
    void showLoginScreen();

    std::vector<foundation::ObserverToken> observers_;
};

}  // namespace vlm::shell
