#include <cmath>
#include <string>

#include "devserver/demo.h"
#include "devserver/server.h"

// The home screen's demo: today's hourly weather of any place, its condition icons (drawn
// here as SVG) and the consent choices.
namespace vlm::devserver {
namespace {

enum Pictocode { kSunny = 1, kPartlyCloudy = 3, kCloudy = 7, kRainy = 8 };

std::string sun(int cx, int cy, int r) {
    return "<circle cx='" + std::to_string(cx) + "' cy='" + std::to_string(cy) + "' r='" +
           std::to_string(r) + "' fill='#ffc21a'/>";
}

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
            body = sun(58, 34, 20) + cloud(10, 36, "#ffffff");
            break;
        case kCloudy:
            body = cloud(14, 24, "#e6eef3");
            break;
        default:
            body = cloud(14, 24, "#d7e0e6") + rain();
            break;
    }
    return "<svg xmlns='http://www.w3.org/2000/svg' width='96' height='96' viewBox='0 0 96 96'>" +
           body + "</svg>";
}

int pictocodeAt(int hour) {
    if (hour < 7 || hour > 19)
        return kCloudy;
    if (hour < 11)
        return kPartlyCloudy;
    return hour < 16 ? kSunny : kRainy;
}

// A mild day: coolest before dawn, warmest in the afternoon, some rain late.
Json hourlyWeather() {
    Json hours = Json::array();
    for (int hour = 0; hour < 24; ++hour) {
        const double warmth = std::sin((hour - 9) * 3.14159265 / 12.0);
        hours.push_back({{"time", hour},
                         {"temperature", std::round((12.0 + 8.0 * warmth) * 10) / 10},
                         {"precipitation", hour >= 16 && hour <= 19 ? 1.6 : 0.0},
                         {"windspeed", 6.5 + hour % 5},
                         {"pictocode", pictocodeAt(hour)}});
    }
    return hours;
}

}  // namespace

void installHomeDemo(Server& server) {
    server.on("weather/weather-json", Reply::envelope(hourlyWeather()));
    for (int pictocode : {kSunny, kPartlyCloudy, kCloudy, kRainy}) {
        server.onPath("/static/media/images/weather/" + std::to_string(pictocode) + "_day.svg",
                      Reply::bytes(icon(pictocode), "image/svg+xml"));
    }
}

}  // namespace vlm::devserver
