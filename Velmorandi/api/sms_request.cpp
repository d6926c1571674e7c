#include "Velmorandi/api/sms_request.h"

#include <utility>

namespace vlm::api {

Json SmsRequest::dictionaryRepresentation() const {
    Json parameters = Json::object();
    auto put = [&parameters](const char* key, const std::optional<std::string>& value) {
        if (value)
            parameters[key] = *value;
    };
    put("phoneNumber", phoneNumber);
    put("type", queryType);
    put("deviceType", deviceType);
    put("deviceId", deviceID);
    put("code", validationCode);
    put("hash", hashID);
    put("do", doParam);
    return parameters;
}

void SmsRequest::getSmsCode(Success success, Failure failure) const {
    send(std::move(success), std::move(failure));
}

void SmsRequest::validateSmsCode(Success success, Failure failure) const {
    send(std::move(success), std::move(failure));
}

void SmsRequest::send(Success success, Failure failure) const {
    api::send(Method::Get, baseAddress(), HeaderSet::B, dictionaryRepresentation(),
              std::move(success), std::move(failure));
}

}  // namespace vlm::api
