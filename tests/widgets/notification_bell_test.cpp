/*
 * Runs the notification bell on real screens in a window, with a stub answering its requests for
 * the unread count. A screen makes its bell when the view loads and tells it each time it appears;
 * the bell then asks the stub and writes the count on its bar item. The fixture owns stub,
 * navigation stack and window, and sets the first answer to 4. Tests wait for a request or a badge
 * change before comparing, because the reply arrives later than the call. The conversion from
 * reply to badge text has its own table, without any screen.
 */
#include "Velmorandi/widgets/notification_bell.h"

#include "Velmorandi/api/stored_state.h"
#include "Velmorandi/resources/main_storyboard.h"
#include "Velmorandi/shell/notification_view_controller.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/window.h"
#include "tests/support/case_name.h"
#include "tests/support/platform_test.h"
#include "tests/support/stub_api.h"

namespace vlm::testing {
namespace {

using vlm::testing::CaseName;
using vlm::testing::PrintTo;

using devserver::Reply;
using widgets::NotificationBell;

// A screen with the bell, as every bell screen wires it.
class BellScreen : public ui::ViewController {
  public:
    // shared_from_this needs the screen to be owned by a shared_ptr before its view loads, which
    // showBellScreens ensures with make_shared.
    void viewDidLoad() override { bell = std::make_unique<NotificationBell>(shared_from_this()); }
    void viewDidAppear(bool animated) override {
        ui::ViewController::viewDidAppear(animated);
        bell->screenDidAppear();
    }
    std::unique_ptr<NotificationBell> bell;
};

class NotificationBellTest : public PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        stub = std::make_unique<StubApi>();
        // The answer has to be in place before a screen appears, because appearing already sends a
        // request.
        answerUnread(json::Json(4));
        resources::registerMainStoryboard();
    }

    // Screens are released before the stub, with settle() in between, so whatever still finishes
    // there has a stub to talk to. The check on window covers a test that showed none.
    void TearDown() override {
        if (window)
            window->setHidden(true);
        window.reset();
        navigation.reset();
        settle();
        stub.reset();
        PlatformTest::TearDown();
    }

    // Calling this again during a test changes the answer for later requests, which is how the
    // push test goes from 4 to 9.
    void answerUnread(const json::Json& count) {
        stub->on("notifications", Reply::envelope({{"unreadCount", count}}));
    }

    // A navigation stack of bell screens in a shown window.
    std::vector<std::shared_ptr<BellScreen>> showBellScreens(int count) {
        std::vector<std::shared_ptr<BellScreen>> screens;
        for (int i = 0; i < count; ++i)
            screens.push_back(std::make_shared<BellScreen>());
        // count has to be at least 1: the first screen becomes the root, and the loop below pushes
        // the rest from index 1, leaving the last one on top.
        navigation = std::make_shared<ui::NavigationController>(screens.front());
        window = ui::Window::make(ui::Screen::main().bounds());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        for (int i = 1; i < count; ++i)
            navigation->pushViewController(screens[static_cast<std::size_t>(i)], false);
        advance(std::chrono::seconds(1));
        return screens;
    }

    // The count is a running total, so a test that wants new requests adds them to the number seen
    // before.
    bool waitForRequests(std::size_t count) {
        return runUntil([&] { return stub->requestsFor("notifications").size() >= count; });
    }

    // Waits until the badge shows something other than before.
    bool waitForBadgeChange(const BellScreen& screen, const std::string& before) {
        // Waiting for any change, not for the expected text, lets the comparison after it report a
        // wrong value instead of a mere timeout.
        return runUntil([&] { return screen.bell->item()->badgeValue() != before; });
    }

    std::unique_ptr<StubApi> stub;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<ui::Window> window;
};

struct BadgeCase {
    std::string name;
    json::Json reply;
    std::string badge;
};

// badgeText is static and takes a bare reply, so these cases need neither the platform fixture nor
// a stub.
class NotificationBellBadgeTest : public ::testing::TestWithParam<BadgeCase> {};

TEST_P(NotificationBellBadgeTest, UnreadCountGivesBadgeText) {
    EXPECT_EQ(NotificationBell::badgeText(GetParam().reply), GetParam().badge);
}

// Puts the count where badgeText looks for it, under data and then unreadCount.
json::Json unread(const json::Json& count) {
    return {{"status", 200}, {"data", {{"unreadCount", count}}}};
}

// Zero, negative, null and absent counts give an empty text, and a count sent as a string is
// accepted. The count decides, not the status: 400 with a count of 2 still gives "2".
INSTANTIATE_TEST_SUITE_P(
    Cases, NotificationBellBadgeTest,
    ::testing::Values(BadgeCase{"Zero", unread(0), ""}, BadgeCase{"Negative", unread(-1), ""},
                      BadgeCase{"Seven", unread(7), "7"}, BadgeCase{"Hundreds", unread(120), "120"},
                      BadgeCase{"NumericText", unread("3"), "3"},
                      BadgeCase{"Null", unread(nullptr), ""},
                      BadgeCase{"Missing", {{"status", 200}, {"data", json::Json::object()}}, ""},
                      BadgeCase{"NoData", {{"status", 400}}, ""},
                      BadgeCase{"RefusedStatusStillCounts",
                                {{"status", 400}, {"data", {{"unreadCount", 2}}}},
                                "2"}),
    CaseName{});

