/*
 * Turns weather values into the Turkish texts of the cards, manages the list of favourite value
 * kinds and picks the hour nearest the strip's centre. Most of it depends on its arguments alone;
 * the exceptions are the two functions that read and write the preference and the hour lookup,
 * which uses the device's time zone. A kind is an object of one entry, key to title, and
 * favourites are matched through kindKey, so a differing title does not make a different kind.
 * toggledFavourites returns a new list and saves nothing; a change lasts only once
 * storeWeatherKeys is given the result.
 */
#include "Velmorandi/farm/weather_values.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "Velmorandi/api/stored_state.h"
#include "platform/foundation/user_defaults.h"
#include "platform/json/dictionary.h"

namespace vlm::farm {
namespace {

namespace dict = json::dict;

// The format must hold exactly one %d, because the value is narrowed to int to match it. snprintf
// cuts the text to fit the buffer. With "%d%%" a value of 45 gives "45%", as the doubled sign
// prints one.
std::string formatted(const char* format, long long value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, static_cast<int>(value));
    return buffer;
}

json::Json kind(const char* key, const char* title) {
    json::Json entry = json::Json::object();
    entry[key] = title;
    return entry;
}

}  // namespace

std::string degreesText(const json::Json* value) {
    return formatted("%d°C", dict::integerValue(value));
}

std::string percentText(const json::Json* value) {
    return formatted("%d%%", dict::integerValue(value));
}

std::string millimetreText(const json::Json* value) {
    return formatted("%dmm", dict::integerValue(value));
}

// The match is exact and case-sensitive: "NE" gives "Kuzey doğu", while "ne" or "NNE" gives an
// empty text.
std::string localizeWindType(const std::string& abbreviation) {
    static const std::pair<const char*, const char*> words[] = {
        {"N", "Kuzey"}, {"NE", "Kuzey doğu"}, {"E", "Doğu"}, {"SE", "Güney Doğu"},
        {"S", "Güney"}, {"SW", "Güney Batı"}, {"W", "Batı"}, {"NW", "Kuzey Batı"}};
    for (const auto& [key, word] : words) {
        if (abbreviation == key)
            return word;
    }
    return "";
}

std::string windDirectionWord(float angle) {
    // Each comparison with NaN is false, so without this test NaN would fall through to the last
    // return and read as north-west.
    if (std::isnan(angle))
        return "";
    // North is tested first because its sector wraps around 0. After it the limits rise, so each
    // test needs only its upper bound: 22.5 is already "Kuzeydoğu", 135 is "Güneydoğu" and 300
    // reaches the last return. The angle is not reduced first, so callers pass 0 to 360.
    if (angle >= 337.5f || angle < 22.5f)
        return "Kuzey";
    if (angle < 67.5f)
        return "Kuzeydoğu";
    if (angle < 112.5f)
        return "Doğu";
    if (angle < 157.5f)
        return "Güneydoğu";
    if (angle < 202.5f)
        return "Güney";
    if (angle < 247.5f)
        return "Güneybatı";
    if (angle < 292.5f)
        return "Batı";
    return "Kuzeybatı";
}

std::string windDirectionWordOf(const json::Json* value) {
    float angle = 0;
    if (value && value->is_number()) {
        angle = value->get<float>();
    } else if (value && value->is_string()) {
        // strtof reads the leading number and gives 0 when there is none, so "135" becomes
        // "Güneydoğu" and a text without a number becomes "Kuzey".
        angle = std::strtof(value->get<std::string>().c_str(), nullptr);
    }
    return windDirectionWord(angle);
}

std::optional<std::string> conditionText(long long pictocode) {
    // The position is the pictocode less one, so repeated texts must stay: removing one would
    // shift the meaning of all later codes. Code 22 reads texts[21], "Kapalı".
    static const char* texts[] = {"Açık",
                                  "Az Bulutlu",
                                  "Az Bulutlu",
                                  "Az Bulutlu",
                                  "Az Bulutlu",
                                  "Az Bulutlu",
                                  "Parçalı Bulutlu",
                                  "Parçalı Bulutlu",
                                  "Parçalı Çok Bulutlu",
                                  "Parçalı Çok Bulutlu",
                                  "Parçalı Çok Bulutlu",
                                  "Parçalı Çok Bulutlu",
                                  "Açık Hafif Sisli",
                                  "Açık ve Sisli",
                                  "Açık ve Sisli",
                                  "Sisli",
                                  "Sisli",
                                  "Sisli",
                                  "Parçalı Çok Bulutlu",
                                  "Parçalı Çok Bulutlu",
                                  "Çok Bulutlu",
                                  "Kapalı",
                                  "Yağmurlu",
                                  "Karlı",
                                  "Sağanak Yağışlı",
                                  "Etkin Kar Yağışı",
                                  "Gök Gürültülü Sağanak Yağış",
                                  "Gök Gürültülü Hafif Yağmurlu",
                                  "Kuvvetli Kar Sağanağı",
                                  "Kuvvetli Gök Gürültülü Sağanak Yağmur",
                                  "Parçalı Bulutlu Yağmurlu",
                                  "Parçalı Bulutlu Karlı",
                                  "Hafif Yağmurlu",
                                  "Hafif Karlı",
                                  "Karla Karışık Yağmurlu"};
    // Ties the table's length to the 35 in the range test below; a dropped or added row stops the
    // build instead of shifting codes or reading past the end.
    static_assert(sizeof texts / sizeof texts[0] == 35);
    if (pictocode < 1 || pictocode > 35)
        return std::nullopt;
    return texts[pictocode - 1];
}

