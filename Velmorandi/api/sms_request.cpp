/*
 * Sends the SMS commands along one private path. Asking for a code and checking one build the same
 * GET to the base address, so the caller's "do" and the other set fields alone decide what the
 * server is asked.
 */
#include "Velmorandi/api/sms_request.h"

#include <utility>

namespace vlm::api {

Json SmsRequest::dictionaryRepresentation() const {
    Json parameters = Json::object();
    putIfSet(parameters, "phoneNumber", phoneNumber);
    putIfSet(parameters, "type", queryType);
    putIfSet(parameters, "deviceType", deviceType);
    putIfSet(parameters, "deviceId", deviceID);
    putIfSet(parameters, "code", validationCode);
    putIfSet(parameters, "hash", hashID);
    putIfSet(parameters, "do", doParam);
    return parameters;
}

void SmsRequest::getSmsCode(Success success, Failure failure) const {
    send(std::move(success), std::move(failure));
}

void SmsRequest::validateSmsCode(Success success, Failure failure) const {
    send(std::move(success), std::move(failure));
}

void SmsRequest::send(Success success, Failure failure) const {
    // The namespace must be written out: inside the class the member send hides the free function
    // of that name.
    api::send(Method::Get, baseAddress(), HeaderSet::B, dictionaryRepresentation(),
              std::move(success), std::move(failure));
}

}  // namespace vlm::api
