#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "Velmorandi/api/request_sender.h"
#include "devserver/server.h"
#include "tests/support/platform_test.h"
#include "tests/support/stub_api.h"

namespace vlm::testing {

// What reached a request object's callbacks.
struct Outcome {
    int successCalls = 0;
    int failureCalls = 0;
    api::Json reply;                     // what success received
    std::optional<api::Json> errorBody;  // what failure received
    bool done() const { return successCalls + failureCalls > 0; }
};

// A recognisable fake bearer token. Tests compare texts holding it only after redacted(),
// so it never reaches a test's output.
inline constexpr const char* kFakeToken = "tok-FAKE-5e1d7a93c2";

// Base of the request-object tests: a stub API on loopback, the fake token.
class ApiTest : public PlatformTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Started on first use, so cases that send nothing run no server.
    StubApi& stub();
    void storeToken(const std::string& token = kFakeToken);

    // Calls send with callbacks that record into the outcome, then runs the loop until one
    // of them has run.
    std::shared_ptr<Outcome> sendAndWait(
        const std::function<void(api::Success, api::Failure)>& send);

    // The one request the stub received, as text: method, path and query, the headers
    // "Content-Type" and "Authorization", then the body. The fake token reads "<token>",
    // so the text is safe to compare and print.
    std::string onlyRequestAsText();
    static std::string requestAsText(const devserver::Request& request);
    // text with every occurrence of the fake token replaced by "<token>".
    static std::string redacted(std::string text);

  private:
    std::unique_ptr<StubApi> stub_;
};

// A named case of a request-object table: what to set and send, and the request expected.
struct RequestCase {
    std::string name;
    bool tokenStored = true;
    std::function<void(api::Success, api::Failure)> send;
    std::string expected;
};

inline void PrintTo(const RequestCase& tested, std::ostream* out) {
    *out << tested.name;
}

// A named case of a reply table: what the server answers, and which callback it reaches.
struct ReplyCase {
    std::string name;
    devserver::Reply reply;
    bool reachesSuccess;
    bool passesBody;  // the callback receives the reply's body parsed, else nothing
};

inline void PrintTo(const ReplyCase& tested, std::ostream* out) {
    *out << tested.name;
}

// The reply reached the callback of its kind once, and that callback received what the case
// says.
void expectReachedItsCallback(const Outcome& outcome, const ReplyCase& tested);

// Names the cases of a table by their `name` member.
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& tested) {
    return tested.param.name;
}

}  // namespace vlm::testing
