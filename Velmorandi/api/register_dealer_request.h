#pragma once

#include <optional>
#include <string>

#include "Velmorandi/api/request_sender.h"

namespace vlm::api {

// A dealer's registration ("dealer/register"): POST to "%@/?do=%@" with header set A (no
// header of its own, no token). The account then waits for activation.
class RegisterDealerRequest {
  public:
    std::optional<std::string> email;               // email
    std::optional<std::string> countyID;            // countyId
    std::optional<std::string> fullName;            // fullname
    std::optional<std::string> firstName;           // firstName
    std::optional<std::string> lastName;            // lastName
    std::optional<std::string> hashID;              // hash, from the SMS step
    std::optional<std::string> doParam;             // the command; only in the address
    std::optional<std::string> deviceID;            // deviceId, the push token
    std::optional<std::string> deviceType;          // never sent: the body carries 2
    std::optional<std::string> registerType;        // never sent
    std::optional<std::string> dealerName;          // dealerName, the trade name
    std::optional<std::string> TCNo;                // TCNo, the national identity number
    std::optional<std::string> dealerNumber;        // taxNumber: the tax number
    std::optional<std::string> etkEmailPermission;  // etk-email, "1" or "0"
    std::optional<std::string> etkAdvPermission;    // etk-advertising, "1" or "0"
    std::optional<std::string> etkSmsPermission;    // etk-sms, "1" or "0"

    // Every set text (an empty text too) under its wire key, then always `term` "yes" and
    // `deviceType` 2. No `bearer`.
    Json dictionaryRepresentation() const;

    void registerDealer(Success success, Failure failure) const;
};

}  // namespace vlm::api
