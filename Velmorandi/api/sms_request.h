#pragma once

#include <optional>
#include <string>

#include "Velmorandi/api/request_sender.h"

namespace vlm::api {

// The SMS sign-in and registration commands: "sms/get", "sms/check" and "farmer/login".
// A GET to the base address with the command in `do`, header set B: no token is sent.
// Its replies carry the code's hash and the bearer token, so nothing of them is logged.
class SmsRequest {
  public:
    std::optional<std::string> phoneNumber;     // phoneNumber
    std::optional<std::string> queryType;       // type
    std::optional<std::string> deviceType;      // deviceType
    std::optional<std::string> deviceID;        // deviceId
    std::optional<std::string> validationCode;  // code
    std::optional<std::string> hashID;          // hash
    std::optional<std::string> doParam;         // do

    // Every property that is set, under its wire key, in declaration order.
    Json dictionaryRepresentation() const;

    // Asking for a code and checking one send alike; the caller picks by meaning.
    void getSmsCode(Success success, Failure failure) const;
    void validateSmsCode(Success success, Failure failure) const;

  private:
    void send(Success success, Failure failure) const;
};

}  // namespace vlm::api
