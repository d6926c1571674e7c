/*
 * Checks the addresses that weather requests ask for and how their replies are delivered. A helper
 * fills in a place without a day, and the fixture sends the hourly request and returns the stub's
 * record of it as text. Besides hourly data, the tests cover weekly data, which has no date, and
 * information for one day, which comes from a script outside the /api path.
 */
#include "Velmorandi/farm/weather_api_request.h"

#include "platform/foundation/bundle.h"
#include "tests/api/api_test_fixture.h"

namespace vlm::testing {
namespace {

using farm::WeatherApiRequest;

const std::string kJsonType = " | Content-Type: application/json; charset=UTF-8";

WeatherApiRequest place() {
    // Coordinates are texts, so the trailing zeros of 27.8000 reach the address unchanged. The day
    // stays unset, which makes the hourly request use today.
    WeatherApiRequest request;
    request.latValue = "41.1592";
    request.lonValue = "27.8000";
    return request;
}

class WeatherApiRequestTest : public ApiTest {
  protected:
    // Sends one hourly request and returns what the stub received for it.
    std::string hourly(const WeatherApiRequest& request) {
        // The read below expects a single recorded request, and a test may call this helper more
        // than once.
        stub().clearRequests();
        sendAndWait([&](auto success, auto failure) {
            request.requestData(std::move(success), std::move(failure));
        });
        return onlyRequestAsText();
    }
};

TEST_F(WeatherApiRequestTest, TodayFollowsTheClockAcrossMidnight) {
    storeToken();
    setNow(localTime(2026, 3, 1, 23, 59, 59));
    EXPECT_EQ(hourly(place()),
              "GET /api/?do=weather/weather-json&latitude=41.1592&longitude=27.8000"
              "&date=2026-03-01" +
                  kJsonType);
    // Two seconds after 23:59:59 it is 00:00:01 on 2 March, so the next request must carry the new
    // day and not one remembered from before.
    advance(std::chrono::seconds(2));
    EXPECT_EQ(hourly(place()),
              "GET /api/?do=weather/weather-json&latitude=41.1592&longitude=27.8000"
              "&date=2026-03-02" +
                  kJsonType);
}

TEST_F(WeatherApiRequestTest, SetDayIsAskedWhateverToday) {
    WeatherApiRequest request = place();
    request.dateYMD = "2026-02-14";
    EXPECT_EQ(hourly(request),
              "GET /api/?do=weather/weather-json&latitude=41.1592&longitude=27.8000"
              "&date=2026-02-14" +
                  kJsonType);
}

TEST_F(WeatherApiRequestTest, WeeklyIgnoresDayAndSendsNoToken) {
    storeToken();
    WeatherApiRequest request = place();
    request.dateYMD = "2026-02-14";
    auto outcome = sendAndWait([&](auto success, auto failure) {
        request.requestDetailData(std::move(success), std::move(failure));
    });
    EXPECT_EQ(onlyRequestAsText(),
              "GET /api/?do=weather/weather-weekly&latitude=41.1592&longitude=27.8000" + kJsonType);
}

TEST_F(WeatherApiRequestTest, DayInformationGoesToWeatherScript) {
    WeatherApiRequest request = place();
    request.dateYMD = "2026-02-14";
    sendAndWait([&](auto success, auto failure) {
        request.requestDetailInfoData(std::move(success), std::move(failure));
    });
    EXPECT_EQ(onlyRequestAsText(),
              "GET /scripts/include/custom/weather.php?do=getWeatherInformationForDay&type=json"
              "&latitude=41.1592&longitude=27.8000&date=2026-02-14" +
                  kJsonType);
}

TEST_F(WeatherApiRequestTest, ReplyOfAnyStatusReachesSuccess) {
    // The HTTP status is 200 and the 500 stands in the body alone, so the caller has to judge it
    // in the success callback.
    stub().on("weather/weather-json", devserver::Reply::json(200, {{"status", 500}}));
    auto outcome = sendAndWait([](auto success, auto failure) {
        place().requestData(std::move(success), std::move(failure));
    });
    EXPECT_EQ(outcome->successCalls, 1);
    EXPECT_EQ(outcome->reply.dump(), R"({"status":500})");
}

TEST_F(WeatherApiRequestTest, ValueCannotAddQueryParameters) {
    WeatherApiRequest request = place();
    request.latValue = "41.1&do=other";
    EXPECT_EQ(hourly(request),
              "GET /api/?do=weather/weather-json&latitude=41.1&do=other&longitude=27.8000"
              "&date=2026-03-01" +
                  kJsonType);
    // The text above shows the value decoded, where it looks like two do parameters. Finding one
    // do value proves that the ampersand travelled as part of the latitude.
    EXPECT_EQ(stub().requests().front().queryValues("do").size(), 1u);
}

TEST_F(WeatherApiRequestTest, DictionaryHoldsSetValuesOnly) {
    WeatherApiRequest request;
    request.latValue = "41.1";
    request.dateYMD = "2026-02-14";
    // The longitude was not set and so has no key, not even a null one.
    EXPECT_EQ(request.dictionaryRepresentation().dump(),
              R"({"LAT":"41.1","dateYmd":"2026-02-14"})");
}

TEST_F(WeatherApiRequestTest, IconAddressIsOnHostRootNamedByPictocode) {
    foundation::Bundle::main().setInfoValue(foundation::kApiBaseKey, "https://h.example/api");
    const std::string root = "https://h.example";
    // The number and the text form follow the same address pattern, built on the host root without
    // the /api path.
    EXPECT_EQ(farm::weatherIconAddress(3), root + "/static/media/images/weather/3_day.svg");
    EXPECT_EQ(farm::weatherIconAddress("12"), root + "/static/media/images/weather/12_day.svg");
}

}  // namespace
}  // namespace vlm::testing
