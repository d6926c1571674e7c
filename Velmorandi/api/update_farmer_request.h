#pragma once

#include <optional>
#include <string>

#include "Velmorandi/api/request_sender.h"

namespace vlm::api {

// A farmer's changes to his profile ("farmer/update-profile") and consent choices
// ("farmer/etk"): POST to "%@/?do=%@", header set D.
class UpdateFarmerRequest {
  public:
    std::optional<std::string> email;               // email
    std::optional<std::string> countyID;            // countyId
    std::optional<std::string> fullName;            // fullname
    std::optional<std::string> doParam;             // the command; only in the address
    std::optional<std::string> etkEmailPermission;  // etk-email, "1" or "0"
    std::optional<std::string> etkAdvPermission;    // etk-advertising, "1" or "0"
    std::optional<std::string> etkSmsPermission;    // etk-sms, "1" or "0"

    // Every set property (an empty text too) under its wire key, then bearer.
    Json dictionaryRepresentation() const;

    void updateFarmer(Success success, Failure failure) const;
};

}  // namespace vlm::api
