#pragma once

#include <optional>
#include <string>

#include "Velmorandi/api/request_sender.h"

namespace vlm::farm {

// The weather commands. Each call is one fixed address holding the values; header set B,
// no token. The object does not judge the reply.
class WeatherApiRequest {
  public:
    std::optional<std::string> latValue;  // latitude
    std::optional<std::string> lonValue;  // longitude
    std::optional<std::string> dateYMD;   // "yyyy-MM-dd"; unset means today

    // LAT, LON, dateYmd for the set properties; no call sends it.
    api::Json dictionaryRepresentation() const;

    // The hours of one day ("weather/weather-json"): dateYMD, or today at the moment of the
    // call in the device's time zone.
    void requestData(api::Success success, api::Failure failure) const;
    // The coming days ("weather/weather-weekly").
    void requestDetailData(api::Success success, api::Failure failure) const;
    // The day's weather from the maker's weather script.
    void requestDetailInfoData(api::Success success, api::Failure failure) const;

    std::string hourlyAddress() const;
    std::string weeklyAddress() const;
    std::string dayInformationAddress() const;
};

// The condition icon of pictocode (number or text, as the reply gives it) on the API host's
// root: "/static/media/images/weather/%@_day.svg".
std::string weatherIconAddress(const json::Json& pictocode);

}  // namespace vlm::farm
