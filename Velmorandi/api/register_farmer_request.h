#pragma once

#include <optional>
#include <string>

#include "Velmorandi/api/request_sender.h"

namespace vlm::api {

// A farmer's registration ("farmer/register"): POST to "%@/?do=%@" with header set A (no
// header of its own, no token). The reply's `data` is the new user record.
class RegisterFarmerRequest {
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
    Json arrFields = Json::array();                 // fields: the editor's field entries
    std::optional<std::string> registerType;        // never sent
    std::optional<std::string> etkEmailPermission;  // etk-email, "1" or "0"
    std::optional<std::string> etkAdvPermission;    // etk-advertising, "1" or "0"
    std::optional<std::string> etkSmsPermission;    // etk-sms, "1" or "0"

    // Every set text (an empty text too) under its wire key; `fields` only when there is a
    // field, each a copy with `aps` as its products' ids and its crop under `produceId`; then
    // always `term` "yes" and `deviceType` 2. No `bearer`.
    Json dictionaryRepresentation() const;

    void registerFarmer(Success success, Failure failure) const;
};

}  // namespace vlm::api
