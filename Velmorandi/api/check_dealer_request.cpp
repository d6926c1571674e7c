/*
 * Turns the dealer's set fields into one POST whose command goes both into the address and into
 * the body.
 */
#include "Velmorandi/api/check_dealer_request.h"

namespace vlm::api {

Json CheckDealerRequest::dictionaryRepresentation() const {
    Json parameters = Json::object();
    putIfSet(parameters, "do", doParam);
    putIfSet(parameters, "taxNumber", taxNumber);
    putIfSet(parameters, "dealerName", dealerName);
    putIfSet(parameters, "TCNo", TCNo);
    return parameters;
}

void CheckDealerRequest::checkDealer(Success success, Failure failure) const {
    // An unset command ends the address in "?do=(null)", while the body then has no "do" key.
    send(Method::Post, commandAddress(doParam.value_or(kMissingText)), HeaderSet::C,
         dictionaryRepresentation(), std::move(success), std::move(failure));
}

}  // namespace vlm::api
