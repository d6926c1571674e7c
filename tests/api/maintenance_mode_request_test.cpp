/*
 * Verifies that MaintenanceModeRequest asks /check at the root of the host, outside the /api path,
 * and that success receives the reply's JSON as it came.
 */
#include "Velmorandi/api/maintenance_mode_request.h"

#include "tests/api/api_test_fixture.h"

namespace vlm::testing {
namespace {

class MaintenanceModeRequestTest : public ApiTest {};

TEST_F(MaintenanceModeRequestTest, GetsCheckOnHostRootWithHeaderSetD) {
    storeToken();
    stub()->onPath("/check", devserver::Reply::json(200, {{"status", false}, {"message", ""}}));
    auto outcome = sendAndWait([](auto success, auto failure) {
        api::MaintenanceModeRequest request;
        // Zero counts as set and is sent as test=0.
        request.isDevelopment = 0;
        request.checkMaintenance(std::move(success), std::move(failure));
    });
    EXPECT_EQ(outcome->successCalls, 1);
    // The false status in the body does not turn this 200 reply into a failure.
    EXPECT_EQ(outcome->reply.dump(), R"({"status":false,"message":""})");
    EXPECT_EQ(onlyRequestAsText(),
              "GET /check?test=0&bearer=<token> | Content-Type: application/json; charset=UTF-8 "
              "| Authorization: Bearer <token>");
}

}  // namespace
}  // namespace vlm::testing
