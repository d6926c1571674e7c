#pragma once

#include <optional>

#include "Velmorandi/api/request_sender.h"

namespace vlm::api {

// The maintenance status on the host root ("/check"), header set D. Its reply is not the
// API envelope: `status` is a boolean and `message` a text.
class MaintenanceModeRequest {
  public:
    std::optional<long long> isDevelopment;  // test

    Json dictionaryRepresentation() const;  // test, then bearer

    void checkMaintenance(Success success, Failure failure) const;  // GET host root "/check"
};

}  // namespace vlm::api
