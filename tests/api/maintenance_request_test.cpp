/*
 * Verifies that MaintenanceRequest puts its command into the query twice and, despite a stored
 * token, sends neither an Authorization header nor a bearer parameter.
 */
#include "Velmorandi/api/maintenance_request.h"

#include "tests/api/api_test_fixture.h"

namespace vlm::testing {
namespace {

class MaintenanceRequestTest : public ApiTest {};

TEST_F(MaintenanceRequestTest, CarriesCommandTwiceAndNoTokenWithHeaderSetA) {
    // Stored so that its absence from the text below means something; with no token there would be
    // none to leak.
    storeToken();
    stub().on("maintenance", devserver::Reply::envelope(nullptr));
    auto outcome = sendAndWait([](auto success, auto failure) {
        api::MaintenanceRequest request;
        request.doParam = "maintenance";
        request.checkMaintenance(std::move(success), std::move(failure));
    });
    EXPECT_EQ(outcome->successCalls, 1);
    EXPECT_EQ(onlyRequestAsText(), "GET /api/?do=maintenance&do=maintenance");
}

}  // namespace
}  // namespace vlm::testing
