/*
 * Turns the set properties of a dealer's update into a JSON body and posts it to an address that
 * carries the command.
 */
#include "Velmorandi/api/update_dealer_request.h"

namespace vlm::api {

Json UpdateDealerRequest::dictionaryRepresentation() const {
    Json parameters = Json::object();
    putIfSet(parameters, "taxNumber", taxNumber);
    putIfSet(parameters, "dealerName", dealerName);
    putIfSet(parameters, "TCNo", TCNo);
    parameters["term"] = "yes";
    parameters["deviceType"] = 2;
    return parameters;
}

void UpdateDealerRequest::updateDealer(Success success, Failure failure) const {
    // Without a command the request still goes out, with kMissingText in the address.
    send(Method::Post, commandAddress(doParam.value_or(kMissingText)), HeaderSet::C,
         dictionaryRepresentation(), std::move(success), std::move(failure));
}

}  // namespace vlm::api