TEST_F(NotificationBellTest, AppearingAsksForUnreadCountAndShowsIt) {
    auto screens = showBellScreens(1);
    ASSERT_TRUE(waitForBadgeChange(*screens[0], ""));
    const auto& item = screens[0]->bell->item();
    EXPECT_EQ(item->badgeValue(), "4");
    EXPECT_TRUE(item->isBadgeVisible());
    // Pointer equality shows that the item carrying the badge is the very one in the navigation
    // bar.
    EXPECT_EQ(navigation->topViewController()->navigationItem().rightBarButtonItem, item);
    const auto request = stub->lastRequestFor("notifications");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->queryValue("ignore_read"), "1");
}

TEST_F(NotificationBellTest, WiderPillForThreeDigits) {
    auto screens = showBellScreens(1);
    ASSERT_TRUE(waitForBadgeChange(*screens[0], ""));
    const auto& item = screens[0]->bell->item();
    item->setBadgeValue("7");
    // The width is copied out now because the same item gets the longer text next.
    const double narrow = item->badgeFrame().width;
    item->setBadgeValue("120");
    EXPECT_GT(item->badgeFrame().width, narrow);
    item->setBadgeValue("");
    EXPECT_FALSE(item->isBadgeVisible());
}

TEST_F(NotificationBellTest, FailedRefreshKeepsLastBadge) {
    auto screens = showBellScreens(1);
    ASSERT_TRUE(waitForBadgeChange(*screens[0], ""));
    stub->on("notifications", Reply::html(500, "<html>down</html>"));
    screens[0]->bell->setNotifBadge();
    ASSERT_TRUE(waitForRequests(2));
    // Seeing the second request does not mean its reply was handled, so the failure gets time to
    // reach the badge before the comparison with the old 4.
    settle();
    EXPECT_EQ(screens[0]->bell->item()->badgeValue(), "4");
}

TEST_F(NotificationBellTest, PushArrivalRefreshesEveryBellScreenInStack) {
    auto screens = showBellScreens(2);
    ASSERT_TRUE(waitForBadgeChange(*screens[0], ""));
    ASSERT_TRUE(waitForBadgeChange(*screens[1], ""));
    // Taken after both badges have changed, so the requests sent on appearing are already counted
    // and cannot pass for refreshes.
    const std::size_t before = stub->requestsFor("notifications").size();
    answerUnread(json::Json(9));
    foundation::NotificationCenter::defaultCenter().post(api::kCheckNotifBadge);
    // One post has to cause two requests, one for each bell, including the screen covered by the
    // other.
    ASSERT_TRUE(waitForRequests(before + 2));
    EXPECT_TRUE(waitForBadgeChange(*screens[0], "4"));
    EXPECT_TRUE(waitForBadgeChange(*screens[1], "4"));
    EXPECT_EQ(screens[0]->bell->item()->badgeValue(), "9");
    EXPECT_EQ(screens[1]->bell->item()->badgeValue(), "9");
}

TEST_F(NotificationBellTest, AppearingAgainKeepsOneObserver) {
    auto screens = showBellScreens(1);
    // A baseline instead of a fixed 1, so other observers of the same name would not upset the
    // test.
    const std::size_t observers =
        foundation::NotificationCenter::defaultCenter().observerCount(api::kCheckNotifBadge);
    // The screen has already appeared once in showBellScreens; a second registration here would
    // raise the count.
    screens[0]->bell->screenDidAppear();
    EXPECT_EQ(foundation::NotificationCenter::defaultCenter().observerCount(api::kCheckNotifBadge),
              observers);
    // Destroying the bell has to remove its observer, so the count falls by exactly one.
    screens[0]->bell.reset();
    EXPECT_EQ(foundation::NotificationCenter::defaultCenter().observerCount(api::kCheckNotifBadge),
              observers - 1);
}

TEST_F(NotificationBellTest, TappingBellPresentsNotificationList) {
    auto screens = showBellScreens(1);
    screens[0]->bell->item()->tap();
    advance(std::chrono::seconds(1));
    // The list is expected on the navigation controller, not pushed onto its stack.
    auto presented = navigation->presentedViewController();
    ASSERT_TRUE(presented);
    EXPECT_TRUE(std::dynamic_pointer_cast<shell::NotificationViewController>(presented));
    EXPECT_EQ(presented->storyboardIdentifier(), "notificationVC");
}

}  // namespace
}  // namespace vlm::testing
