/*
 * Builds the side menu from a fixed route table and the `menu` ids of the stored user record, and
 * opens the chosen scene as content. checkMenuList turns the ids into menuListArr, which the
 * table's data source reads row by row; a tap finds its route again through the row's title.
 * Titles are therefore keys as well as texts, so the NEW mark stays in them and is stripped or
 * highlighted just for drawing. Four notifications drive the menu from outside. Signing out and a
 * session ended by the server both lead to the sign-in scene.
 */
#include "Velmorandi/shell/left_menu_view_controller.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <map>

#include "Velmorandi/api/refused_session.h"
#include "Velmorandi/api/stored_state.h"
#include "Velmorandi/api/ws_request.h"
#include "Velmorandi/shell/show_as_content.h"
#include "Velmorandi/widgets/request_progress.h"
#include "Velmorandi/widgets/typography.h"
#include "Velmorandi/widgets/view_factory.h"
#include "platform/foundation/date_formatter.h"
#include "platform/foundation/user_defaults.h"
#include "platform/json/dictionary.h"
#include "platform/ui/application.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/weak_action.h"

namespace vlm::shell {
namespace {

// The menu is drawn again at each sign-in and profile refresh: an icon is decoded once.
const ui::Image& menuIcon(const std::string& name) {
    // Entries are not erased, and a std::map keeps its nodes in place when others are added, so
    // the returned reference stays valid for the rest of the run. Calls must come from one thread,
    // since the map has no lock.
    static std::map<std::string, ui::Image> decoded;
    auto found = decoded.find(name);
    if (found == decoded.end())
        found = decoded.emplace(name, ui::Image::named(name)).first;
    return found->second;
}

// Sets the table's height, not the number of rows: 12 rows of 45 make 540 points, and a longer
// menu scrolls inside that height.
constexpr int kVisibleRows = 12;
// The limit is inclusive: day 60 still shows the mark, day 61 does not.
constexpr int kMaxNewMarkDays = 60;
constexpr long long kSecondsPerDay = 86400;
constexpr const char* kCellIdentifier = "Cell";
// The mark as it sits in the titles, and the part of it that is highlighted.
constexpr const char* kNewMarkInTitle = "  YENİ ";
// The title has two spaces before the word and this part starts at the second, so one plain space
// separates the title from the coloured mark.
constexpr const char* kNewMarkHighlighted = " YENİ ";
// These are the ids whose titles in the route table contain the mark. Both lists must change
// together: a marked title missing here would keep its mark as plain text for good.
constexpr std::array<int, 6> kMarkedIds = {9, 15, 16, 17, 18, 19};

// Decides by the route's id and not by searching the text, so the name must be the full title from
// the table.
bool carriesNewMark(const std::string& name) {
    const MenuRoute* route = menuRouteNamed(name);
    return route != nullptr &&
           std::find(kMarkedIds.begin(), kMarkedIds.end(), route->id) != kMarkedIds.end();
}

// Each search resumes where the last piece was cut out, so "Ürün Tarat  YENİ " becomes "Ürün
// Tarat" in one pass. The part must not be empty: an empty one is found at once, erases nothing
// and the loop would not end.
std::string removingAll(std::string text, const std::string& part) {
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at)) {
        text.erase(at, part.size());
    }
    return text;
}

// Applied once, when a cell is made; a reused cell keeps this look, so whatever differs between
// rows belongs in cellForRow.
void styleMenuCell(ui::TableViewCell& cell) {
    cell.setBackgroundColor(ui::Color::clear());
    auto label = cell.textLabel();
    label->setFont(widgets::bodyFont(17));
    label->setTextColor(ui::Color::whiteColor());
    label->setHighlightedTextColor(ui::Color::lightGray());
    label->setAdjustsFontSizeToFitWidth(true);
    // A long title may shrink to a fifth of 17 points, that is 3.4, to fit the width.
    label->setMinimumScaleFactor(0.2);
}

}  // namespace

