/*
 * Checks the event detail at three levels: the mapping from an answer to the look of the buttons,
 * the opened screen for several user types, and the life of its progress overlay. The screen tests
 * get to the detail as a user does: a signed-in user is stored, the app launched, the stub replies
 * registered, the list shown and its first event selected. The tests move the clock themselves, so
 * they can stop between the tap, the reply and the drawing of the content. The overlay is looked
 * for on the navigation's view, not on the detail's own.
 */
#include "Velmorandi/content/event_detail_view_controller.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "Velmorandi/content/event_view_controller.h"
#include "Velmorandi/shell/show_as_content.h"
#include "platform/net/http_client.h"
#include "platform/ui/progress_hud.h"
#include "tests/support/app_harness.h"
#include "tests/support/case_name.h"

namespace vlm::testing {
namespace {

using namespace std::chrono_literals;
using content::EventDetailViewController;
using devserver::Reply;

struct AnswerCase {
    const char* name;
    // True, false or null, the three states a reply can give; the test passes its address to
    // eventAnswerLook.
    json::Json isJoin;
    // An empty name means a button without an image, which must then not be highlighted either.
    const char* acceptImage;
    const char* rejectImage;
};

class EventAnswerLookTest : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(EventAnswerLookTest, ButtonsShowTheAnswerSoFar) {
    const auto look = content::eventAnswerLook(&GetParam().isJoin);
    EXPECT_EQ(look.acceptImage, GetParam().acceptImage);
    EXPECT_EQ(look.rejectImage, GetParam().rejectImage);
    // The highlight has to follow the image: in "Joined" the accept button has "check" and is
    // highlighted, while the reject button has "" and is not.
    EXPECT_EQ(look.acceptHighlighted, !look.acceptImage.empty());
    EXPECT_EQ(look.rejectHighlighted, !look.rejectImage.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, EventAnswerLookTest,
                         ::testing::Values(AnswerCase{"Joined", true, "check", ""},
                                           AnswerCase{"Declined", false, "", "cross"},
                                           AnswerCase{"NotAnswered", nullptr, "", ""}),
                         CaseName{});

struct ButtonCase {
    const char* name;
    const char* userType;
    bool joinable;
    bool buttonsShown;
};

class EventDetailViewControllerTest : public AppHarness,
                                      public ::testing::WithParamInterface<ButtonCase> {
  protected:
    // Gives null when the detail is not the top screen after the wait, so callers assert the
    // result before using it.
    std::shared_ptr<EventDetailViewController> openDetail(const char* userType,
                                                          const devserver::Json& event) {
        chooseEvent(userType, event);
        advanceAndSettle(1s);
        return std::dynamic_pointer_cast<EventDetailViewController>(content()->topViewController());
    }

    // The list shown and its event tapped: the detail is on its way.
    void chooseEvent(const char* userType, const devserver::Json& event,
                     std::chrono::milliseconds replyDelay = 0ms) {
        storeSignedInUser(userRecord(userType, {0, 1}));
        launch();
        // Both replies are registered before the screen opens, because opening it asks for the
        // list at once. The list has the one event 9, which the detail must later hold as the text
        // "9".
        api().on(
            "events",
            Reply::envelope({{"coming", {{{"id", 9}, {"name", "Buluşma"}, {"image", nullptr}}}}}));
        // A delay keeps the detail's request open after the tap, so a test can leave the screen
        // while it still waits.
        api().on("event/detail", Reply::envelope({{"event", event}}).withDelay(replyDelay));
        EXPECT_TRUE(
            shell::showAsContent(*menu(), content::EventViewController::kStoryboardIdentifier));
        // The list must have its rows before one of them can be selected.
        advanceAndSettle(1s);
        auto list =
            std::dynamic_pointer_cast<content::EventViewController>(content()->topViewController());
        EXPECT_TRUE(list);
        // Row 0 is the group's heading, so the first event is row 1. The tap does not wait; the
        // caller moves the clock on.
        if (list)
            list->tblEvent->selectRow({0, 1});
    }

    // Waits up to 60 s, since the overlay goes with the drawing of the content and not already
    // with the reply.
    bool overlayGone() {
        return runUntil([&] { return !ui::ProgressHUD::HUDForView(content()->view()); }, 60s);
    }
};

TEST_P(EventDetailViewControllerTest, OnlyFarmersAndLoyaltyMembersAnswerAJoinableEvent) {
    auto detail = openDetail(GetParam().userType, {{"name", "Buluşma"},
                                                   {"content", "<p>Program</p>"},
                                                   {"isJoinable", GetParam().joinable},
                                                   {"isJoin", nullptr}});
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->objectID, "9");
    EXPECT_EQ(detail->lblTitle->text(), "Buluşma");
    // User type and isJoinable decide together: a dealer with a joinable event gets no buttons,
    // and neither does a farmer with one that is not joinable.
    EXPECT_EQ(!detail->viewButtons->isHidden(), GetParam().buttonsShown);
    EXPECT_TRUE(overlayGone()) << "the overlay stayed after the content loaded";
}

INSTANTIATE_TEST_SUITE_P(Cases, EventDetailViewControllerTest,
                         ::testing::Values(ButtonCase{"FarmerJoinable", "farmer", true, true},
                                           ButtonCase{"LoyaltyJoinable", "loyalty", true, true},
                                           ButtonCase{"FarmerNotJoinable", "farmer", false, false},
                                           ButtonCase{"DealerJoinable", "dealer", true, false},
                                           ButtonCase{"AdminJoinable", "admin", true, false}),
                         CaseName{});

// Takes the helpers of the parameterised fixture but runs with TEST_F, so there is no parameter
// and GetParam() must not be called here.
class EventDetailOverlayTest : public EventDetailViewControllerTest {
  protected:
    void goBackBeforeTheContentIsDrawn(bool replied);
};

TEST_F(EventDetailOverlayTest, AMissingEventAndASecondLoadLeaveNoOverlay) {
    auto detail = openDetail("farmer", nullptr);
    ASSERT_TRUE(detail);
    EXPECT_TRUE(overlayGone()) << "a missing event kept the overlay";
    api().on("event/detail",
             Reply::envelope({{"event", {{"name", "İkinci"}, {"content", "metin"}}}}));
    // The second load starts before the test lets the first one finish, so an overlay of either
    // could be left behind.
    detail->getEventDetail();
    detail->getEventDetail();
    settle();
    EXPECT_TRUE(overlayGone()) << "an overlay of the first of two loads stayed";
    // The content goes into the span as it is, tags included; only the font is put around it.
    EXPECT_EQ(content::eventContentHtml("<b>x</b>"),
              "<span style=\"font-family: AvenirNext-Regular; font-size: 16\"><b>x</b></span>");
}

// The overlay is over the navigation and waits for the content to be drawn: a user who goes
// back before that (replied: once the event has arrived) must not find it over the list.
void EventDetailOverlayTest::goBackBeforeTheContentIsDrawn(bool replied) {
    const devserver::Json event = {{"name", "Buluşma"}, {"content", "<p>Program</p>"}};
    // Without a delay the event can arrive while the content is still undrawn; with 300 ms the
    // detail is on top before its event has come.
    chooseEvent("farmer", event, replied ? 0ms : 300ms);
    std::shared_ptr<EventDetailViewController> detail;
    // The title is filled from the reply, so a non-empty title tells that the event has arrived.
    // The condition also keeps the detail it found.
    ASSERT_TRUE(runUntil([&] {
        detail =
            std::dynamic_pointer_cast<EventDetailViewController>(content()->topViewController());
        return detail && (!replied || !detail->lblTitle->text().empty());
    }));
    advance(2s);
    // If the overlay had gone by now, leaving the screen would prove nothing.
    ASSERT_TRUE(ui::ProgressHUD::HUDForView(content()->view())) << "the content was drawn already";
    content()->popViewController(false);
    // The test's own reference would keep the popped screen alive; without it the screen can be
    // destroyed while its work is unfinished.
    detail.reset();
    // Lets the open request end and its queued callbacks run first, so that the check also covers
    // what a late reply does.
    ASSERT_TRUE(runUntil([] { return net::HttpClient::openRequestCount() == 0; }));
    runPending();
    EXPECT_TRUE(overlayGone()) << "the overlay of the screen that went stayed over the list";
}

TEST_F(EventDetailOverlayTest, GoingBackBeforeTheEventArrivesLeavesNoOverlay) {
    goBackBeforeTheContentIsDrawn(false);
}

TEST_F(EventDetailOverlayTest, GoingBackBeforeTheContentIsDrawnLeavesNoOverlay) {
    goBackBeforeTheContentIsDrawn(true);
}

}  // namespace
}  // namespace vlm::testing
