/*
 * Covers the GET that GetDealerRequest sends, its parameters when no command is set, and the
 * request that follows a redirect. Requests are compared as whole texts, with the token shown as
 * <token>. The address is the bare base, /api?do=..., with no slash before the query.
 */
#include "Velmorandi/api/get_dealer_request.h"

#include "tests/api/api_test_fixture.h"

namespace vlm::testing {
namespace {

using api::GetDealerRequest;
using devserver::Reply;

const std::string kJsonType = " | Content-Type: application/json; charset=UTF-8";

std::function<void(api::Success, api::Failure)> requestDealer(std::optional<std::string> command) {
    return [command](api::Success success, api::Failure failure) {
        GetDealerRequest request;
        request.doParam = command;
        request.requestDealer(std::move(success), std::move(failure));
    };
}

class GetDealerRequestTest : public ApiTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(GetDealerRequestTest, GetsTheBaseAddressWithCommandAndTokenInTheQuery) {
    if (GetParam().tokenStored)
        storeToken();
    // Installed before sending, as the stub answers while sendAndWait runs its loop. The content
    // of the reply is not looked at in this test.
    stub().on("dealer/information", Reply::envelope({{"dealerName", "Kaya Tarım"}}));
    sendAndWait(GetParam().send);
    EXPECT_EQ(onlyRequestAsText(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GetDealerRequestTest,
    ::testing::Values(RequestCase{"WithToken", true, requestDealer("dealer/information"),
                                  "GET /api?do=dealer/information&bearer=<token>" + kJsonType +
                                      " | Authorization: Bearer <token>"},
                      RequestCase{"NoTokenStored", false, requestDealer("dealer/information"),
                                  "GET /api?do=dealer/information" + kJsonType +
                                      " | Authorization: Bearer (null)"}),
    caseName<RequestCase>);

// Nothing is sent: the parameters are read straight from the object. An unset doParam gives no do
// key, not an empty or null one. GetParam() must not be called here, as a TEST_F runs without a
// case although this fixture can carry one.
TEST_F(GetDealerRequestTest, UnsetCommandLeavesOnlyTheToken) {
    storeToken();
    EXPECT_EQ(redacted(GetDealerRequest{}.dictionaryRepresentation().dump()),
              R"({"bearer":"<token>"})");
}

// Header set D: the follow-up of a redirect carries only "Authorization".
TEST_F(GetDealerRequestTest, RedirectIsFollowedWithOnlyTheAuthorization) {
    storeToken();
    stub().on("dealer/information", Reply::redirect("/moved", 302));
    stub()->onPath("/moved", Reply::envelope({{"dealerName", "Kaya Tarım"}}));

    auto outcome = sendAndWait(requestDealer("dealer/information"));

    // One success for two requests: the redirect reply itself reaches no callback, and the
    // envelope from /moved does.
    EXPECT_EQ(outcome->successCalls, 1);
    EXPECT_EQ(outcome->reply["data"]["dealerName"], "Kaya Tarım");
    const auto requests = stub().requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requestAsText(requests[1]), "GET /moved | Authorization: Bearer <token>");
}

}  // namespace
}  // namespace vlm::testing
