/*
 * Lists command cases that build a request object as a local, fill in its fields and start it with
 * two counting callbacks. A send sets the app's counters to zero, the callbacks raise them when an
 * answer is delivered, and the shared check reads the success counter. The callbacks hold the app
 * by reference, so it has to outlive the requests started here.
 */
#include "Velmorandi/api/farmer_product_request.h"
#include "Velmorandi/api/update_farmer_request.h"
#include "Velmorandi/farm/weather_api_request.h"
#include "tests/hostile/command_cases.h"

// Commands no screen sends yet: sent through their request objects.
namespace vlm::testing::hostile {

using devserver::Reply;

namespace {

api::Success countSuccess(HostileAppTest& app) {
    return [&app](const json::Json&) { ++app.successes; };
}
api::Failure countFailure(HostileAppTest& app) {
    return [&app](const std::optional<json::Json>&) { ++app.failures; };
}

// The failure count plays no part in the result: one success since the send's reset is enough.
bool succeeded(HostileAppTest& app) {
    return app.successes > 0;
}

}  // namespace

std::vector<CommandCase> requestObjectCommands() {
    std::vector<CommandCase> cases;
    cases.push_back({"FarmerProducts", "farmer/produces",
                     Reply::envelope({{"produces", json::Json::array()}}), true, nullptr,
                     [](HostileAppTest& app) {
                         // Without this reset a success counted for an earlier send would satisfy
                         // the check before the new reply came.
                         app.successes = app.failures = 0;
                         api::FarmerProductRequest request;
                         request.doParam = "farmer/produces";
                         request.requestData(countSuccess(app), countFailure(app));
                     },
                     succeeded});
    cases.push_back({"UpdateFarmer", "farmer/update-profile", Reply::envelope(nullptr), true,
                     nullptr,
                     [](HostileAppTest& app) {
                         app.successes = app.failures = 0;
                         api::UpdateFarmerRequest request;
                         request.doParam = "farmer/update-profile";
                         request.updateFarmer(countSuccess(app), countFailure(app));
                     },
                     succeeded});
    cases.push_back({"WeatherHours", "weather/weather-json",
                     Reply::envelope({{"hours", json::Json::array()}}), true, nullptr,
                     [](HostileAppTest& app) {
                         app.successes = app.failures = 0;
                         // The request is destroyed when this lambda returns. The callbacks refer
                         // to the app and not to the request, so they do not depend on its
                         // lifetime.
                         farm::WeatherApiRequest request;
                         request.latValue = "41.1592";
                         request.lonValue = "27.8000";
                         request.requestData(countSuccess(app), countFailure(app));
                     },
                     succeeded});
    return cases;
}

}  // namespace vlm::testing::hostile
