// The weather summary of the home screen: the current hour's entry of today's hourly
// weather for the county of the user record, asked again while the server refuses it.
#include <ctime>

#include "Velmorandi/api/stored_state.h"
#include "Velmorandi/farm/view_controller.h"
#include "Velmorandi/farm/weather_api_request.h"
#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/typography.h"
#include "Velmorandi/widgets/view_factory.h"
#include "platform/json/dictionary.h"
#include "platform/media/image_loader.h"
#include "platform/ui/weak_action.h"

namespace vlm::farm {
namespace {

// The lowest label ends at 104 + 20 = 124, which leaves 8 below it. buildWeatherPanel also returns
// this height, so a caller can place what follows under the panel.
constexpr double kPanelHeight = 132;
constexpr double kIconSide = 72;

// Reads the run loop's clock and converts it to the device's time zone. The resulting tm_hour, 0
// to 23, selects the hourly entry, and the same value supplies the date shown.
std::tm localNow() {
    const std::time_t seconds =
        std::chrono::system_clock::to_time_t(foundation::RunLoop::main().now());
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

// The entry whose `time`, read as an integer, is hour; the last of several; none when no
// entry matches (the caller keeps the entry it had).
const json::Json* entryOfHour(const json::Json& entries, int hour) {
    // Points into entries and owns nothing, so the result is usable only while that JSON lives;
    // didReceiveWeather copies the entry for this reason.
    const json::Json* found = nullptr;
    if (!entries.is_array())
        return found;
    // The loop does not stop at a match. Leaving it early would return the first of several
    // entries for an hour and not the last.
    for (const auto& entry : entries) {
        if (json::dict::integerValue(json::dict::find(entry, "time")) == hour)
            found = &entry;
    }
    return found;
}

std::string integerText(const json::Json& entry, const char* key) {
    return std::to_string(json::dict::integerValue(json::dict::find(entry, key)));
}

// Day, month and year without leading zeros: "5.3.2024".
std::string dateText(const std::tm& date) {
    // tm_mon counts from 0 and tm_year from 1900, so mday 5, mon 2 and year 124 give the text
    // above.
    return std::to_string(date.tm_mday) + "." + std::to_string(date.tm_mon + 1) + "." +
           std::to_string(date.tm_year + 1900);
}

// Reads from location.county, the same branch of the user record that supplies the place name in
// didReceiveWeather.
std::string coordinate(const json::Json& record, const char* key) {
    const json::Json* value = json::dict::path(record, {"location", "county", key});
    return json::dict::description(value);
}

std::shared_ptr<ui::Label> weatherLabel(const char* name, ui::Rect frame, double size) {
    return widgets::makeLabel(name, frame, "",
                              {widgets::mediumFont(size), ui::Color::whiteColor()});
}

}  // namespace

// The labels built here start empty and are filled by didReceiveWeather, so the panel has to exist
// before weather is requested. With a width of 375 the text column starts at 100 and is 259 wide,
// leaving 16 at the right edge.
double ViewController::buildWeatherPanel() {
    const double width = view()->bounds().width;
    auto panel = widgets::makePanel("viewWeather", {0, 0, width, kPanelHeight});
    panel->setBackgroundColor(widgets::vlm_ceruleanColor());
    panel->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    imgWeatherCondition = ui::ImageView::make({16, 30, kIconSide, kIconSide});
    imgWeatherCondition->setName("imgWeatherCondition");
    imgWeatherCondition->setContentMode(ui::ImageView::ContentMode::Center);
    lblWeatherLocation = weatherLabel("lblWeatherLocation", {100, 12, width - 116, 24}, 18);
    lblWeatherDate = weatherLabel("lblWeatherDate", {100, 36, width - 116, 20}, 14);
    lblWeatherTemprature = weatherLabel("lblWeatherTemprature", {100, 62, 64, 44}, 34);
    lblWeatherCondition = weatherLabel("lblWeatherCondition", {100, 104, width - 116, 20}, 13);
    // At a width of 375 this is 195: rain takes 195 to 275 and wind 279 to 359, so the pair ends
    // 16 short of the right edge.
    const double right = width - 180;
    lblWeatherRain = weatherLabel("lblWeatherRain", {right, 62, 80, 24}, 20);
    lblWeatherWind = weatherLabel("lblWeatherWind", {right + 84, 62, 80, 24}, 20);
    auto unitStyle = widgets::LabelStyle{widgets::bodyFont(12), ui::Color::whiteColor()};
    widgets::addAll(
        panel,
        {imgWeatherCondition, lblWeatherLocation, lblWeatherDate, lblWeatherTemprature,
         lblWeatherCondition, lblWeatherRain, lblWeatherWind,
         widgets::makeLabel("lblTemperatureUnit", {160, 66, 30, 20}, "°C", unitStyle),
         widgets::makeLabel("lblRainUnit", {right, 88, 80, 18}, "Yağış mm", unitStyle),
         widgets::makeLabel("lblWindUnit", {right + 84, 88, 80, 18}, "Rüzgar km/s", unitStyle)});
    // The panel belongs to this controller's view, so an action that owned the controller would
    // form a cycle and keep both alive.
    panel->addTapAction(ui::weakAction(this, &ViewController::openWeatherDetail));
    view()->addSubview(panel);
    return kPanelHeight;
}

// The week's forecast for the same county.
void ViewController::openWeatherDetail() {
    performSegue(kWeatherDetailSegue);
}

void ViewController::getWeatherInfo() {
    // Without a stored user the record is an empty object, and the lookups below simply find no
    // county in it.
    const json::Json record = api::storedUserInfo().value_or(json::Json::object());
    WeatherApiRequest request;
    request.latValue = coordinate(record, "latitude");
    request.lonValue = coordinate(record, "longitude");
    auto screen = ui::sharedOwner(this);
    // The record is captured by copy, so the name shown later belongs to the county whose
    // coordinates were sent, even if the stored user changes in the meantime.
    request.requestData(
        [screen, record](const json::Json& reply) { screen->didReceiveWeather(reply, record); },
        widgets::silentFailure(widgets::Silent::Background));
}

void ViewController::didReceiveWeather(const json::Json& reply, const json::Json& userRecord) {
    // Set before the status check, so the place name appears even when the server refuses the
    // weather.
    lblWeatherLocation->setText(
        json::dict::string(json::dict::path(userRecord, {"location", "county", "name"}))
            .value_or(""));
    // A refusal leaves the readings and dictionaryWeather as they are and only arranges another
    // request.
    if (api::replyStatus(reply) != 200) {
        scheduleWeatherRetry();
        return;
    }
    const std::tm now = localNow();
    const json::Json* entries = json::dict::find(reply, "data");
    // At 14:35 tm_hour is 14, so the entry with time 14 is copied. If none matches, the earlier
    // entry stays and fills the labels below again.
    if (const json::Json* entry = entries ? entryOfHour(*entries, now.tm_hour) : nullptr)
        dictionaryWeather = *entry;
    lblWeatherRain->setText(integerText(dictionaryWeather, "precipitation"));
    lblWeatherTemprature->setText(integerText(dictionaryWeather, "temperature"));
    lblWeatherWind->setText(integerText(dictionaryWeather, "windspeed"));
    lblWeatherDate->setText(dateText(now));
    const json::Json* pictocode = json::dict::find(dictionaryWeather, "pictocode");
    // An entry without a pictocode still updates the texts; the picture is left unchanged.
    if (!pictocode)
        return;
    auto& loader = media::ImageLoader::shared();
    loader.registerSVGDecoder();
    // The icon is asked for at 72 - 8 = 64 a side. As the image view centres its content without
    // scaling, a margin of 4 remains around it.
    const double side = imgWeatherCondition->frame().width - 8;
    loader.loadImage(weatherIconAddress(*pictocode), imgWeatherCondition, {}, {side, side});
}

// One retry at a time, and only while the screen is on screen: each visit of a county the
// server keeps refusing asks once every few seconds, never in a growing number of loops.
void ViewController::scheduleWeatherRetry() {
    if (!isVisible() || hasPendingWeatherRetry())
        return;
    // The controller holds the timer and the timer holds this closure, so a shared pointer here
    // would close a cycle. If the screen is gone when the timer fires, nothing is requested.
    std::weak_ptr<ViewController> weakSelf = ui::weakOwner(this);
    weatherRetry_ = foundation::Timer::scheduledTimer(kWeatherRetryDelay, false,
                                                      [weakSelf](foundation::Timer&) {
                                                          if (auto screen = weakSelf.lock()) {
                                                              // Cleared before the new request, so that another
                                                              // refusal finds no pending timer and can schedule
                                                              // the next attempt.
                                                              screen->weatherRetry_.reset();
                                                              screen->getWeatherInfo();
                                                          }
                                                      });
}

// Invalidates the timer before dropping the pointer, because releasing it alone need not stop a
// timer the run loop still holds. With no timer set, the call has no effect.
void ViewController::cancelWeatherRetry() {
    if (weatherRetry_)
        weatherRetry_->invalidate();
    weatherRetry_.reset();
}

bool ViewController::hasPendingWeatherRetry() const {
    // A held timer counts only while it is valid, so one that has been invalidated does not block
    // a new retry.
    return weatherRetry_ && weatherRetry_->isValid();
}

}  // namespace vlm::farm
