/*
 * Runs the events screen for a signed-in dealer against stub replies and reads back its table,
 * empty state, slider and row selection. A screen test registers its reply, opens the screen
 * through the menu and lets it settle before it looks. The slider tests then move the clock to
 * follow the timer, and one builds a slider without a screen to see what its end does to the
 * timer.
 */
#include "Velmorandi/content/event_view_controller.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "Velmorandi/content/event_detail_view_controller.h"
#include "Velmorandi/content/event_table_view_cell.h"
#include "Velmorandi/content/slider.h"
#include "Velmorandi/shell/show_as_content.h"
#include "Velmorandi/widgets/palette.h"
#include "platform/ui/progress_hud.h"
#include "tests/support/app_harness.h"
#include "tests/support/screen_text.h"

namespace vlm::testing {
namespace {

using namespace std::chrono_literals;
using content::EventViewController;
using devserver::Reply;

// Image and join state come in as JSON so that a test can pass null. The other values are fixed,
// so an expected row differs only by its id.
devserver::Json event(int id, const devserver::Json& image, const devserver::Json& isJoin) {
    return {{"id", id},
            {"name", "Etkinlik " + std::to_string(id)},
            {"place", "Konya"},
            {"dayNumber", "5"},
            {"monthName", "Mart"},
            {"isJoin", isJoin},
            {"image", image}};
}

class EventViewControllerTest : public AppHarness {
  protected:
    void SetUp() override {
        AppHarness::SetUp();
        storeSignedInUser(userRecord("dealer", {0, 1}));
        launch();
    }