// An entry's position must equal its id, because menuEntriesForUserRecord uses the server's id as
// the index. Titles must be unique, because menuRouteNamed returns the first match. The vector is
// built on the first call and not changed afterwards, so pointers to its entries stay valid.
const std::vector<MenuRoute>& menuRouteTable() {
    static const std::vector<MenuRoute> routes = {
        {0, "Anasayfa", "home", "firstViewController"},
        {1, "Profilim", "profile", "profileVC"},
        {2, "Bayi Bilgileri", "profile", "dealerVC"},
        {3, "Tarlalarım", "tarla", "farmVC"},
        {4, "Tarım Borsası", "tarimBorsasiMenu", "farmingStockVC"},
        {5, "Mesajlarım", "mesaj", "messageVC"},
        {6, "Videolar", "video", "videoVC"},
        {7, "Etkinlikler", "etkinlik", "eventVC"},
        {8, "Haberler", "news", "newsVC"},
        {9, "Ürün Tarat  YENİ ", "barcode", "scanProductVC"},
        {10, "QR İle Satış Yap", "qr", "barcodeVC"},
        {11, "QR Hediye Et", "qr", "qrGiftVC"},
        {12, "Hibe Destek", "hibe", "grantVC"},
        {13, "Çekiliş", "firsat", "gameVC"},
        {14, "Bilgilendirme", "info", "infoVC"},
        {15, "Bitki Koruma Ürünleri  YENİ ", "urun", "HomeSB"},
        {16, "Mısır Tohum Ürünleri  YENİ ", "tarimMisir", "MaizeSB"},
        {17, "Kanola Tohum Ürünleri  YENİ ", "canola", "MaizeAllSB"},
        {18, "Verimtar Kulübü  YENİ ", "loyalty", "loyaltyVC"},
        {19, "QR Kodum  YENİ ", "qr", "MyQrCodeSB"},
    };
    return routes;
}

// Compares the whole title, mark and trailing space included: "Ürün Tarat" without its mark finds
// nothing. Callers must pass the title as the table has it, not as a row shows it.
const MenuRoute* menuRouteNamed(const std::string& name) {
    for (const auto& route : menuRouteTable()) {
        if (name == route.name) {
            return &route;
        }
    }
    return nullptr;
}

// A `menu` of 0, 25, 3 gives the rows "Anasayfa" and "Tarlalarım": 25 has no route and is passed
// over without ending the loop.
std::vector<MenuEntry> menuEntriesForUserRecord(const json::Json& userRecord) {
    std::vector<MenuEntry> entries;
    const json::Json* menu = json::dict::find(userRecord, "menu");
    if (menu == nullptr || !menu->is_array()) {
        return entries;
    }
    const auto& routes = menuRouteTable();
    for (const auto& element : *menu) {
        const long long id = json::dict::integerValue(&element);
        // The range is checked while the id is still a long long, so a negative or huge id is
        // dropped before the cast to an index could turn it into something else.
        if (id < 0 || id >= static_cast<long long>(routes.size())) {
            continue;
        }
        const MenuRoute& route = routes[static_cast<std::size_t>(id)];
        entries.push_back({route.name, route.icon, std::to_string(route.id)});
    }
    return entries;
}

std::optional<long long> daysSinceFirstLaunch(foundation::WallTime now,
                                              const std::optional<std::string>& menuItemCounter) {
    if (!menuItemCounter) {
        return std::nullopt;
    }
    // The present time is written and read back in the format of the stored text, so both times
    // lose the same fraction of a second and are interpreted alike.
    const foundation::DateFormatter formatter(api::kMenuItemCounterFormat);
    const auto today = formatter.dateFromString(formatter.stringFromDate(now));
    const auto firstLaunch = formatter.dateFromString(*menuItemCounter);
    if (!today || !firstLaunch) {
        return std::nullopt;
    }
    const long long seconds =
        std::chrono::duration_cast<std::chrono::seconds>(*today - *firstLaunch).count();
    // The division cuts off the started day: 60 days and 23 hours are 5266800 seconds and give 60.
    // A clock set back by two days gives -2, which still counts as new in menuRowText.
    return seconds / kSecondsPerDay;
}

ui::AttributedString menuRowText(const std::string& name, std::optional<long long> days) {
    if (!carriesNewMark(name)) {
        return ui::AttributedString(name);
    }
    // An unknown age is treated like an old installation, so the mark is not shown for ever when
    // the first launch was not recorded.
    if (!days || *days > kMaxNewMarkDays) {
        return ui::AttributedString(removingAll(name, kNewMarkInTitle));
    }
    ui::AttributedString text(name);
    // Positions are counted in UTF-16 units, as the attributes expect, not in bytes. In "Ürün
    // Tarat  YENİ " the mark starts at unit 11 and is 6 long, while its byte offset would be 13,
    // because Ü and ü take two bytes each.
    if (auto location = ui::utf16Find(name, kNewMarkHighlighted)) {
        ui::AttributedString::Attributes mark;
        mark.backgroundColor = widgets::newMarkColor();
        mark.font = widgets::blackFont(14);
        text.addAttributes(*location, ui::utf16Length(kNewMarkHighlighted), mark);
    }
    return text;
}

