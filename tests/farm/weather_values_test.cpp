/*
 * Checks the functions that turn weather reply values into display texts, edit the list of
 * favourites and pick the strip item nearest the centre. These take their input as arguments and
 * are tested with tables or single calls, without a screen. The last test is the exception: it
 * writes the favourites preference in various shapes and reads it back through storedWeatherKeys.
 */
#include "Velmorandi/farm/weather_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Velmorandi/api/stored_state.h"
#include "platform/foundation/user_defaults.h"
#include "tests/support/platform_test.h"

namespace vlm::farm {
namespace {

struct NumberCase {
    json::Json value;  // null stands for a missing value
    // True passes a null pointer, as for an absent key. False passes the address of value, even
    // when that holds a JSON null, so the two forms of "nothing" are tested apart.
    bool missing;
    std::string degrees;
    std::string percent;
    std::string millimetres;
};

TEST(WeatherValuesTest, NumberFormsTruncateTowardZero) {
    // Two rows are easy to break: -0.4 must give 0 without a minus sign, and the string "7.9" is
    // read as a number first and then cut to 7.
    const std::vector<NumberCase> cases = {
        {12.7, false, "12°C", "12%", "12mm"}, {-3.6, false, "-3°C", "-3%", "-3mm"},
        {0, false, "0°C", "0%", "0mm"},       {100, false, "100°C", "100%", "100mm"},
        {40, false, "40°C", "40%", "40mm"},   {-0.4, false, "0°C", "0%", "0mm"},
        {nullptr, false, "0°C", "0%", "0mm"}, {nullptr, true, "0°C", "0%", "0mm"},
        {"7.9", false, "7°C", "7%", "7mm"}};
    for (const auto& tested : cases) {
        const json::Json* value = tested.missing ? nullptr : &tested.value;
        EXPECT_EQ(degreesText(value), tested.degrees) << tested.value.dump();
        EXPECT_EQ(percentText(value), tested.percent) << tested.value.dump();
        EXPECT_EQ(millimetreText(value), tested.millimetres) << tested.value.dump();
    }
}

TEST(WeatherValuesTest, WindWordsAtTheSectorBoundaries) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each sector is 45 degrees wide and owns its lower bound: 22.5 is already north-east while
    // 22.4 is north. North wraps round, from 337.5 up to 22.5. The .5 bounds are exact in a float,
    // so the comparison at a bound is reliable. NaN belongs to no sector and gives an empty text.
    const std::vector<std::pair<float, std::string>> cases = {
        {0.0f, "Kuzey"},       {22.4f, "Kuzey"},
        {22.5f, "Kuzeydoğu"},  {67.5f, "Doğu"},
        {112.5f, "Güneydoğu"}, {157.5f, "Güney"},
        {202.5f, "Güneybatı"}, {247.5f, "Batı"},
        {292.4f, "Batı"},      {292.5f, "Kuzeybatı"},
        {337.4f, "Kuzeybatı"}, {337.5f, "Kuzey"},
        {359.9f, "Kuzey"},     {nan, ""}};
    for (const auto& [angle, word] : cases)
        EXPECT_EQ(windDirectionWord(angle), word) << angle;
    // A missing or null value reads as 0: north.
    EXPECT_EQ(windDirectionWordOf(nullptr), "Kuzey");
    // A default-constructed Json is null, which is a different input from the null pointer above.
    const json::Json null;
    EXPECT_EQ(windDirectionWordOf(&null), "Kuzey");
    const json::Json text = "292.5";
    EXPECT_EQ(windDirectionWordOf(&text), "Kuzeybatı");
    const json::Json number = 90;
    EXPECT_EQ(windDirectionWordOf(&number), "Doğu");
}

TEST(WeatherValuesTest, CompassAbbreviationsInTurkish) {
    // These words are spelled differently from those of windDirectionWord, for example "Kuzey
    // doğu" against "Kuzeydoğu", so the two functions cannot stand in for each other. An
    // abbreviation such as NNE gives an empty text.
    EXPECT_EQ(localizeWindType("N"), "Kuzey");
    EXPECT_EQ(localizeWindType("NE"), "Kuzey doğu");
    EXPECT_EQ(localizeWindType("SE"), "Güney Doğu");
    EXPECT_EQ(localizeWindType("SW"), "Güney Batı");
    EXPECT_EQ(localizeWindType("NW"), "Kuzey Batı");
    EXPECT_EQ(localizeWindType("NNE"), "");
}

TEST(WeatherValuesTest, PictocodesOneToThirtyFiveHaveTexts) {
    // Codes outside 1 to 35 give nullopt, not an empty text, so a caller can tell "no text" apart
    // and leave its label alone.
    EXPECT_EQ(conditionText(0), std::nullopt);
    EXPECT_EQ(conditionText(1), "Açık");
    EXPECT_EQ(conditionText(6), "Az Bulutlu");
    EXPECT_EQ(conditionText(13), "Açık Hafif Sisli");
    EXPECT_EQ(conditionText(20), "Parçalı Çok Bulutlu");
    EXPECT_EQ(conditionText(30), "Kuvvetli Gök Gürültülü Sağanak Yağmur");
    EXPECT_EQ(conditionText(35), "Karla Karışık Yağmurlu");
    EXPECT_EQ(conditionText(36), std::nullopt);
    EXPECT_EQ(conditionText(-1), std::nullopt);
}

TEST(WeatherValuesTest, HourLabelsShowMinutesOnlyForTheSelectedHour) {
    const json::Json thirteen = {{"time", 13}};
    const json::Json midnight = {{"time", 0}};
    const json::Json text = {{"time", "9"}};
    EXPECT_EQ(hourLabel(&thirteen, true), "13:00");
    EXPECT_EQ(hourLabel(&thirteen, false), "13");
    // The hour is not padded to two digits. Without an entry the label is empty even when
    // selected, so no lone ":00" appears.
    EXPECT_EQ(hourLabel(&midnight, true), "0:00");
    EXPECT_EQ(hourLabel(&midnight, false), "0");
    EXPECT_EQ(hourLabel(&text, false), "9");
    EXPECT_EQ(hourLabel(nullptr, true), "");
    EXPECT_EQ(hourLabel(nullptr, false), "");
}

TEST(WeatherValuesTest, ValuesAsDecimalTexts) {
    const json::Json half = 12.5;
    const json::Json whole = 3;
    const json::Json null;
    EXPECT_EQ(valueText(&half), "12.5");
    EXPECT_EQ(valueText(&whole), "3");
    // Null gives an empty text here, whereas the degree, percent and millimetre forms turn it into
    // 0.
    EXPECT_EQ(valueText(&null), "");
    EXPECT_EQ(valueText(nullptr), "");
}

TEST(WeatherValuesTest, FavouritesToggleByKeyAndAppendWithTheScreensTitle) {
    const json::Json defaults = api::defaultWeatherKeys();
    const json::Json types = weatherInfoTypes();
    ASSERT_EQ(types.size(), 5u);
    EXPECT_EQ(kindTitle(types[3]), "Rüzgar Hızı");
    EXPECT_EQ(kindTitle(defaults[3]), "Rüzgar hızı");
    // The match is by key: types[3] and defaults[3] have different titles, yet toggling one
    // removes the other.
    const json::Json removed = toggledFavourites(defaults, types[3]);
    EXPECT_EQ(removed.size(), 4u);
    EXPECT_FALSE(holdsKind(removed, "windspeed"));
    const json::Json added = toggledFavourites(removed, types[3]);
    ASSERT_EQ(added.size(), 5u);
    EXPECT_EQ(kindKey(added.back()), "windspeed");
    EXPECT_EQ(kindTitle(added.back()), "Rüzgar Hızı");
    // Every kind of the key goes.
    const json::Json twice = json::Json::array({types[1], types[1], types[2]});
    // With the key held twice, one toggle removes both entries, leaving types[2] alone.
    EXPECT_EQ(toggledFavourites(twice, types[1]), json::Json::array({types[2]}));
}

TEST(WeatherValuesTest, NearestStripItemKeepsTheFirstOnATie) {
    // A strip 300 wide at offset 100: its centre is at x 250.
    EXPECT_EQ(nearestStripItem({{3, 200}, {4, 240}, {5, 280}}, 300, 100), 4);
    // The centre is 300 / 2 + 100 = 250, and 240 and 260 are both 10 away from it.
    EXPECT_EQ(nearestStripItem({{3, 240}, {4, 260}}, 300, 100), 3);
    // The same two items in the other order give the other answer: a tie goes to the first in the
    // list, not to the lower index.
    EXPECT_EQ(nearestStripItem({{4, 260}, {3, 240}}, 300, 100), 4);
    EXPECT_EQ(nearestStripItem({}, 300, 100), std::nullopt);
}

class StoredWeatherKeysTest : public testing::PlatformTest {};

TEST_F(StoredWeatherKeysTest, MissingOrMalformedPreferenceReadsAsTheDefault) {
    auto& defaults = foundation::UserDefaults::standard();
    EXPECT_EQ(storedWeatherKeys(), api::defaultWeatherKeys());
    defaults.setObject(api::kWeatherKeysKey, "broken");
    EXPECT_EQ(storedWeatherKeys(), api::defaultWeatherKeys());
    // Being an array is not enough. An entry with just the keys a and b also makes the read fall
    // back to the defaults.
    defaults.setObject(api::kWeatherKeysKey, json::Json::array({{{"a", "1"}, {"b", "2"}}}));
    EXPECT_EQ(storedWeatherKeys(), api::defaultWeatherKeys());
    // An empty array is well formed, so it is kept and does not count as missing.
    storeWeatherKeys(json::Json::array());
    EXPECT_EQ(storedWeatherKeys(), json::Json::array());
}

}  // namespace
}  // namespace vlm::farm
