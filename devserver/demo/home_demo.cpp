/*
 * Makes up weather from formulas and keeps no state between requests. The hourly reply turns the
 * requested date into a small seed that shifts temperature and wind; the weekly reply takes seeds
 * from its own dates in the same way, so the same date text gives the same temperature shift in
 * both. Each hour or day carries a pictocode, and installHomeDemo registers one drawn icon for
 * each of the four codes at a path made from its number.
 */
#include <chrono>
#include <cmath>
#include <ctime>
#include <string>

#include "devserver/demo.h"
#include "devserver/server.h"

// The weather demo: the hourly weather of any place and day, a week of daily forecasts from
// today, the condition icons (drawn here as SVG).
namespace vlm::devserver {
namespace {

// These numbers go out in the replies and also form the icon paths, so both follow a change made
// here.
enum Pictocode { kSunny = 1, kPartlyCloudy = 3, kCloudy = 7, kRainy = 8 };

std::string sun(int cx, int cy, int r) {
    return "<circle cx='" + std::to_string(cx) + "' cy='" + std::to_string(cy) + "' r='" +
           std::to_string(r) + "' fill='#ffc21a'/>";
}

// Draws two circles over a rounded base, offset from x and y: for 10 and 36 the circles are
// centred at (30, 58) and (50, 52). The fill is set on the group, and the shapes inherit it.
std::string cloud(int x, int y, const char* colour) {
    const std::string fill = std::string("fill='") + colour + "'";
    return "<g " + fill + "><circle cx='" + std::to_string(x + 20) + "' cy='" +
           std::to_string(y + 22) + "' r='16'/><circle cx='" + std::to_string(x + 40) + "' cy='" +
           std::to_string(y + 16) + "' r='20'/><rect x='" + std::to_string(x + 4) + "' y='" +
           std::to_string(y + 22) + "' width='58' height='18' rx='9'/></g>";
}

std::string rain() {
    return "<g stroke='#4aa3df' stroke-width='4' stroke-linecap='round'><path d='M28 76 l-4 10'/>"
           "<path d='M44 76 l-4 10'/><path d='M60 76 l-4 10'/></g>";
}

std::string icon(int pictocode) {
    std::string body;
    switch (pictocode) {
        case kSunny:
            body = sun(48, 48, 26);
            break;
        case kPartlyCloudy:
            // Later shapes cover earlier ones in SVG, so the sun comes first to stand behind the
            // cloud.
            body = sun(58, 34, 20) + cloud(10, 36, "#ffffff");
            break;
        case kCloudy:
            body = cloud(14, 24, "#e6eef3");
            break;
        // Serves kRainy as well as any code not listed above.
        default:
            body = cloud(14, 24, "#d7e0e6") + rain();
            break;
    }
    return "<svg xmlns='http://www.w3.org/2000/svg' width='96' height='96' viewBox='0 0 96 96'>" +
           body + "</svg>";
}

// Hours 0 to 6 and 20 to 23 are cloudy, 7 to 10 partly cloudy, 11 to 15 sunny and 16 to 19 rainy.
// The rainy hours must match those given precipitation in hourlyWeather.
int pictocodeAt(int hour) {
    if (hour < 7 || hour > 19)
        return kCloudy;
    if (hour < 11)
        return kPartlyCloudy;
    return hour < 16 ? kSunny : kRainy;
}

// A day's number from its "yyyy-MM-dd" text (0 for none), so each day of the week has
// weather of its own.
int daySeed(const std::string& ymd) {
    int seed = 0;
    for (char c : ymd) {
        // Dashes are skipped and the remainder keeps the value from 0 to 96, so it cannot
        // overflow. "2026-03-01" runs through 2, 14, 3, 27, 92, 65, 67 and ends at 82.
        if (c >= '0' && c <= '9')
            seed = (seed * 7 + (c - '0')) % 97;
    }
    return seed;
}

// A mild day: coolest before dawn, warmest in the afternoon, some rain late; each day a
// little warmer or cooler, the wind turning through the day.
Json hourlyWeather(int seed = 0) {
    Json hours = Json::array();
    // Lies between -3 and 3 degrees; seed 82 leaves a remainder of 5 and so gives 2.
    const double shift = (seed % 7) - 3;
    for (int hour = 0; hour < 24; ++hour) {
        // The sine is lowest at hour 3 and highest at hour 15. With a shift of 2 the temperature
        // runs from 6 degrees at 3 to 22 at 15, rounded to one decimal.
        const double warmth = std::sin((hour - 9) * 3.14159265 / 12.0);
        hours.push_back({{"time", hour},
                         {"temperature", std::round((12.0 + shift + 8.0 * warmth) * 10) / 10},
                         {"precipitation", hour >= 16 && hour <= 19 ? 1.6 : 0.0},
                         {"windspeed", 6.5 + (hour + seed) % 5},
                         {"winddirection", (hour * 15 + seed * 11) % 360},
                         {"pictocode", pictocodeAt(hour)}});
    }
    return hours;
}

const char* const kMonths[] = {"Ocak",   "Şubat",   "Mart",  "Nisan", "Mayıs", "Haziran",
                               "Temmuz", "Ağustos", "Eylül", "Ekim",  "Kasım", "Aralık"};
// Indexed by tm_wday, which counts from Sunday as 0, so Sunday has to stand first.
const char* const kWeekdays[] = {"Pazar",    "Pazartesi", "Salı",     "Çarşamba",
                                 "Perşembe", "Cuma",      "Cumartesi"};

// Seven days from today, in the server's time zone.
Json weeklyWeather() {
    Json days = Json::array();
    const auto now = std::chrono::system_clock::now();
    // One code for each day counted from today, not tied to the date; it needs as many entries as
    // the loop has days.
    const int codes[] = {kSunny, kPartlyCloudy, kRainy, kCloudy, kSunny, kPartlyCloudy, kRainy};
    for (int day = 0; day < 7; ++day) {
        const std::time_t seconds =
            std::chrono::system_clock::to_time_t(now + std::chrono::hours(24 * day));
        std::tm local{};
        // Writes into the caller's own struct, where localtime would use a shared one that
        // requests on other threads could overwrite.
        localtime_r(&seconds, &local);
        char ymd[16];
        std::strftime(ymd, sizeof ymd, "%Y-%m-%d", &local);
        // Gives the date on two lines, such as "1 Mart" above "Pazar" for 1 March 2026.
        const std::string shown = std::to_string(local.tm_mday) + " " + kMonths[local.tm_mon] +
                                  "\n" + kWeekdays[local.tm_wday];
        const int seed = daySeed(ymd);
        // The same shift as in hourlyWeather. At a shift of 2 the highest temperature is 22.4, and
        // the lowest falls by up to two degrees as day % 3 grows.
        const double shift = (seed % 7) - 3;
        days.push_back({{"date", shown},
                        {"dateYmd", ymd},
                        {"maxTemp", 20.4 + shift},
                        {"minTemp", 4.6 + shift - day % 3},
                        {"rainRisk", codes[day] == kRainy    ? 70
                                     : codes[day] == kCloudy ? 35
                                                             : 10},
                        {"precipitation", codes[day] == kRainy ? 6.4 : 0.0},
                        {"pictocode", codes[day]}});
    }
    return days;
}

}  // namespace

void installHomeDemo(Server& server) {
    server.on(
        "weather/weather-json", Handler([](const Request& request) {
            // Without a date the seed is 0, which gives the coolest shift, -3.
            return Reply::envelope(hourlyWeather(daySeed(request.queryValue("date").value_or(""))));
        }));
    server.on("weather/weather-weekly",
              Handler([](const Request&) { return Reply::envelope(weeklyWeather()); }));
    for (int pictocode : {kSunny, kPartlyCloudy, kCloudy, kRainy}) {
        server.onPath("/static/media/images/weather/" + std::to_string(pictocode) + "_day.svg",
                      Reply::bytes(icon(pictocode), "image/svg+xml"));
    }
}

}  // namespace vlm::devserver
