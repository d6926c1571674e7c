/*
 * Sends a GET to the bare base address with the command as a parameter; a stored token goes both
 * into "bearer" and the header.
 */
#include "Velmorandi/api/get_dealer_request.h"

namespace vlm::api {

Json GetDealerRequest::dictionaryRepresentation() const {
    Json parameters = Json::object();
    putIfSet(parameters, "do", doParam);
    addBearer(parameters);
    return parameters;
}

void GetDealerRequest::requestDealer(Success success, Failure failure) const {
    send(Method::Get, baseAddress(), HeaderSet::D, dictionaryRepresentation(), std::move(success),
         std::move(failure));
}

}  // namespace vlm::api
