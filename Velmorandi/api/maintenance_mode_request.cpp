/*
 * Sends a GET to "/check" on the host root, outside the "/api" path; "test" goes along whenever it
 * is set, even as 0.
 */
#include "Velmorandi/api/maintenance_mode_request.h"

namespace vlm::api {

Json MaintenanceModeRequest::dictionaryRepresentation() const {
    Json parameters = Json::object();
    putIfSet(parameters, "test", isDevelopment);
    addBearer(parameters);
    return parameters;
}

void MaintenanceModeRequest::checkMaintenance(Success success, Failure failure) const {
    send(Method::Get, hostRootAddress() + "/check", HeaderSet::D, dictionaryRepresentation(),
         std::move(success), std::move(failure));
}

}  // namespace vlm::api
