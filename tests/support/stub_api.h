#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "devserver/server.h"

namespace vlm::testing {

// The stand-in API host for a test: a started devserver on loopback, with the bundle's
// site addresses (API base, maker's site, loyalty site, video host, weather script, info
// page) pointed at it for the stub's lifetime and restored afterwards.
class StubApi {
  public:
    StubApi();
    ~StubApi();
    StubApi(const StubApi&) = delete;
    StubApi& operator=(const StubApi&) = delete;

    devserver::Server& server() { return server_; }
    devserver::Server* operator->() { return &server_; }

    // Shorthands for the server's routes.
    void on(const std::string& command, devserver::Reply reply);
    void on(const std::string& command, devserver::Handler handler);

    std::string baseAddress() const { return server_.baseAddress(); }  // ".../api"
    std::string rootAddress() const { return server_.rootAddress(); }

    std::vector<devserver::Request> requests() const { return server_.requests(); }
    std::vector<devserver::Request> requestsFor(const std::string& command) const;
    std::optional<devserver::Request> lastRequestFor(const std::string& command) const;
    void clearRequests() { server_.clearRequests(); }

    // One line per request received, "GET /api?do=popup&bearer=…" (query values decoded,
    // a POST's body after a space), with the values of bearer, token, code and hash masked:
    // safe to print in a test's output.
    std::string requestsAsText() const;
    // The same without masking, for comparing exact values. Never print it.
    std::string requestsAsRawText() const;

    // Every value of key in the request's query, in order.
    static std::vector<std::string> queryValues(const devserver::Request& request,
                                                const std::string& key);

  private:
    devserver::Server server_;
    std::vector<std::pair<std::string, std::string>> savedInfo_;
};

// One request as a line (unmasked), as requestsAsRawText() writes it.
std::string requestLine(const devserver::Request& request);

}  // namespace vlm::testing
