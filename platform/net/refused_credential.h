#pragma once

#include <functional>
#include <string>

// What the application does when the server refuses a credential: the JSON session calls
// the observer, on the main loop and before the request's failure callback, for every reply
// of status 401 to a request of its own that carried "Authorization", with the value that
// request carried. One observer for the process; none set: nothing is called.
namespace vlm::net {

void setRefusedCredentialObserver(std::function<void(const std::string& authorization)> observer);

}  // namespace vlm::net
