/*
 * Collects the set profile and consent fields with the bearer token into one JSON body and posts
 * it under the command in the address.
 */
#include "Velmorandi/api/update_farmer_request.h"

namespace vlm::api {

Json UpdateFarmerRequest::dictionaryRepresentation() const {
    Json parameters = Json::object();
    putIfSet(parameters, "email", email);
    putIfSet(parameters, "countyId", countyID);
    putIfSet(parameters, "fullname", fullName);
    // Each consent stands alone: an unset one is left out, which differs from sending "0".
    putIfSet(parameters, "etk-email", etkEmailPermission);
    putIfSet(parameters, "etk-advertising", etkAdvPermission);
    putIfSet(parameters, "etk-sms", etkSmsPermission);
    addBearer(parameters);
    return parameters;
}

void UpdateFarmerRequest::updateFarmer(Success success, Failure failure) const {
    send(Method::Post, commandAddress(doParam.value_or(kMissingText)), HeaderSet::D,
         dictionaryRepresentation(), std::move(success), std::move(failure));
}

}  // namespace vlm::api