int menuRowHeightForScreenWidth(double width) {
    return width > 320 ? 45 : 40;
}

void LeftMenuViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // Must come before buildTable, which derives the table's height from rowHeight. The rows
    // themselves are not filled here; they come with checkMenuList.
    rowHeight = menuRowHeightForScreenWidth(ui::Screen::main().bounds().width);
    // The container's background image shows through the menu.
    view()->setBackgroundColor(ui::Color::clear());
    buildTable();
    buildLogoutButton();
    observeNotifications();
}

void LeftMenuViewController::buildTable() {
    const ui::Rect bounds = view()->bounds();
    // The table is centred vertically: in a view 667 points high with rows of 45 it is 540 high
    // and starts at 63.5. The flexible top and bottom margins keep it centred when the view
    // changes its height.
    const double height = kVisibleRows * rowHeight;
    tableView =
        ui::TableView::make({16 - 20, (bounds.height - height) / 2, bounds.width - 60, height},
                            ui::TableView::Style::Plain);
    tableView->setName("tableView");
    tableView->setAutoresizingMask(ui::Autoresizing::FlexibleWidth |
                                   ui::Autoresizing::FlexibleTopMargin |
                                   ui::Autoresizing::FlexibleBottomMargin);
    tableView->setDataSource(ui::sharedOwner(this));
    tableView->setDelegate(ui::sharedOwner(this));
    tableView->setOpaque(false);
    tableView->setBackgroundColor(ui::Color::clear());
    tableView->setBackgroundView(nullptr);
    tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    tableView->setSeparatorColor(widgets::menuSeparatorColor());
    tableView->setBounces(false);
    tableView->setScrollsToTop(false);
    tableView->setTableFooterView(ui::View::make());
    tableView->setShowsVerticalScrollIndicator(false);
    tableView->setRowHeight(rowHeight);
    view()->addSubview(tableView);
}

// The button starts 64 points above the bottom edge and is 40 high, which leaves 24 below it. The
// flexible top margin keeps that gap when the view grows or shrinks.
void LeftMenuViewController::buildLogoutButton() {
    const ui::Rect bounds = view()->bounds();
    btnLogout =
        widgets::makeTitleButton("btnLogout", {20, bounds.height - 64, bounds.width - 100, 40},
                                 "Çıkış Yap", ui::Color::whiteColor(), 17);
    btnLogout->setAutoresizingMask(ui::Autoresizing::FlexibleTopMargin |
                                   ui::Autoresizing::FlexibleWidth);
    btnLogout->addAction(ui::weakAction(this, &LeftMenuViewController::logout));
    view()->addSubview(btnLogout);
}

void LeftMenuViewController::observeNotifications() {
    auto& center = foundation::NotificationCenter::defaultCenter();
    // Adapts a method without parameters to an observer. The notification itself can be dropped
    // because the handlers take what they need from the stored state or the server.
    auto on = [this](void (LeftMenuViewController::*method)()) {
        return ui::weakActionDroppingArguments<const foundation::Notification&>(this, method);
    };
    observers_.push_back(center.addObserver(api::kCheckUnreadMessages,
                                            on(&LeftMenuViewController::checkUnreadMessages)));
    observers_.push_back(
        center.addObserver(api::kCheckMenuList, on(&LeftMenuViewController::checkMenuList)));
    observers_.push_back(
        center.addObserver(api::kGoToLoyalty, on(&LeftMenuViewController::somethingHappens)));
    observers_.push_back(
        center.addObserver(api::kSessionEnded, on(&LeftMenuViewController::sessionEnded)));
}

// Without a stored record the rows stay as they were. The table is still reloaded, which also
// computes the NEW marks afresh, and may not exist yet if this runs before viewDidLoad.
void LeftMenuViewController::checkMenuList() {
    if (auto record = api::storedUserInfo()) {
        menuListArr = menuEntriesForUserRecord(*record);
    }
    if (tableView) {
        tableView->reloadData();
    }
}

