/*
 * Sends a GET whose command is fixed in the address, so the parameters hold just "ignore_read"
 * when set and "bearer" when a token is stored.
 */
#include "Velmorandi/api/get_notification_request.h"

namespace vlm::api {

Json GetNotificationRequest::dictionaryRepresentation() const {
    Json parameters = Json::object();
    putIfSet(parameters, "ignore_read", ignoreRead);
    addBearer(parameters);
    return parameters;
}

void GetNotificationRequest::getNotifications(Success success, Failure failure) const {
    send(Method::Get, baseAddress() + "/?do=notifications", HeaderSet::D,
         dictionaryRepresentation(), std::move(success), std::move(failure));
}

}  // namespace vlm::api
