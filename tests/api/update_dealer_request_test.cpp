/*
 * Checks the dealer update as it arrives at the stub. The update helper wraps a fill function into
 * a sender that creates the request, sets the command, applies the fill and posts; the cases pair
 * such a sender with the text expected from the stub. The body carries the fields that were set,
 * followed by a fixed term and deviceType. A separate test follows a redirect.
 */
#include "Velmorandi/api/update_dealer_request.h"

#include "tests/api/api_test_fixture.h"

namespace vlm::testing {
namespace {

using api::UpdateDealerRequest;
using devserver::Reply;

const std::string kJsonType = " | Content-Type: application/json; charset=UTF-8";

std::function<void(api::Success, api::Failure)> update(
    std::function<void(UpdateDealerRequest&)> fill) {
    // The fill function is captured by value because the returned function runs later, inside
    // sendAndWait, when the argument no longer exists.
    return [fill](api::Success success, api::Failure failure) {
        UpdateDealerRequest request;
        request.doParam = "dealer/update-information";
        fill(request);
        request.updateDealer(std::move(success), std::move(failure));
    };
}

class UpdateDealerRequestTest : public ApiTest,
                                public ::testing::WithParamInterface<RequestCase> {};

TEST_P(UpdateDealerRequestTest, PostsTheSetKeysWithTermAndDeviceTypeAndNoBearer) {
    // Storing has to come before the send, since the header takes its token from the store.
    if (GetParam().tokenStored)
        storeToken();
    sendAndWait(GetParam().send);
    EXPECT_EQ(onlyRequestAsText(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateDealerRequestTest,
    ::testing::Values(
        RequestCase{"AllFieldsInWireOrder", true, update([](auto& r) {
                        // The fields are set in the reverse of the order expected on the wire, so
                        // the sequence in the body does not follow the assignments.
                        r.TCNo = "12345678901";
                        r.dealerName = "Kaya Tarım Ltd.";
                        r.taxNumber = "4560012345";
                    }),
                    "POST /api/?do=dealer/update-information" + kJsonType +
                        " | Authorization: Bearer <token>"
                        R"( | {"taxNumber":"4560012345","dealerName":"Kaya Tarım Ltd.",)"
                        R"("TCNo":"12345678901","term":"yes","deviceType":2})"},
        RequestCase{"EmptyTextsAreSent", true, update([](auto& r) {
                        // An empty text counts as set and is sent, unlike a field left untouched,
                        // which the last case shows to be missing from the body.
                        r.TCNo = "";
                        r.dealerName = "";
                        r.taxNumber = "";
                    }),
                    "POST /api/?do=dealer/update-information" + kJsonType +
                        " | Authorization: Bearer <token>"
                        R"( | {"taxNumber":"","dealerName":"","TCNo":"","term":"yes",)"
                        R"("deviceType":2})"},
        RequestCase{"NothingSetNoTokenStored", false, update([](auto&) {}),
                    "POST /api/?do=dealer/update-information" + kJsonType +
                        R"( | Authorization: Bearer (null) | {"term":"yes","deviceType":2})"}),
    caseName<RequestCase>);

// Header set C has no redirect hook: the platform's own following of a 307 repeats the POST
// with its body and headers (the hook would make it a bare GET).
TEST_F(UpdateDealerRequestTest, RedirectRepeatsThePostWithItsOwnHeaders) {
    storeToken();
    stub().on("dealer/update-information", Reply::redirect("/moved", 307));
    stub()->onPath("/moved", Reply::envelope(nullptr));

    auto outcome = sendAndWait(update([](auto& r) { r.TCNo = "1"; }));

    EXPECT_EQ(outcome->successCalls, 1);
    const auto requests = stub().requests();
    // The same stub records both hops, so the second entry is the follow-up.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requestAsText(requests[1]),
              "POST /moved" + kJsonType +
                  R"( | Authorization: Bearer <token> | {"TCNo":"1","term":"yes","deviceType":2})");
}

}  // namespace
}  // namespace vlm::testing
