/*
 * Checks the side menu: the rows a stored user record yields, their look, the screen each one
 * opens and what signing out does. Most tests store a record first and then launch, or show just
 * the container, because the menu takes its rows when it is asked to and not when the record
 * changes. Preferences, the default notification centre and the main storyboard are shared with
 * the code under test, and the tests use them both to set up a case and to observe it. Time is
 * moved by hand, which lets the sixty days of the new mark and the request time-out pass at once.
 */
#include "Velmorandi/shell/left_menu_view_controller.h"

#include <gtest/gtest.h>

#include "Velmorandi/api/stored_state.h"
#include "Velmorandi/resources/main_storyboard.h"
#include "Velmorandi/resources/placeholder_view_controller.h"
#include "Velmorandi/shell/login_view_controller.h"
#include "platform/foundation/date_formatter.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/user_defaults.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/storyboard.h"
#include "tests/support/app_harness.h"
#include "tests/support/case_name.h"

namespace vlm::shell {
namespace {

using vlm::testing::CaseName;
using vlm::testing::PrintTo;

using namespace std::chrono_literals;
using devserver::Reply;

class LeftMenuViewControllerTest : public testing::AppHarness {
  protected:
    // The record has to be stored before the launch; stored afterwards, it would show no rows
    // until checkMenuList is posted.
    void launchSignedIn(const json::Json& menuIds) {
        storeSignedInUser(userRecord("farmer", menuIds));
        launch();
    }
    std::shared_ptr<ui::TableViewCell> cell(int row) {
        return menu()->tableView->cellForRow({0, row});
    }
    // The sign-in screen is the content and shows its sign-out notice (it has read and
    // removed the isLogout mark the sign-out stored).
    bool signInShowsSignOutNotice() const {
        // The cast gives null when another screen is on top, and the result is then false before
        // viewLogout is touched.
        auto login = std::dynamic_pointer_cast<LoginViewController>(content()->topViewController());
        return login && !login->viewLogout->isHidden() && !hasPreference(api::kIsLogoutKey);
    }
};

struct MenuRowsCase {
    const char* name;
    json::Json record;
    std::string rows;
};

class LeftMenuRowsTest : public LeftMenuViewControllerTest,
                         public ::testing::WithParamInterface<MenuRowsCase> {};

TEST_P(LeftMenuRowsTest, RowsFollowStoredMenuIds) {
    storeSignedInUser(GetParam().record);
    launch();
    EXPECT_EQ(menuRowsAsText(), GetParam().rows);
}

// Has no menu key at all, unlike the EmptyMenu case, whose list is present but empty. Both must
// give no rows.
json::Json farmerWithoutMenu() {
    return {{"type", "farmer"}, {"name", "Ayşe"}};
}

// Rows keep the order of the ids and their repeats, and ids outside the table vanish without
// leaving a gap. For {4, -1, 4, 20} the table ends at 19, so -1 and 20 drop out and entry 4
// appears twice. An id given as text counts like a number.
INSTANTIATE_TEST_SUITE_P(
    Records, LeftMenuRowsTest,
    ::testing::Values(MenuRowsCase{"UnknownIdSkipped",
                                   testing::AppHarness::userRecord("farmer", {5, 0, 99, 3}),
                                   "Mesajlarım\nAnasayfa\nTarlalarım"},
                      MenuRowsCase{"IdsAsTexts", testing::AppHarness::userRecord("farmer", {"12"}),
                                   "Hibe Destek"},
                      MenuRowsCase{"RepeatedAndNegativeIds",
                                   testing::AppHarness::userRecord("farmer", {4, -1, 4, 20}),
                                   "Tarım Borsası\nTarım Borsası"},
                      MenuRowsCase{"EmptyMenu",
                                   testing::AppHarness::userRecord("farmer", json::Json::array()),
                                   ""},
                      MenuRowsCase{"NoMenu", farmerWithoutMenu(), ""}),
    CaseName{});

TEST_F(LeftMenuViewControllerTest, RowsStayEmptyUntilMenuListIsAskedFor) {
    launch();  // signed out: nothing posts checkMenuList with a record
    EXPECT_EQ(menuRowsAsText(), "");
    storeSignedInUser(userRecord("dealer", {5, 2}));
    // Storing the record alone changes nothing on screen; this notice makes the menu read it.
    foundation::NotificationCenter::defaultCenter().post(api::kCheckMenuList);
    EXPECT_EQ(menuRowsAsText(), "Mesajlarım\nBayi Bilgileri");
}

TEST_F(LeftMenuViewControllerTest, NewMarkHighlightedThroughDaySixty) {
    launchSignedIn({9, 0});
    // 60 days and 23 hours still count as day 60, the last day with the mark.
    setNow(defaultStart() + std::chrono::hours(24 * 60 + 23));
    // The titles depend on the clock when the cells are made, so the table is reloaded after the
    // time has moved.
    menu()->tableView->reloadData();

    auto label = cell(0)->textLabel();
    const ui::AttributedString* text = label->attributedText();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->string(), "Ürün Tarat  YENİ ");
    // The position is counted in UTF-16 units, not bytes: the mark starts at 11, after "Ürün
    // Tarat" and one space, while in UTF-8 the two letters Ü and ü would push it to 13. One
    // further on lies the Y, inside the highlighted part.
    const std::size_t mark = *ui::utf16Find("Ürün Tarat  YENİ ", " YENİ ");
    const auto highlighted = text->attributesAt(mark + 1);
    EXPECT_EQ(highlighted.backgroundColor, ui::Color::rgb255(227, 158, 41));
    EXPECT_EQ(highlighted.font, ui::Font::named("Avenir-Black", 14));
    EXPECT_FALSE(text->attributesAt(0).backgroundColor.has_value());
    EXPECT_EQ(menuRowsAsText(), "Ürün Tarat  YENİ \nAnasayfa");
}

TEST_F(LeftMenuViewControllerTest, NewMarkGoneFromDaySixtyOne) {
    launchSignedIn({9, 15, 16, 17, 18, 19, 0});
    setNow(defaultStart() + std::chrono::hours(24 * 61));
    menu()->tableView->reloadData();
    EXPECT_EQ(menuRowsAsText(),
              "Ürün Tarat\nBitki Koruma Ürünleri\nMısır Tohum Ürünleri\nKanola Tohum Ürünleri\n"
              "Verimtar Kulübü\nQR Kodum\nAnasayfa");
    // The row now shows a shortened title but must still lead to its target, so the route cannot
    // hang on the displayed text.
    chooseMenuRow(0);
    EXPECT_EQ(topScreen(), "scanProductVC");
}

// With no stored install time there is no day count, and the entry is treated as no longer new.
TEST_F(LeftMenuViewControllerTest, NewMarkGoneWithoutInstallTime) {
    launchSignedIn({18});
    foundation::UserDefaults::standard().removeObjectForKey(api::kMenuItemCounterKey);
    menu()->tableView->reloadData();
    EXPECT_EQ(menuRowsAsText(), "Verimtar Kulübü");
}

// One second short of 60 days gives 59, and the extra 999 ms are dropped before counting, giving
// 60. Thirty hours before the install is -1.25 days and gives -1, so the count is cut towards
// zero; rounding down would give -2. A missing or unreadable install time gives no count instead
// of zero.
TEST(LeftMenuDaysTest, DaysCountWholeDaysAtSecondPrecision) {
    const auto install = std::string("2026-03-01 10:00:00");
    const foundation::DateFormatter formatter("yyyy-MM-dd HH:mm:ss");
    const auto start = *formatter.dateFromString(install);
    EXPECT_EQ(daysSinceFirstLaunch(start + std::chrono::hours(24 * 60) - 1s, install), 59);
    EXPECT_EQ(daysSinceFirstLaunch(start + std::chrono::hours(24 * 60) + 999ms, install), 60);
    EXPECT_EQ(daysSinceFirstLaunch(start - std::chrono::hours(30), install), -1);
    EXPECT_EQ(daysSinceFirstLaunch(start, std::nullopt), std::nullopt);
    EXPECT_EQ(daysSinceFirstLaunch(start, std::string("bozuk")), std::nullopt);
}

class LeftMenuRowHeightTest : public LeftMenuViewControllerTest,
                              public ::testing::WithParamInterface<std::pair<double, double>> {};

TEST_P(LeftMenuRowHeightTest, RowHeightFollowsScreenWidth) {
    // Set before the launch so that the menu is laid out for this width.
    ui::Screen::main().setSize({GetParam().first, 640});
    launchSignedIn({0, 3});
    EXPECT_EQ(menu()->rowHeight, GetParam().second);
    EXPECT_EQ(menu()->tableView->rectForRow({0, 1}).height, GetParam().second);
    // The table's frame is twelve rows high however many rows it holds: here two rows, with a
    // frame of 480 at row height 40 and 540 at 45.
    EXPECT_EQ(menu()->tableView->frame().height, 12 * GetParam().second);
}

// 320 and 321 sit on either side of the limit: rows are 40 high at width 320 and 45 from 321 up.
INSTANTIATE_TEST_SUITE_P(Widths, LeftMenuRowHeightTest,
                         ::testing::Values(std::pair{320.0, 40.0}, std::pair{321.0, 45.0},
                                           std::pair{375.0, 45.0}, std::pair{414.0, 45.0}));

class LeftMenuRouteTest : public LeftMenuViewControllerTest,
                          public ::testing::WithParamInterface<int> {};

// The route needs the container and the menu only, not a launched application.
TEST_P(LeftMenuRouteTest, ChoosingEntryShowsItsTargetAsOnlyContent) {
    // The parameter serves as both menu id and table index, which holds only while each id equals
    // its position; RouteTableHasEveryIdInOrderWithItsTitle guards that.
    const MenuRoute& route = menuRouteTable().at(static_cast<std::size_t>(GetParam()));
    storeSignedInUser(userRecord("farmer", {GetParam()}));
    showContainer();
    // With exactly one row, row 0 below is certain to be the entry under test.
    ASSERT_EQ(menu()->tableView->numberOfRows(0), 1);
    root()->presentLeftMenuViewController();

    chooseMenuRow(0);

    EXPECT_EQ(contentStack(), std::vector<std::string>{route.target});
    EXPECT_FALSE(root()->isMenuVisible());
    EXPECT_FALSE(menu()->tableView->indexPathForSelectedRow().has_value());
}

// Range leaves out its end, so this runs ids 0 to 19. A new route needs this bound and the size
// check in the next test raised together.
INSTANTIATE_TEST_SUITE_P(Ids, LeftMenuRouteTest, ::testing::Range(0, 20));

TEST_F(LeftMenuViewControllerTest, RouteTableHasEveryIdInOrderWithItsTitle) {
    const auto& routes = menuRouteTable();
    ASSERT_EQ(routes.size(), 20u);
    for (std::size_t i = 0; i < routes.size(); ++i) {
        EXPECT_EQ(routes[i].id, static_cast<int>(i));
    }
    // The table keeps the title with its mark; the menu takes the mark off when the entry is no
    // longer new.
    EXPECT_STREQ(routes[9].name, "Ürün Tarat  YENİ ");
    EXPECT_STREQ(routes[16].target, "MaizeSB");
    EXPECT_STREQ(routes[17].target, "MaizeAllSB");
}

// The seed screens read maizeCanola when they load: it must be stored before they are made.
class LeftMenuSeedCatalogueTest
    : public LeftMenuViewControllerTest,
      public ::testing::WithParamInterface<std::tuple<int, std::string, std::string>> {};

TEST_P(LeftMenuSeedCatalogueTest, SeedEntryStoresCatalogueBeforeTargetIsMade) {
    const auto& [id, target, catalogue] = GetParam();
    storeSignedInUser(userRecord("farmer", {id}));
    showContainer();
    // A known wrong value makes the order visible: were the catalogue stored after the screen is
    // made, the probe would read "none", and were the screen not made at all, seenWhenMade would
    // stay empty.
    foundation::UserDefaults::standard().setString(api::kMaizeCanolaKey, "none");
    std::optional<std::string> seenWhenMade;
    // Replaces the target's scene with a probe that reads the preference at the moment the screen
    // is made, then returns a plain placeholder.
    ui::Storyboard::named("Main")->registerScene(target, [&seenWhenMade] {
        seenWhenMade = foundation::UserDefaults::standard().stringForKey(api::kMaizeCanolaKey);
        return std::make_shared<resources::PlaceholderViewController>("Tohum");
    });

    chooseMenuRow(0);
    resources::registerMainStoryboard();  // drops the probe, which refers to this frame

    EXPECT_EQ(seenWhenMade, catalogue);
    EXPECT_EQ(topScreen(), target);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, LeftMenuSeedCatalogueTest,
    ::testing::Values(std::tuple{16, std::string("MaizeSB"), std::string("maize")},
                      std::tuple{17, std::string("MaizeAllSB"), std::string("canola")}));

TEST_F(LeftMenuViewControllerTest, SignOutClearsStateSendsEndedTokenAndShowsSignIn) {
    const std::string token = "menu-test-token-1";
    storeSignedInUser(userRecord("farmer", {0, 3}), token);
    launch();
    // An empty list replaces the weather keys, so finding the defaults later proves that signing
    // out restored them.
    foundation::UserDefaults::standard().setObject(api::kWeatherKeysKey, json::Json::array());
    api().clearRequests();

    root()->presentLeftMenuViewController();
    menu()->btnLogout->tap();

    // These checks run before the loop is pumped for the request: local state is cleared and the
    // sign-in screen shown without waiting for the server.
    EXPECT_FALSE(hasPreference(api::kUserInfoKey));
    EXPECT_FALSE(api::storedToken().has_value());
    EXPECT_TRUE(signInShowsSignOutNotice());
    EXPECT_EQ(foundation::UserDefaults::standard().objectForKey(api::kWeatherKeysKey),
              api::defaultWeatherKeys());
    EXPECT_EQ(topScreen(), "loginVC");

    ASSERT_TRUE(runUntil([&] { return api().lastRequestFor("farmer/logout").has_value(); }));
    auto logout = api().lastRequestFor("farmer/logout");
    // The stored token is already gone here, so the request must have been given the ended token
    // itself. It carries it in both the header and the query.
    EXPECT_TRUE(logout->header("Authorization") == "Bearer " + token);
    EXPECT_TRUE(logout->queryValue("bearer") == token);
    EXPECT_EQ(menuRowsAsText(), "Anasayfa\nTarlalarım");  // old rows stay until next sign-in
}

TEST_F(LeftMenuViewControllerTest, SignOutWithApiDownStillShowsSignIn) {
    storeSignedInUser(userRecord("farmer", {0}));
    launch();
    // Stopped only after the launch, so that just the sign-out meets a dead server.
    api().server().stop();

    root()->presentLeftMenuViewController();
    menu()->btnLogout->tap();

    EXPECT_FALSE(api::isSignedIn());
    EXPECT_TRUE(signInShowsSignOutNotice());
    EXPECT_TRUE(runUntil([&] { return topScreen() == "loginVC"; }));
}

TEST_F(LeftMenuViewControllerTest, SignOutShowsSignInBeforeServerAnswers) {
    storeSignedInUser(userRecord("farmer", {0}));
    launch();
    // Ten minutes lies far beyond the 61 seconds advanced below, so no reply can be what ends the
    // request.
    api().on("farmer/logout", Reply::envelope(nullptr).withDelay(std::chrono::minutes(10)));

    root()->presentLeftMenuViewController();
    menu()->btnLogout->tap();

    EXPECT_EQ(contentStack(), std::vector<std::string>{"loginVC"});
    // Waits until the request has reached the server, so that the checks after it really run with
    // an answer outstanding.
    ASSERT_TRUE(runUntil([&] { return api().lastRequestFor("farmer/logout").has_value(); }));
    runPending();
    EXPECT_EQ(contentStack(), std::vector<std::string>{"loginVC"});
    EXPECT_FALSE(api::isSignedIn());

    // The server never answers: the request ends by the time-out without progress, and the
    // sign-in screen stays.
    advance(std::chrono::seconds(61));
    settle();
    EXPECT_EQ(contentStack(), std::vector<std::string>{"loginVC"});
}

TEST_F(LeftMenuViewControllerTest, LoyaltyAnnouncementShowsLoyaltyPage) {
    launchSignedIn({0, 18});
    // Posted directly, with no row tapped: the notice alone must replace the content with the
    // loyalty page.
    foundation::NotificationCenter::defaultCenter().post(api::kGoToLoyalty);
    EXPECT_EQ(contentStack(), std::vector<std::string>{"loyaltyVC"});
}

TEST_F(LeftMenuViewControllerTest, UnreadCheckAsksServerOnEveryNotice) {
    launchSignedIn({0});
    // Drops what the launch itself asked, so the request found below can only come from the
    // notice.
    api().clearRequests();
    foundation::NotificationCenter::defaultCenter().post(api::kCheckUnreadMessages);
    settle();
    auto check = api().lastRequestFor("subject/message/check");
    ASSERT_TRUE(check.has_value());
    // launchSignedIn passes no token, so this is the one storeSignedInUser stores by default.
    EXPECT_TRUE(check->queryValue("bearer") == "demo-token");
    EXPECT_EQ(menuRowsAsText(), "Anasayfa");
}

}  // namespace
}  // namespace vlm::shell
