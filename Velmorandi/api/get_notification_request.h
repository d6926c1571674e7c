#pragma once

#include <optional>
#include <string>

#include "Velmorandi/api/request_sender.h"

namespace vlm::api {

// The notification list and the unread count ("notifications"), header set D.
class GetNotificationRequest {
  public:
    std::optional<std::string> ignoreRead;  // ignore_read

    Json dictionaryRepresentation() const;  // ignore_read, then bearer

    void getNotifications(Success success, Failure failure) const;  // GET "%@/?do=notifications"
};

}  // namespace vlm::api
