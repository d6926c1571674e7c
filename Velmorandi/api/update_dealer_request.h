#pragma once

#include <optional>
#include <string>

#include "Velmorandi/api/request_sender.h"

namespace vlm::api {

// A dealer's changes to his information ("dealer/update-information"): POST to
// "%@/?do=%@", header set C. The body carries no `bearer`.
class UpdateDealerRequest {
  public:
    std::optional<std::string> doParam;     // the command; only in the address
    std::optional<std::string> dealerName;  // dealerName
    std::optional<std::string> TCNo;        // TCNo, the national identity number
    std::optional<std::string> taxNumber;   // taxNumber

    // taxNumber, dealerName and TCNo when set (an empty text too), then always `term` "yes"
    // and `deviceType` 2.
    Json dictionaryRepresentation() const;

    void updateDealer(Success success, Failure failure) const;
};

}  // namespace vlm::api
