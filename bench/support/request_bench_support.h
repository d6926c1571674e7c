#pragma once

#include <cstddef>
#include <string>

// Yardsticks of the request benchmark: sequential requests on loopback, through the JSON
// session and bare on one shared Qt network manager.
namespace vlm::bench {

// Sends count GET requests to url one after the other through net::JsonSession, each
// waited for on the main run loop. Returns the number that succeeded.
std::size_t sendThroughJsonSession(const std::string& url, std::size_t count);

// The same on one QNetworkAccessManager with nothing of ours around it.
std::size_t sendBare(const std::string& url, std::size_t count);

}  // namespace vlm::bench
