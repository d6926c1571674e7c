/*
 * Presents the notification list over a plain screen, without launching the application, and
 * checks its rows, its empty label and its close button. Each case programs the "notifications"
 * reply first and then calls presentList, because presenting the list sends the request.
 * presentList returns once the progress overlay has gone, so the cases can read the table straight
 * away.
 */
#include "Velmorandi/shell/notification_view_controller.h"

#include "platform/ui/application.h"
#include "platform/ui/progress_hud.h"
#include "platform/ui/window.h"
#include "tests/support/case_name.h"
#include "tests/support/platform_test.h"
#include "tests/support/screen_text.h"
#include "tests/support/stub_api.h"

namespace vlm::testing {
namespace {

using vlm::testing::CaseName;
using vlm::testing::PrintTo;

using devserver::Reply;
using shell::NotificationViewController;

class NotificationViewControllerTest : public PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        stub = std::make_unique<StubApi>();
    }

    // Takes things down from the outside in: the window and its screens go before the stub they
    // send requests to. The window is null if a case never presented the list.
    void TearDown() override {
        if (window)
            window->setHidden(true);
        window.reset();
        ui::Application::shared().reset();
        stub.reset();
        PlatformTest::TearDown();
    }

    // Presents the list over a plain screen in a shown window and waits for its reply.
    std::shared_ptr<NotificationViewController> presentList() {
        auto presenter = std::make_shared<ui::ViewController>();
        window = ui::Window::make(ui::Screen::main().bounds());
        window->setRootViewController(presenter);
        window->makeKeyAndVisible();
        auto list = std::make_shared<NotificationViewController>();
        presenter->presentViewController(list, true);
        advance(std::chrono::seconds(1));
        // EXPECT is used because the ASSERT macros cannot stand in a function that returns a
        // value. A list whose reply never came is therefore still returned, with the failure
        // recorded.
        EXPECT_TRUE(runUntil([&] { return !ui::ProgressHUD::HUDForView(list->view()); }))
            << "the overlay goes when the reply arrives";
        return list;
    }

    std::unique_ptr<StubApi> stub;
    // A member and not a local, so the window and the presenter it holds outlive presentList.
    std::shared_ptr<ui::Window> window;
};

TEST_F(NotificationViewControllerTest, RowsFollowReplyOrderWithDatesAsSent) {
    // The second date is a word, not a timestamp. A list that parsed or reformatted dates could
    // not show it unchanged.
    stub->on("notifications",
             Reply::envelope({{"unreadCount", 1},
                              {"notifications",
                               {{{"message", "Don uyarısı"}, {"date", "2026-12-14 08:30:00"}},
                                {{"message", "Sorunuz yanıtlandı"}, {"date", "dün"}}}}}));
    auto list = presentList();
    EXPECT_EQ(rowsAsText(*list->tblNotification),
              "Don uyarısı | 2026-12-14 08:30:00\nSorunuz yanıtlandı | dün");
    EXPECT_TRUE(list->lblInfo->isHidden());
    const auto request = stub->lastRequestFor("notifications");
    ASSERT_TRUE(request);
    // Asks for read notifications as well, so two rows can come with an unread count of 1.
    EXPECT_EQ(request->queryValue("ignore_read"), "0");

    auto cell = std::dynamic_pointer_cast<shell::NotificationTableViewCell>(
        list->tblNotification->cellForRow({0, 0}));
    EXPECT_EQ(cell->imgReadColor->backgroundColor(), (ui::Color{0.2, 0.2, 0.2, 1}));
    EXPECT_EQ(cell->selectionStyle(), ui::TableViewCell::SelectionStyle::None);
}

// infoShown tells whether the label for an empty list must be visible. The table has no rows in
// any of these cases.
struct EmptyCase {
    std::string name;
    Reply reply;
    bool infoShown;
};

class NotificationViewControllerEmptyTest : public NotificationViewControllerTest,
                                            public ::testing::WithParamInterface<EmptyCase> {};

TEST_P(NotificationViewControllerEmptyTest, InfoLabelOnlyForAnEmptyList) {
    stub->on("notifications", GetParam().reply);
    auto list = presentList();
    EXPECT_EQ(list->tblNotification->numberOfRows(0), 0);
    EXPECT_EQ(!list->lblInfo->isHidden(), GetParam().infoShown);
}

// The label depends on getting a JSON reply, not on its status: a 400 with an empty list and a 200
// without data both show it. After the HTTP 500 it stays hidden, so a failure is not presented as
// an empty list.
INSTANTIATE_TEST_SUITE_P(
    Cases, NotificationViewControllerEmptyTest,
    ::testing::Values(
        EmptyCase{"EmptyList", Reply::envelope({{"notifications", json::Json::array()}}), true},
        EmptyCase{
            "RefusedWithEmptyList",
            Reply::json(200, {{"status", 400}, {"data", {{"notifications", json::Json::array()}}}}),
            true},
        EmptyCase{"NoData", Reply::json(200, {{"status", 200}}), true},
        EmptyCase{"FailedRequest", Reply::html(500, "<html>hata</html>"), false}),
    CaseName{});

TEST_F(NotificationViewControllerTest, BarSitsAtTopAndCloseDismisses) {
    stub->on("notifications", Reply::envelope({{"notifications", json::Json::array()}}));
    auto list = presentList();
    EXPECT_EQ(list->navigationBar->frame().y, 0);
    // The table starts exactly where the bar ends, for example at 44 if the bar is 44 high, so the
    // bar hides no row.
    EXPECT_EQ(list->tblNotification->frame().y, list->navigationBar->frame().maxY());
    list->btnClose->tap();
    // Dismissal takes time, and the presenter may still hold the list until it is over.
    advance(std::chrono::seconds(1));
    EXPECT_EQ(window->rootViewController()->presentedViewController(), nullptr);
}

}  // namespace
}  // namespace vlm::testing
