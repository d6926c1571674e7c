#pragma once

#include <functional>
#include <string>

// What the application does when the server refuses a credential: the JSON session calls
// the observer, on the main loop and before the request's failure callback, for every reply
// of status 401 to a request of its own that carried "Authorization", with the value that
// request carried. One observer for the process; none set: nothing is called.
namespace vlm::net {

void setRefusedCredentialObserver(std::function<void(const std::string& authorization)> observer);

// Tells the observer that a reply refused the credential a request carried: for the senders
// that build their requests without the JSON session.
void reportRefusedCredential(const std::string& authorization);

}  // namespace vlm::net