void LeftMenuViewController::checkUnreadMessages() {
    api::WSRequest request;
    request.doParam = "subject/message/check";
    request.requestData(ui::strongAction(this, &LeftMenuViewController::didCheckUnreadMessages),
                        widgets::silentFailure(widgets::Silent::Background));
}

// Just the status is read: 200 redraws the rows from the present menuListArr, and another status
// leaves the table alone.
void LeftMenuViewController::didCheckUnreadMessages(const json::Json& reply) {
    if (api::replyStatus(reply) == 200 && tableView) {
        tableView->reloadData();
    }
}

void LeftMenuViewController::somethingHappens() {
    showAsContent(*this, "loyaltyVC");
}

// The request carries the token it ends, taken before the stored state is cleared. The
// sign-in screen shows at once: the sign-out is done locally, so a slow or silent server
// never keeps the previous user's screen, and its reply changes nothing.
void LeftMenuViewController::logout() {
    const std::optional<std::string> endedToken = api::signOut();
    api::WSRequest request;
    request.doParam = "farmer/logout";
    request.tokenOverride = endedToken;
    request.requestData([](const json::Json&) {},
                        widgets::silentFailure(widgets::Silent::Background));
    showLoginScreen();
}

// Sends no logout request, unlike logout, because the server has already refused the token. What
// is presented over the container is dismissed first, since the sign-in scene replaces the content
// underneath it.
void LeftMenuViewController::sessionEnded() {
    auto container = sideMenuViewController();
    if (container && container->presentedViewController())
        container->dismissViewController(false);
    showLoginScreen();
}

void LeftMenuViewController::showLoginScreen() {
    showAsContent(*this, "loginVC");
}

int LeftMenuViewController::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(menuListArr.size());
}

std::shared_ptr<ui::TableViewCell> LeftMenuViewController::cellForRow(ui::TableView& table,
                                                                      ui::IndexPath indexPath) {
    // A reused cell still holds another row's text and icon, so both are set again below on each
    // call.
    auto cell = table.dequeueReusableCell(kCellIdentifier);
    if (!cell) {
        cell = ui::TableViewCell::make(ui::TableViewCell::Style::Default, kCellIdentifier);
        styleMenuCell(*cell);
    }
    // at() throws when the row is out of range, so a change to menuListArr must be followed by
    // reloadData, as checkMenuList does, to keep the table's row count in step.
    const MenuEntry& entry = menuListArr.at(static_cast<std::size_t>(indexPath.row));
    // Worked out for each row as it is drawn, so the mark disappears at the next redraw after day
    // 60, without a restart.
    const auto days = daysSinceFirstLaunch(
        foundation::RunLoop::main().now(),
        foundation::UserDefaults::standard().stringForKey(api::kMenuItemCounterKey));
    const ui::AttributedString text = menuRowText(entry.name, days);
    // No runs means there is nothing to highlight, and the title is set as plain text in the
    // label's own font and colour.
    if (text.runs().empty()) {
        cell->textLabel()->setText(text.string());
    } else {
        cell->textLabel()->setAttributedText(text);
    }
    cell->imageView()->setImage(menuIcon(entry.icon));
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    return cell;
}

std::optional<double> LeftMenuViewController::heightForRow(ui::TableView&, ui::IndexPath) {
    return rowHeight;
}

void LeftMenuViewController::didSelectRow(ui::TableView& table, ui::IndexPath indexPath) {
    table.deselectRow(indexPath, true);
    const MenuEntry entry = menuListArr.at(static_cast<std::size_t>(indexPath.row));
    // menuListArr keeps the unstripped title, so the route is found even when the row shows it
    // without its mark.
    const MenuRoute* route = menuRouteNamed(entry.name);
    if (route == nullptr) {
        return;
    }
    // The choice is stored before the scene is shown, so it is already in place when the scene
    // loads. Other rows leave the stored value untouched.
    if (route->id == 16) {
        foundation::UserDefaults::standard().setString(api::kMaizeCanolaKey, "maize");
    } else if (route->id == 17) {
        foundation::UserDefaults::standard().setString(api::kMaizeCanolaKey, "canola");
    }
    showAsContent(*this, route->target);
}

}  // namespace vlm::shell