std::string hourLabel(const json::Json* entry, bool selected) {
    if (!entry)
        return "";
    const json::Json* time = dict::find(*entry, "time");
    // The hour is shown as the entry writes it, without padding: a time of 9 gives "9", or "9:00"
    // when selected.
    const std::string text = time && !time->is_null() ? dict::description(time) : "";
    return selected ? text + ":00" : text;
}

std::string valueText(const json::Json* value) {
    if (!value || value->is_null())
        return "";
    return dict::description(value);
}

json::Json weatherInfoTypes() {
    return json::Json::array({kind(kConditionKey, ""), kind("temperature", "Sıcaklık"),
                              kind("precipitation", "Yağış"), kind("windspeed", "Rüzgar Hızı"),
                              kind("winddirection", "Rüzgar Yönü")});
}

std::string kindKey(const json::Json& kind) {
    // The empty test must come before begin(), which has no entry to read in an empty object. Of
    // several entries only the first is used.
    if (!kind.is_object() || kind.empty())
        return "";
    return kind.begin().key();
}

std::string kindTitle(const json::Json& kind) {
    if (!kind.is_object() || kind.empty())
        return "";
    return dict::string(&kind.begin().value()).value_or("");
}

// Entries that are not kinds have an empty key, so they are passed over for any non-empty key.
bool holdsKind(const json::Json& favourites, const std::string& key) {
    if (!favourites.is_array())
        return false;
    for (const auto& entry : favourites) {
        if (kindKey(entry) == key)
            return true;
    }
    return false;
}

// Works as a switch: temperature on [temperature, precipitation] leaves [precipitation], and a
// second tap gives [precipitation, temperature], so a kind added again moves to the end. The
// others keep their order. A value that is not an array counts as an empty list.
json::Json toggledFavourites(const json::Json& favourites, const json::Json& kind) {
    const std::string key = kindKey(kind);
    json::Json result = json::Json::array();
    bool removed = false;
    if (favourites.is_array()) {
        for (const auto& entry : favourites) {
            if (kindKey(entry) == key) {
                removed = true;
                continue;
            }
            result.push_back(entry);
        }
    }
    if (!removed)
        result.push_back(kind);
    return result;
}

json::Json storedWeatherKeys() {
    const auto stored = foundation::UserDefaults::standard().objectForKey(api::kWeatherKeysKey);
    if (!stored || !stored->is_array())
        return api::defaultWeatherKeys();
    // One malformed entry discards the whole stored list in favour of the default. An empty array
    // passes the loop and is returned as it is, so a user who removed every favourite does not get
    // the defaults back.
    for (const auto& entry : *stored) {
        if (!entry.is_object() || entry.size() != 1)
            return api::defaultWeatherKeys();
    }
    return *stored;
}

// Replaces the whole stored value, so pass the complete list, not just the changed kind.
void storeWeatherKeys(const json::Json& favourites) {
    auto& defaults = foundation::UserDefaults::standard();
    defaults.setObject(api::kWeatherKeysKey, favourites);
    defaults.synchronize();
}

std::optional<int> nearestStripItem(const std::vector<StripItem>& visible, double stripWidth,
                                    double contentOffsetX) {
    std::optional<int> nearest;
    double best = 0;
    for (const auto& candidate : visible) {
        // centreX and the offset are both measured in the strip's content. With a width of 300 and
        // an offset of 100 the shown centre is at 250, so an item at 225 (distance 25) beats one
        // at 280 (distance 30).
        const double distance = std::fabs(candidate.centreX - stripWidth / 2 - contentOffsetX);
        // The first candidate is taken through the empty optional, so the starting 0 in best is
        // never compared. The strict comparison keeps the earlier item on a tie.
        if (!nearest || distance < best) {
            nearest = candidate.item;
            best = distance;
        }
    }
    return nearest;
}

int hourOfDay(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    // localtime_r fills the local struct, whereas localtime would return a static one that other
    // calls can overwrite.
    localtime_r(&seconds, &local);
    return local.tm_hour;
}

}  // namespace vlm::farm
