/*
 * Sends a command by GET with no headers added; an unset command gives "(null)" in the address and
 * no "do" among the parameters.
 */
#include "Velmorandi/api/maintenance_request.h"

namespace vlm::api {

Json MaintenanceRequest::dictionaryRepresentation() const {
    Json parameters = Json::object();
    putIfSet(parameters, "do", doParam);
    return parameters;
}

void MaintenanceRequest::checkMaintenance(Success success, Failure failure) const {
    send(Method::Get, commandAddress(doParam.value_or(kMissingText)), HeaderSet::A,
         dictionaryRepresentation(), std::move(success), std::move(failure));
}

}  // namespace vlm::api
