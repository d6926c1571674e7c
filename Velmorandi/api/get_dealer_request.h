#pragma once

#include <optional>
#include <string>

#include "Velmorandi/api/request_sender.h"

namespace vlm::api {

// A dealer's information ("dealer/information"): GET to the base address with the command
// in `do`, header set D.
class GetDealerRequest {
  public:
    std::optional<std::string> doParam;  // do

    // `do` when set, then `bearer` when a token is stored.
    Json dictionaryRepresentation() const;

    void requestDealer(Success success, Failure failure) const;
};

}  // namespace vlm::api