    // The reply must be registered before the screen opens, as opening it sends the request. The
    // result is null when another screen is on top.
    std::shared_ptr<EventViewController> openEvents(const devserver::Json& data) {
        api().on("events", Reply::envelope(data));
        EXPECT_TRUE(shell::showAsContent(*menu(), EventViewController::kStoryboardIdentifier));
        advanceAndSettle(1s);
        return std::dynamic_pointer_cast<EventViewController>(content()->topViewController());
    }
};

TEST_F(EventViewControllerTest, HeadingsAndDateBoxesFollowTheGroupsAndTheJoinState) {
    auto screen = openEvents({{"coming", {event(1, nullptr, true), event(2, nullptr, nullptr)}},
                              {"past", {event(3, nullptr, false)}}});
    ASSERT_TRUE(screen);
    EXPECT_EQ(rowsAsText(*screen->tblEvent),
              "Gelecek Etkinlikler\n"
              "5 | Mart | Etkinlik 1 | Konya\n"
              "5 | Mart | Etkinlik 2 | Konya\n"
              "Geçmiş Etkinlikler\n"
              "5 | Mart | Etkinlik 3 | Konya");
    // Headings are rows too, so the first event is row 1 and the second row 2. The first has
    // isJoin true and gets the leaf colour, the second has null and gets the cerulean one.
    auto joined = std::dynamic_pointer_cast<content::EventTableViewCell>(
        screen->tblEvent->cellForRow({0, 1}));
    auto open = std::dynamic_pointer_cast<content::EventTableViewCell>(
        screen->tblEvent->cellForRow({0, 2}));
    ASSERT_TRUE(joined && open);
    EXPECT_EQ(joined->viewDateFrame->backgroundColor(), widgets::vlm_leafColor());
    EXPECT_EQ(open->viewDateFrame->backgroundColor(), widgets::vlm_ceruleanColor());
    EXPECT_TRUE(screen->imgInfoBack->isHidden());
}

TEST_F(EventViewControllerTest, NoEventsShowTheEmptyStateUnderOnePastHeading) {
    auto screen = openEvents({{"ongoing", nullptr}});
    ASSERT_TRUE(screen);
    // One section remains without events, and it has the past heading as its only row.
    EXPECT_EQ(rowsAsText(*screen->tblEvent), "Geçmiş Etkinlikler");
    EXPECT_FALSE(screen->imgInfoBack->isHidden());
    EXPECT_FALSE(screen->lblInfoBack->isHidden());
    EXPECT_EQ(screen->slider->pagger->numberOfPages(), 0);
}

TEST_F(EventViewControllerTest, SliderMovesEveryFiveSecondsWrapsAndStopsBelowTwoSlides) {
    auto screen = openEvents(
        {{"ongoing",
          {event(1, "https://a.test/1.jpg", nullptr), event(2, "https://a.test/2.jpg", nullptr),
           event(3, "https://a.test/3.jpg", nullptr)}}});
    ASSERT_TRUE(screen);
    auto& slider = *screen->slider;
    ASSERT_EQ(slider.slideViews().size(), 3u);
    // The reply may land before or after openEvents moved the clock: count from a set-up
    // made now, which also shows that setting up again restarts the interval.
    slider.setupSliderView();
    // Counted from the set-up, the looks are at 4.9, 5.9, 10.9 and 15.9 s, just before the first
    // move and then 0.9 s after each move at 5, 10 and 15 s. The pages are therefore 0, 1, 2 and 0
    // again.
    advance(4900ms);
    EXPECT_EQ(slider.pagger->currentPage(), 0) << "moved before 5.0 s";
    advance(1s);
    EXPECT_EQ(slider.pagger->currentPage(), 1);
    // A page is one slider width, so page 1 starts exactly at the width.
    EXPECT_DOUBLE_EQ(slider.slider->contentOffset().x, slider.slider->bounds().width);
    advance(5s);
    EXPECT_EQ(slider.pagger->currentPage(), 2);
    advance(5s);
    EXPECT_EQ(slider.pagger->currentPage(), 0) << "did not go back to the first slide";

    slider.setSlides({"https://a.test/1.jpg"});
    slider.setupSliderView();
    // The slider holds its timer weakly, so an empty lock shows that the timer itself has gone and
    // not only stopped.
    EXPECT_FALSE(slider.timer.lock()) << "a lone slide kept the timer";
    advance(10s);
    EXPECT_EQ(slider.pagger->currentPage(), 0);
}

TEST_F(EventViewControllerTest, TheSlidersTimerEndsWithTheSlider) {
    auto slider = content::Slider::make({0, 0, 300, 150});
    slider->setSlides({"https://a.test/1.jpg", "https://a.test/2.jpg"});
    slider->setupSliderView();
    // A weak copy lets the test look at the timer after the slider has gone without keeping it
    // alive.
    std::weak_ptr<foundation::Timer> timer = slider->timer;
    ASSERT_TRUE(timer.lock() && timer.lock()->isValid());
    slider.reset();
    // A freed timer and one that is merely invalid both count as ended.
    EXPECT_TRUE(!timer.lock() || !timer.lock()->isValid());
    // Two intervals pass, so a timer that was still scheduled would fire here with its slider
    // destroyed.
    advance(10s);
}

TEST_F(EventViewControllerTest, ZeroWidthNeverDivides) {
    EXPECT_EQ(content::sliderPage(300, 0), 0);
    // 599 / 300 is just under 2 and gives page 1: a page counts once it is reached in full. A
    // width of 0 gives page 0.
    EXPECT_EQ(content::sliderPage(599, 300), 1);
}

TEST_F(EventViewControllerTest, AReloadWithFewerEventsNeverOpensAStaleRow) {
    auto screen =
        openEvents({{"coming", {event(1, nullptr, nullptr), event(2, nullptr, nullptr)}}});
    ASSERT_TRUE(screen);
    api().on("events", Reply::envelope({{"coming", {event(7, nullptr, nullptr)}}}));
    screen->getEvents();
    advanceAndSettle(1s);
    // Row 2 existed before the reload and does not now. Calling the handler directly stands for a
    // tap on the old row, which must leave the list on top.
    screen->didSelectRow(*screen->tblEvent, {0, 2});
    advanceAndSettle(1s);
    EXPECT_EQ(topScreen(), EventViewController::kStoryboardIdentifier);
    screen->tblEvent->selectRow({0, 1});
    advanceAndSettle(1s);
    auto detail = std::dynamic_pointer_cast<content::EventDetailViewController>(
        content()->topViewController());
    ASSERT_TRUE(detail);
    // Row 1 was event 1 before the reload, so "7" shows that the tap is resolved against the new
    // list.
    EXPECT_EQ(detail->objectID, "7");
}

}  // namespace
}  // namespace vlm::testing
