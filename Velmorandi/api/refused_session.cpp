/*
 * Registers an observer that compares a refused credential with the stored one and signs out on a
 * match.
 */
#include "Velmorandi/api/refused_session.h"

#include "Velmorandi/api/request_sender.h"
#include "Velmorandi/api/stored_state.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification_center.h"
#include "platform/net/refused_credential.h"

namespace vlm::api {

void endSessionsTheServerRefuses() {
    net::setRefusedCredentialObserver([](const std::string& authorization) {
        // Without a token authorizationValue() is "Bearer (null)", so a refused request sent with
        // that text would match if the token were not tested first.
        if (!storedToken() || authorization != authorizationValue())
            return;
        signOut();
        foundation::log("The server refused the stored credential; signed out");
        // Posted after signOut(), so observers already find no session.
        foundation::NotificationCenter::defaultCenter().post(kSessionEnded);
    });
}

}  // namespace vlm::api
