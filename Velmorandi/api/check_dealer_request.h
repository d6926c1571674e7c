#pragma once

#include <optional>
#include <string>

#include "Velmorandi/api/request_sender.h"

namespace vlm::api {

// The server's check of a dealer's data before registration
// ("dealer/check-information-field"): POST to "%@/?do=%@" with the command also as `do` in
// the body, header set C. The body carries no `bearer`.
class CheckDealerRequest {
  public:
    std::optional<std::string> doParam;     // do, and the command of the address
    std::optional<std::string> dealerName;  // dealerName, the trade name
    std::optional<std::string> TCNo;        // TCNo, the national identity number
    std::optional<std::string> taxNumber;   // taxNumber

    // do, taxNumber, dealerName and TCNo when set (an empty text too).
    Json dictionaryRepresentation() const;

    void checkDealer(Success success, Failure failure) const;
};

}  // namespace vlm::api
