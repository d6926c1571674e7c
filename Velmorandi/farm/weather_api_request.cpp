/*
 * Turns optional coordinates and a date into one of three GET addresses and sends it with header
 * set B and an empty JSON object as the body. Each request method builds its address from the
 * values at the moment of the call, so later changes to the object do not reach a call already
 * made. The two callbacks are moved straight through to the sender, and the reply goes to them
 * without being looked at here.
 */
#include "Velmorandi/farm/weather_api_request.h"

#include "platform/foundation/bundle.h"
#include "platform/foundation/date_formatter.h"
#include "platform/foundation/run_loop.h"
#include "platform/json/dictionary.h"

namespace vlm::farm {
namespace {

// The values stand in the address as they are; only characters that would change the
// address's structure (&, =, #, blanks, ...) are escaped, so a coordinate or a date keeps
// every digit and decimal.
std::string addressValue(const std::optional<std::string>& value) {
    // An unset value becomes empty text, so its parameter still stands in the address with nothing
    // after the equals sign.
    return net::percentEncode(value.value_or(""));
}

std::string today() {
    return foundation::DateFormatter("yyyy-MM-dd")
        .stringFromDate(foundation::RunLoop::main().now());
}

void sendGet(const std::string& address, api::Success success, api::Failure failure) {
    api::send(api::Method::Get, address, api::HeaderSet::B, api::Json::object(), std::move(success),
              std::move(failure));
}

}  // namespace

api::Json WeatherApiRequest::dictionaryRepresentation() const {
    api::Json values = api::Json::object();
    api::putIfSet(values, "LAT", latValue);
    api::putIfSet(values, "LON", lonValue);
    api::putIfSet(values, "dateYmd", dateYMD);
    return values;
}

std::string WeatherApiRequest::hourlyAddress() const {
    // An unset date is replaced by today here, whereas a date that is set but empty is sent as it
    // stands.
    return api::baseAddress() + "/?do=weather/weather-json&latitude=" + addressValue(latValue) +
           "&longitude=" + addressValue(lonValue) +
           "&date=" + addressValue(dateYMD ? dateYMD : today());
}

std::string WeatherApiRequest::weeklyAddress() const {
    return api::baseAddress() + "/?do=weather/weather-weekly&latitude=" + addressValue(latValue) +
           "&longitude=" + addressValue(lonValue);
}

std::string WeatherApiRequest::dayInformationAddress() const {
    // This address starts from a bundle entry, not from the API base, and an unset date goes out
    // empty with no fallback to today.
    return foundation::Bundle::main().infoValue(foundation::kWeatherScriptKey) +
           "?do=getWeatherInformationForDay&type=json&latitude=" + addressValue(latValue) +
           "&longitude=" + addressValue(lonValue) + "&date=" + addressValue(dateYMD);
}

void WeatherApiRequest::requestData(api::Success success, api::Failure failure) const {
    sendGet(hourlyAddress(), std::move(success), std::move(failure));
}

void WeatherApiRequest::requestDetailData(api::Success success, api::Failure failure) const {
    sendGet(weeklyAddress(), std::move(success), std::move(failure));
}

void WeatherApiRequest::requestDetailInfoData(api::Success success, api::Failure failure) const {
    sendGet(dayInformationAddress(), std::move(success), std::move(failure));
}

std::string weatherIconAddress(const json::Json& pictocode) {
    return api::hostRootAddress() + "/static/media/images/weather/" +
           net::percentEncode(json::dict::description(&pictocode)) + "_day.svg";
}

}  // namespace vlm::farm
