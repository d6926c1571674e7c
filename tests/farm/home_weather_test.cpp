/*
 * Checks how the home screen's weather summary is filled from the hourly reply and how a refused
 * reply is asked for again. The fixture gives every test an empty field list and a profile, so a
 * test sets just the weather answer and launches. Retries are followed by advancing the clock and
 * counting the requests received; a changed reply takes effect at the next retry.
 */
#include <gtest/gtest.h>

#include <string>

#include "Velmorandi/farm/view_controller.h"
#include "devserver/demo.h"
#include "tests/farm/home_screen_fixture.h"

namespace vlm::testing {
namespace {

using namespace std::chrono_literals;
using devserver::Reply;

// The hour is a number here; the entry below whose hour is a text is written out by hand.
json::Json hour(int time, double temperature, double precipitation, double wind, int pictocode) {
    return {{"time", time},
            {"temperature", temperature},
            {"precipitation", precipitation},
            {"windspeed", wind},
            {"pictocode", pictocode}};
}

class HomeWeatherTest : public HomeScreenTest {
  protected:
    void SetUp() override {
        HomeScreenTest::SetUp();
        replyFarms(json::Json::array());
        replyProfile(homeUser());
    }
    long weatherRequests() const { return count("weather/weather-json"); }
};

TEST_F(HomeWeatherTest, LastEntryOfTheCurrentHourFillsTruncatedLabelsAndSizedIcon) {
    // At 9:40 the entries for hour 9 count: the one with 5.0 and the later one whose time is the
    // text "9". The later one wins, so 21.7, 0.4 and 12.9 show as 21, 0 and 12, and the icon is
    // 7_day.svg. The entry for 10 follows it but is not taken.
    setNow(localTime(2024, 3, 5, 9, 40));
    api()->onPath("/static/media/images/weather/7_day.svg",
                  Reply::bytes(fixtureFile("images/sun.svg"), "image/svg+xml"));
    api().on("weather/weather-json",
             Reply::envelope(json::Json::array({hour(8, 3.0, 1.0, 2.0, 1),
                                                hour(9, 5.0, 2.0, 3.0, 2),
                                                {{"time", "9"},
                                                 {"temperature", 21.7},
                                                 {"precipitation", 0.4},
                                                 {"windspeed", 12.9},
                                                 {"pictocode", 7}},
                                                hour(10, 30.0, 9.0, 9.0, 3)})));
    launchAs(homeUser());
    auto screen = home();
    ASSERT_TRUE(screen);
    const auto sent = api().lastRequestFor("weather/weather-json");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->queryValue("latitude"), "37.87");
    EXPECT_EQ(sent->queryValue("longitude"), "32.49");
    EXPECT_EQ(screen->lblWeatherLocation->text(), "Karatay");
    EXPECT_EQ(screen->lblWeatherTemprature->text(), "21");
    EXPECT_EQ(screen->lblWeatherRain->text(), "0");
    EXPECT_EQ(screen->lblWeatherWind->text(), "12");
    // Day and month carry no leading zero.
    EXPECT_EQ(screen->lblWeatherDate->text(), "5.3.2024");
    EXPECT_EQ(screen->lblWeatherCondition->text(), "");
    EXPECT_TRUE(runUntil([&] { return !screen->imgWeatherCondition->image().isEmpty(); }));
    // The picture is square, its side 8 less than the image view's width.
    const double side = screen->imgWeatherCondition->frame().width - 8;
    EXPECT_EQ(screen->imgWeatherCondition->image().size().width, side);
    EXPECT_EQ(screen->imgWeatherCondition->image().size().height, side);
}

TEST_F(HomeWeatherTest, RefusedReplyRetriesEveryThreeSecondsUntilAccepted) {
    api().on("weather/weather-json", Reply::json(200, {{"status", 400}}));
    launchAs(homeUser());
    auto screen = home();
    ASSERT_TRUE(screen);
    EXPECT_EQ(weatherRequests(), 1);
    EXPECT_EQ(screen->lblWeatherLocation->text(), "Karatay");
    // 2999 ms stops just short of the three seconds, and 1 ms more reaches them.
    advanceAndSettle(2999ms);
    EXPECT_EQ(weatherRequests(), 1);
    advanceAndSettle(1ms);
    EXPECT_EQ(weatherRequests(), 2);
    EXPECT_TRUE(screen->hasPendingWeatherRetry());

    api().on("weather/weather-json", Reply::envelope(json::Json::array({hour(10, 4.2, 0, 5, 1)})));
    advanceAndSettle(farm::ViewController::kWeatherRetryDelay);
    EXPECT_EQ(weatherRequests(), 3);
    EXPECT_EQ(screen->lblWeatherTemprature->text(), "4");
    EXPECT_FALSE(screen->hasPendingWeatherRetry());
    // Thirty seconds hold ten retry periods, so a timer left running would raise the count above
    // 3.
    advanceAndSettle(30s);
    EXPECT_EQ(weatherRequests(), 3);
}

// A county the server keeps refusing: leaving the screen stops the retry, and coming back
// again and again keeps a single one.
TEST_F(HomeWeatherTest, RetryStopsWhenTheScreenGoesAndVisitsDoNotAddLoops) {
    api().on("weather/weather-json", Reply::json(200, {{"status", 400}}));
    launchAs(homeUser());
    // A weak pointer keeps the test from prolonging the screen's life; below, a destroyed screen
    // and a living one without a retry are both accepted.
    std::weak_ptr<farm::ViewController> first = home();
    ASSERT_TRUE(first.lock());
    EXPECT_TRUE(first.lock()->hasPendingWeatherRetry());

    ASSERT_TRUE(shell::showAsContent(*menu(), "farmVC"));
    advanceAndSettle(kContentTransition);
    EXPECT_TRUE(first.expired() || !first.lock()->hasPendingWeatherRetry());
    const long before = weatherRequests();
    advanceAndSettle(30s);
    EXPECT_EQ(weatherRequests(), before);

    for (int visit = 0; visit < 3; ++visit) {
        openHome();
        ASSERT_TRUE(home()->hasPendingWeatherRetry());
    }
    // Cleared so that one retry period is counted alone: a single loop sends 1 request, while one
    // left over from each visit would make 3.
    api().clearRequests();
    advanceAndSettle(farm::ViewController::kWeatherRetryDelay);
    EXPECT_EQ(weatherRequests(), 1);
}

TEST_F(HomeWeatherTest, DemoWeatherFillsTheSummaryWithItsIcon) {
    // Installed before the launch, since the first weather request goes out during it.
    devserver::installHomeDemo(api().server());
    launchAs(homeUser());
    auto screen = home();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->dictionaryWeather.value("time", -1), 10);
    EXPECT_FALSE(screen->lblWeatherTemprature->text().empty());
    EXPECT_TRUE(runUntil([&] { return !screen->imgWeatherCondition->image().isEmpty(); }));
}

}  // namespace
}  // namespace vlm::testing
