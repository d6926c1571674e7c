/*
 * Exercises the weekly forecast and the hourly detail through the app itself, with canned replies
 * in place of real weather data. The fixture registers a week of days and a day of hours, then
 * openForecast launches the app and taps the summary, and openDay goes on from there to one day.
 * Both screens load as they open, so a test sets its clock and any reply of its own before calling
 * these helpers. The checks then read the texts in the visible cells, the requests sent and the
 * stored favourites.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "Velmorandi/api/stored_state.h"
#include "Velmorandi/farm/weather_collection_view_cell.h"
#include "Velmorandi/farm/weather_detail_info_cells.h"
#include "Velmorandi/farm/weather_detail_info_view_controller.h"
#include "Velmorandi/farm/weather_detail_view_controller.h"
#include "Velmorandi/farm/weather_values.h"
#include "platform/foundation/app_home.h"
#include "platform/foundation/user_defaults.h"
#include "platform/ui/navigation_controller.h"
#include "tests/farm/home_screen_fixture.h"

// The daily forecast and the hourly detail, reached from the home screen's weather summary
// as a person reaches them.
namespace vlm::testing {
namespace {

using namespace std::chrono_literals;
using devserver::Reply;

// maxTemp is a Json rather than a double so that a caller can pass null. The key is then left out
// of the entry altogether, not sent as a null value.
json::Json day(const std::string& date, const std::string& ymd, const json::Json& maxTemp,
               double minTemp, double rain, double precipitation, int pictocode) {
    json::Json entry = {{"date", date},
                        {"dateYmd", ymd},
                        {"minTemp", minTemp},
                        {"rainRisk", rain},
                        {"precipitation", precipitation},
                        {"pictocode", pictocode}};
    if (!maxTemp.is_null())
        entry["maxTemp"] = maxTemp;
    return entry;
}

// The first three days hold the awkward values: fractions on both sides of zero, a maximum of
// exactly 0, a rain risk of 100 and a day without a maximum. The loop fills the rest by formula;
// for i = 4 it gives maximum 14, minimum 4, rain risk 20 and precipitation 2. The date text puts a
// literal 0 before i, which holds for single-digit days.
json::Json week() {
    json::Json days = json::Json::array();
    days.push_back(day("1 Mart Pazar", "2026-03-01", 12.7, -3.6, 40, 2.9, 1));
    days.push_back(day("2 Mart Pazartesi", "2026-03-02", 0, 1, 100, 0, 3));
    days.push_back(day("3 Mart Salı", "2026-03-03", nullptr, 2, 10, 12.4, 7));
    for (int i = 4; i <= 7; ++i)
        days.push_back(day(std::to_string(i) + " Mart", "2026-03-0" + std::to_string(i), 10 + i, i,
                           5 * i, 0.5 * i, 8));
    return days;
}

// Hour 14 differs from the other hours in all fields but wind speed, so a card showing the wrong
// hour is noticed. The others use integer division for the temperature: hour 13 gives 10 + 13 / 2
// = 16. Entries run from 0 to 23 in order, so an entry's index equals its hour.
json::Json hours(int pictocodeAt14 = 35) {
    json::Json entries = json::Json::array();
    for (int hour = 0; hour < 24; ++hour) {
        entries.push_back({{"time", hour},
                           {"temperature", hour == 14 ? 21.5 : 10 + hour / 2},
                           {"precipitation", hour == 14 ? 3 : 0},
                           {"windspeed", 12.5},
                           {"winddirection", hour == 14 ? 292.5 : 10},
                           {"pictocode", hour == 14 ? pictocodeAt14 : 1}});
    }
    return entries;
}

class WeatherScreensTest : public HomeScreenTest {
  protected:
    void SetUp() override {
        HomeScreenTest::SetUp();
        replyFarms(json::Json::array());
        replyProfile(homeUser());
        // These are the default replies. A test that needs another one calls on() again for the
        // same path before it opens a screen.
        api().on("weather/weather-weekly", Reply::envelope(week()));
        api().on("weather/weather-json", Reply::envelope(hours()));
    }

    // Null when there is no content navigation. The casts in openForecast and openDay also give
    // null for a screen of another class, so one ASSERT_TRUE in the test covers both cases.
    std::shared_ptr<ui::ViewController> topOfContent() const {
        auto navigation = content();
        return navigation ? navigation->topViewController() : nullptr;
    }

    // Home, then a tap on the weather summary.
    std::shared_ptr<farm::WeatherDetailViewController> openForecast() {
        launchAs(homeUser());
        auto screen = home();
        // ASSERT macros return void and cannot be used in a function with a result, so the failure
        // is recorded here and the null return is written out.
        EXPECT_TRUE(screen);
        if (!screen)
            return nullptr;
        screen->view()->findByName("viewWeather")->tap();
        advanceAndSettle(1s);
        return std::dynamic_pointer_cast<farm::WeatherDetailViewController>(topOfContent());
    }

    std::shared_ptr<farm::WeatherDetailInfoViewController> openDay(int index) {
        auto forecast = openForecast();
        EXPECT_TRUE(forecast);
        if (!forecast)
            return nullptr;
        // The path is section 0, then the item counted from 0, so openDay(2) taps 3 March.
        forecast->collectionWeather->selectItem({0, index});
        advanceAndSettle(1s);
        return std::dynamic_pointer_cast<farm::WeatherDetailInfoViewController>(topOfContent());
    }

    // Null if the item has no cell or the cell has another class. The same goes for hourItem and
    // valueCard.
    static std::shared_ptr<farm::WeatherCollectionViewCell> dayCard(
        farm::WeatherDetailViewController& screen, int item) {
        return std::dynamic_pointer_cast<farm::WeatherCollectionViewCell>(
            screen.collectionWeather->cellForItem({0, item}));
    }
    static std::shared_ptr<farm::WeatherInfoHourCollectionViewCell> hourItem(
        farm::WeatherDetailInfoViewController& screen, int item) {
        return std::dynamic_pointer_cast<farm::WeatherInfoHourCollectionViewCell>(
            screen.collectionWeatherHours->cellForItem({0, item}));
    }
    static std::shared_ptr<farm::WeatherDetailInfoCollectionViewCell> valueCard(
        farm::WeatherDetailInfoViewController& screen, int row) {
        return std::dynamic_pointer_cast<farm::WeatherDetailInfoCollectionViewCell>(
            screen.collectionWeather->cellForItem({0, row}));
    }
    // Where the centre of the strip's shown area is, against the selected hour's centre.
    static double selectedOffCentre(farm::WeatherDetailInfoViewController& screen) {
        auto strip = screen.collectionWeatherHours;
        // The frame is in the strip's content coordinates, so the scroll offset has to be taken
        // off as well. With x 600, width 40, a strip 300 wide and offset 470, the result is 600 +
        // 20 - 150 - 470 = 0: centred. A positive result means the hour lies to the right of the
        // centre.
        const auto attributes = strip->layoutAttributesForItem(screen.currentHourIndexPath);
        // An hour without layout attributes gives a distance that no EXPECT_NEAR here accepts, so
        // the test fails instead of dereferencing nothing.
        if (!attributes)
            return 1e9;
        return attributes->frame.x + attributes->frame.width / 2 - strip->bounds().width / 2 -
               strip->contentOffset().x;
    }
};

TEST_F(WeatherScreensTest, TapOnTheSummaryOpensTheWeekInReplyOrder) {
    auto forecast = openForecast();
    ASSERT_TRUE(forecast);
    EXPECT_EQ(forecast->navigationItem().title, "Hava Durumu");
    EXPECT_EQ(forecast->lblWeatherLocation->text(), "Karatay");
    const auto sent = api().lastRequestFor("weather/weather-weekly");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->queryValue("latitude"), "37.87");
    EXPECT_EQ(sent->queryValue("longitude"), "32.49");
    // The forecast request carries no Authorization header, even though the app was launched with
    // a user.
    EXPECT_FALSE(sent->header("Authorization"));
    ASSERT_EQ(forecast->collectionWeather->numberOfItems(0), 7);
    auto first = dayCard(*forecast, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->labelDate->text(), "1 Mart Pazar");
    // Fractions are cut off toward zero, not rounded: 12.7 gives 12 where rounding would give 13,
    // -3.6 gives -3, and the 2.9 of rain below gives 2mm.
    EXPECT_EQ(first->labelTempMax->text(), "12°C");
    EXPECT_EQ(first->labelTempMin->text(), "-3°C");
    EXPECT_EQ(first->labelRainChance->text(), "40%");
    EXPECT_EQ(first->labelRainSize->text(), "2mm");
    EXPECT_EQ(first->imageCondition->loadingAddress(),
              api().server().rootAddress() + "/static/media/images/weather/1_day.svg");
    auto second = dayCard(*forecast, 1);
    EXPECT_EQ(second->labelTempMax->text(), "0°C");
    EXPECT_EQ(second->labelRainChance->text(), "100%");
    // This day has no maxTemp key and reads the same as the day before it, whose maximum really is
    // 0.
    EXPECT_EQ(dayCard(*forecast, 2)->labelTempMax->text(), "0°C");
    EXPECT_EQ(dayCard(*forecast, 6)->labelDate->text(), "7 Mart");
    EXPECT_FALSE(screenshot("weather_forecast").empty());

    // A later empty reply leaves the days in place.
    forecast->didReceiveWeather({{"status", 200}, {"data", json::Json::array()}});
    // The replies are handed straight to the handler, without a request. Null data is tried as
    // well as an empty array, and neither may clear the seven days.
    forecast->didReceiveWeather({{"status", 200}, {"data", nullptr}});
    EXPECT_EQ(forecast->collectionWeather->numberOfItems(0), 7);
}

TEST_F(WeatherScreensTest, FailedForecastShowsNoDays) {
    // Replaces the fixture's weekly reply, and has to come before openForecast because the request
    // goes out as the screen opens.
    api().on("weather/weather-weekly", Reply::dropped());
    auto forecast = openForecast();
    ASSERT_TRUE(forecast);
    EXPECT_EQ(forecast->collectionWeather->numberOfItems(0), 0);
    EXPECT_FALSE(presentedAlert());
}

TEST_F(WeatherScreensTest, TheThirdDayAsksForItsOwnHoursWithTheCurrentHourCentred) {
    // The clock stands on 1 March while the day opened is 3 March. The selected row comes from the
    // clock's hour alone, so 14:35 selects row 14 whichever day is shown.
    setNow(localTime(2026, 3, 1, 14, 35));
    auto detail = openDay(2);
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->dateYmd, "2026-03-03");
    EXPECT_EQ(detail->lblWeatherDate->text(), "3 Mart Salı");
    EXPECT_EQ(detail->lblWeatherLocation->text(), "Karatay");
    const auto sent = api().lastRequestFor("weather/weather-json");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->queryValue("date"), "2026-03-03");
    EXPECT_FALSE(sent->header("Authorization"));
    EXPECT_EQ(detail->currentHourIndexPath.row, 14);
    EXPECT_EQ(detail->collectionWeatherHours->numberOfItems(0), 24);
    EXPECT_EQ(hourItem(*detail, 14)->labelHour->text(), "14:00");
    EXPECT_EQ(hourItem(*detail, 14)->labelHour->font().name, "AvenirNext-Medium");
    // Only the selected hour carries minutes and the medium font; its neighbours on both sides
    // show the bare number.
    EXPECT_EQ(hourItem(*detail, 13)->labelHour->text(), "13");
    EXPECT_EQ(hourItem(*detail, 15)->labelHour->text(), "15");
    EXPECT_EQ(hourItem(*detail, 15)->labelHour->font().name, "AvenirNext-Regular");
    advanceAndSettle(1s);
    EXPECT_NEAR(selectedOffCentre(*detail), 0, 0.5);

    // The default favourites: condition, temperature, rain, wind speed and direction.
    ASSERT_EQ(detail->collectionWeather->numberOfItems(0), 5);
    // The condition card puts its text in the title label and leaves the value empty, unlike the
    // other cards. Code 35 at hour 14 is the last one with a text.
    EXPECT_EQ(valueCard(*detail, 0)->labelInfo->text(), "Karla Karışık Yağmurlu");
    EXPECT_EQ(valueCard(*detail, 0)->labelInfoValue->text(), "");
    EXPECT_EQ(valueCard(*detail, 1)->labelInfo->text(), "Sıcaklık");
    EXPECT_EQ(valueCard(*detail, 1)->labelInfoValue->text(), "21.5");
    EXPECT_EQ(valueCard(*detail, 2)->labelInfoValue->text(), "3");
    // The small h in the second word marks the title of the default favourites. The details mode
    // writes this kind with a capital H, and the favourites test below relies on that difference.
    EXPECT_EQ(valueCard(*detail, 3)->labelInfo->text(), "Rüzgar hızı");
    EXPECT_EQ(valueCard(*detail, 4)->labelInfo->text(), "Rüzgar yönü");
    // 292.5 degrees is exactly where the north-west sector begins; 292.4 would still read as west.
    EXPECT_EQ(valueCard(*detail, 4)->labelInfoValue->text(), "Kuzeybatı");
    EXPECT_TRUE(valueCard(*detail, 4)->favourite);
    EXPECT_TRUE(detail->viewEmptyScreen->isHidden());
    EXPECT_FALSE(screenshot("weather_hours_summary").empty());
}

TEST_F(WeatherScreensTest, TapAndSwipeChooseAnHourThatComesToTheCentre) {
    setNow(localTime(2026, 3, 1, 14, 35));
    auto detail = openDay(0);
    ASSERT_TRUE(detail);
    advanceAndSettle(1s);
    detail->collectionWeatherHours->selectItem({0, 18});
    EXPECT_EQ(detail->currentHourIndexPath.row, 18);
    EXPECT_EQ(hourItem(*detail, 18)->labelHour->text(), "18:00");
    EXPECT_EQ(hourItem(*detail, 14)->labelHour->text(), "14");
    // Hour 18 has pictocode 1, so the changed text shows that choosing an hour refills the cards
    // and not just the strip.
    EXPECT_EQ(valueCard(*detail, 0)->labelInfo->text(), "Açık");
    advanceAndSettle(1s);
    EXPECT_NEAR(selectedOffCentre(*detail), 0, 0.5);

    // A swipe to the left by about two and a half items, let go without speed: the hour
    // nearest the centre is chosen and centred.
    auto strip = detail->collectionWeatherHours;
    // The distance from one hour to the next: an item's width, a seventh of what is left after 64,
    // plus a gap of 8. A strip 344 wide gives 280 / 7 + 8 = 48.
    const double step = (strip->bounds().width - 64) / 7 + 8;
    // A negative x brings in earlier hours. From hour 18 the centre moves to 18 - 2.4 = 15.6, and
    // the nearest hour is 16. A factor of 2.5 would land halfway between two hours and leave the
    // result to the tie rule.
    strip->drag({-2.4 * step, 0}, {0, 0});
    advanceAndSettle(2s);
    EXPECT_EQ(detail->currentHourIndexPath.row, 16);
    EXPECT_EQ(hourItem(*detail, 16)->labelHour->text(), "16:00");
    EXPECT_NEAR(selectedOffCentre(*detail), 0, 0.5);

    // A flick that decelerates comes to rest somewhere; the hour nearest the centre then.
    strip->drag({3 * step, 0}, {600, 0});
    // The hour where the flick ends depends on the deceleration, so the checks ask just for a
    // centred hour later than 16. The longer wait leaves time for the strip to slow down and then
    // centre.
    advanceAndSettle(5s);
    EXPECT_NEAR(selectedOffCentre(*detail), 0, 0.5);
    EXPECT_GT(detail->currentHourIndexPath.row, 16);
}

TEST_F(WeatherScreensTest, PictocodeOutsideTheTableLeavesTheConditionCard) {
    setNow(localTime(2026, 3, 1, 14, 35));
    // 36 is one past the last code with a text.
    api().on("weather/weather-json", Reply::envelope(hours(36)));
    auto detail = openDay(0);
    ASSERT_TRUE(detail);
    // Nothing has been written to the card yet, so an unknown code leaves it blank.
    EXPECT_EQ(valueCard(*detail, 0)->labelInfo->text(), "");
    detail->collectionWeatherHours->selectItem({0, 13});
    EXPECT_EQ(valueCard(*detail, 0)->labelInfo->text(), "Açık");
    detail->collectionWeatherHours->selectItem({0, 14});
    // Back at hour 14 the unknown code leaves the card untouched, so it keeps the text of hour 13
    // and does not go blank again.
    EXPECT_EQ(valueCard(*detail, 0)->labelInfo->text(), "Açık");
}

TEST_F(WeatherScreensTest, FavouritesToggleInDetailsAndSurviveARestart) {
    auto detail = openDay(0);
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->btnMode->titleForState(ui::ControlState::Normal), "DETAYLAR");
    detail->btnMode->tap();
    EXPECT_TRUE(detail->isEditable);
    EXPECT_EQ(detail->btnMode->titleForState(ui::ControlState::Normal), "ÖZET");
    ASSERT_EQ(detail->collectionWeather->numberOfItems(0), 5);
    // In details mode the titles come from the screen's own list of kinds, hence the capital H.
    EXPECT_EQ(valueCard(*detail, 3)->labelInfo->text(), "Rüzgar Hızı");
    EXPECT_FALSE(screenshot("weather_hours_details").empty());

    detail->collectionWeather->selectItem({0, 3});
    // Read from the store before the mode changes back, which shows that the tap itself saves the
    // choice.
    const auto stored = foundation::UserDefaults::standard().objectForKey(api::kWeatherKeysKey);
    ASSERT_TRUE(stored);
    EXPECT_FALSE(farm::holdsKind(*stored, "windspeed"));
    // Details mode keeps the row after its kind is removed; only the favourite mark goes. Summary
    // mode is where the count falls to four.
    EXPECT_FALSE(valueCard(*detail, 3)->favourite);
    detail->btnMode->tap();
    ASSERT_EQ(detail->collectionWeather->numberOfItems(0), 4);
    for (int row = 0; row < 4; ++row)
        EXPECT_NE(valueCard(*detail, row)->labelInfo->text(), "Rüzgar hızı");

    detail->btnMode->tap();
    detail->collectionWeather->selectItem({0, 3});
    EXPECT_TRUE(valueCard(*detail, 3)->favourite);
    detail->btnMode->tap();
    ASSERT_EQ(detail->collectionWeather->numberOfItems(0), 5);
    // A kind added again goes to the end of the favourites, so wind speed moves from row 3 to row
    // 4 and wind direction takes row 3. It also brings along the details title, which replaces the
    // default one.
    EXPECT_EQ(valueCard(*detail, 4)->labelInfo->text(), "Rüzgar Hızı");

    // A tap in summary mode changes nothing.
    detail->collectionWeather->selectItem({0, 1});
    EXPECT_EQ(farm::storedWeatherKeys().size(), 5u);

    // The app starts again on the same data folder: the store is read from its file.
    foundation::setDataFolder(dataFolder());
    const auto reread = foundation::UserDefaults::standard().objectForKey(api::kWeatherKeysKey);
    ASSERT_TRUE(reread);
    // The reread list must still have wind speed last: the order of the favourites is stored, not
    // just their membership.
    ASSERT_EQ(reread->size(), 5u);
    EXPECT_EQ(farm::kindTitle(reread->back()), "Rüzgar Hızı");
    launch();
    auto again = openDay(1);
    ASSERT_TRUE(again);
    ASSERT_EQ(again->collectionWeather->numberOfItems(0), 5);
    EXPECT_EQ(valueCard(*again, 4)->labelInfo->text(), "Rüzgar Hızı");
    EXPECT_EQ(valueCard(*again, 3)->labelInfo->text(), "Rüzgar yönü");
}

TEST_F(WeatherScreensTest, NoFavouritesShowsTheEmptyView) {
    auto detail = openDay(0);
    ASSERT_TRUE(detail);
    detail->btnMode->tap();
    // Details mode shows all five rows whatever is chosen, so the row numbers stay valid while the
    // favourites are removed one by one.
    for (int row = 0; row < 5; ++row)
        detail->collectionWeather->selectItem({0, row});
    // An empty list is a stored choice in its own right and must not read back as the defaults.
    EXPECT_EQ(farm::storedWeatherKeys(), json::Json::array());
    detail->btnMode->tap();
    EXPECT_EQ(detail->collectionWeather->numberOfItems(0), 0);
    EXPECT_FALSE(detail->viewEmptyScreen->isHidden());
}

TEST_F(WeatherScreensTest, FailedHoursShowEmptyHoursAndTitlesWithoutValues) {
    api().on("weather/weather-json", Reply::dropped());
    auto detail = openDay(0);
    ASSERT_TRUE(detail);
    // With no reply the array stays unset, yet the strip still has cells to show; their labels are
    // empty.
    EXPECT_FALSE(detail->arrayWeather);
    EXPECT_EQ(hourItem(*detail, 0)->labelHour->text(), "");
    // Row 1 is used because its title is fixed. The title of row 0 is the condition text itself,
    // which depends on the hours.
    EXPECT_EQ(valueCard(*detail, 1)->labelInfo->text(), "Sıcaklık");
    EXPECT_EQ(valueCard(*detail, 1)->labelInfoValue->text(), "");
    EXPECT_FALSE(presentedAlert());
}

}  // namespace
}  // namespace vlm::testing
