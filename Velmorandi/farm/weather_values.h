#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/json.h"

// The texts and choices of the daily forecast and the hourly weather detail, free of any
// view.
namespace vlm::farm {

inline constexpr const char* kWeatherTitle = "Hava Durumu";
inline constexpr const char* kDetailsModeTitle = "DETAYLAR";  // shown in summary mode
inline constexpr const char* kSummaryModeTitle = "ÖZET";      // shown in details mode
inline constexpr const char* kConditionKey = "weatherCondition";
inline constexpr int kHoursInDay = 24;

// "%d°C" of the integer part (toward zero) of a number; missing or null reads as 0.
std::string degreesText(const json::Json* value);
// "%d%%" of the integer part.
std::string percentText(const json::Json* value);
// "%dmm" of the integer part.
std::string millimetreText(const json::Json* value);

// A compass abbreviation ("N", "NE", ...) in Turkish words; empty outside the table.
std::string localizeWindType(const std::string& abbreviation);
// The wind direction word of an angle in degrees, read as a 32-bit float: eight sectors of
// 45 degrees, north from 337.5 to below 22.5; empty for NaN.
std::string windDirectionWord(float angle);
// The wind direction word of an hourly entry's value: a missing or non-numeric value
// reads as 0 (north), as a number's float value; a numeric text as its number.
std::string windDirectionWordOf(const json::Json* value);

// The condition text of a pictocode, 1 to 35; none outside.
std::optional<std::string> conditionText(long long pictocode);

// The hour strip's text for an hourly entry (none: no entry): the entry's `time` as text,
// followed by ":00" for the selected hour.
std::string hourLabel(const json::Json* entry, bool selected);

// A value card's value: the decimal text of the number (12.5, 3); a text as it is; empty
// for a missing or null value.
std::string valueText(const json::Json* value);

// The five value kinds of the screen, in order: {key: title} each.
json::Json weatherInfoTypes();
// The key of a value kind (its only entry's key); empty for anything else.
std::string kindKey(const json::Json& kind);
// The title of a value kind.
std::string kindTitle(const json::Json& kind);
// Whether favourites holds a kind with key.
bool holdsKind(const json::Json& favourites, const std::string& key);
// A tap in details mode on kind: every kind of favourites with its key goes; without one,
// kind is appended at the end.
json::Json toggledFavourites(const json::Json& favourites, const json::Json& kind);

// The favourites stored under weatherKeys: an array of value kinds; the default when the
// preference is missing or not an array of one-entry objects (api::defaultWeatherKeys).
json::Json storedWeatherKeys();
void storeWeatherKeys(const json::Json& favourites);

// The hour strip at rest: the visible item whose centre is nearest the centre of the shown
// area (distance = |centre x - strip width / 2 - content offset x|); the first one given is
// the starting candidate, a later one wins only when strictly nearer. None without items.
struct StripItem {
    int item;
    double centreX;
};
std::optional<int> nearestStripItem(const std::vector<StripItem>& visible, double stripWidth,
                                    double contentOffsetX);

// The hour of a time in the device's time zone, 0 to 23.
int hourOfDay(std::chrono::system_clock::time_point when);

}  // namespace vlm::farm
