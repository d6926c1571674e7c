/*
 * Gathers the set registration fields under their wire keys, adds two fixed values and posts them
 * to the command's address.
 */
#include "Velmorandi/api/register_dealer_request.h"

namespace vlm::api {

Json RegisterDealerRequest::dictionaryRepresentation() const {
    Json parameters = Json::object();
    putIfSet(parameters, "email", email);
    putIfSet(parameters, "countyId", countyID);
    putIfSet(parameters, "fullname", fullName);
    putIfSet(parameters, "firstName", firstName);
    putIfSet(parameters, "lastName", lastName);
    putIfSet(parameters, "hash", hashID);
    putIfSet(parameters, "deviceId", deviceID);
    putIfSet(parameters, "dealerName", dealerName);
    putIfSet(parameters, "TCNo", TCNo);
    putIfSet(parameters, "taxNumber", dealerNumber);
    // A permission of "0" is still sent; one that was not set leaves its key out.
    putIfSet(parameters, "etk-email", etkEmailPermission);
    putIfSet(parameters, "etk-advertising", etkAdvPermission);
    putIfSet(parameters, "etk-sms", etkSmsPermission);
    parameters["term"] = "yes";
    // A number here, while the SMS request sends its own "deviceType" as a text.
    parameters["deviceType"] = 2;
    return parameters;
}

void RegisterDealerRequest::registerDealer(Success success, Failure failure) const {
    // The command is read here alone, so an unset one changes the address and not the body.
    send(Method::Post, commandAddress(doParam.value_or(kMissingText)), HeaderSet::A,
         dictionaryRepresentation(), std::move(success), std::move(failure));
}

}  // namespace vlm::api
