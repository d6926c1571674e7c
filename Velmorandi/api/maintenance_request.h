#pragma once

#include <optional>
#include <string>

#include "Velmorandi/api/request_sender.h"

namespace vlm::api {

// The "maintenance" command: header set A, no token. The command is in the address and,
// once more, among the parameters, so the query carries `do` twice.
class MaintenanceRequest {
  public:
    std::optional<std::string> doParam;  // do

    Json dictionaryRepresentation() const;

    void checkMaintenance(Success success, Failure failure) const;  // GET "%@/?do=%@"
};

}  // namespace vlm::api
