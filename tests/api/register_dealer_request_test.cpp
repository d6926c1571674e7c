/*
 * Covers the registration POST of RegisterDealerRequest, the routing of its replies, and one run
 * against the demo API. The send functions come from the registration helper, which sets the
 * command, lets the case fill the fields and then sends. The request's text goes through two
 * replacements before it is compared, the fake token to <token> and then the hash to ***, so the
 * hash's real value is checked separately in the parsed body. The keys term and deviceType go out
 * even when no field is set.
 */
#include "Velmorandi/api/register_dealer_request.h"

#include "devserver/demo.h"
#include "platform/foundation/log.h"
#include "tests/api/api_test_fixture.h"

namespace vlm::testing {
namespace {

using api::Json;
using api::RegisterDealerRequest;
using devserver::Reply;

constexpr const char* kHash = "h-93ad";
const std::string kRequestLine = "POST /api/?do=dealer/register | Content-Type: application/json";

std::function<void(api::Success, api::Failure)> registration(
    std::function<void(RegisterDealerRequest&)> fill) {
    // fill is captured by value, so a send function kept in a table still works after the lambda
    // it was made from is gone.
    return [fill](api::Success success, api::Failure failure) {
        RegisterDealerRequest request;
        request.doParam = "dealer/register";
        fill(request);
        request.registerDealer(std::move(success), std::move(failure));
    };
}

class RegisterDealerRequestTest : public ApiTest,
                                  public ::testing::WithParamInterface<RequestCase> {};

// A token is stored in every case: the registration must carry it nowhere.
TEST_P(RegisterDealerRequestTest, PostsTheSetKeysWithTermAndDeviceTypeAndNoToken) {
    storeToken();
    sendAndWait(GetParam().send);
    EXPECT_EQ(foundation::maskSecrets(onlyRequestAsText()), GetParam().expected);
    const auto body = stub().requests().at(0).jsonBody();
    ASSERT_TRUE(body);
    // Masking hides which hash was sent, so the unmasked body is examined here; cases that set no
    // hash pass on the first half. On failure EXPECT_TRUE prints the condition's text, whereas
    // EXPECT_EQ would print the hash.
    EXPECT_TRUE(!body->contains("hash") || body->at("hash") == kHash);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegisterDealerRequestTest,
    ::testing::Values(
        RequestCase{
            "EveryTextInWireOrderTaxNumberFromDealerNumber", true, registration([](auto& r) {
                // The assignments run in the exact reverse of the body's order, so the expected
                // text shows that the request fixes the order. dealerNumber goes out as taxNumber,
                // registerType does not go out at all, and the text "1" given as deviceType is not
                // used: the body has the number 2.
                r.etkSmsPermission = "0";
                r.etkAdvPermission = "1";
                r.etkEmailPermission = "0";
                r.dealerNumber = "4560012345";
                r.TCNo = "12345678901";
                r.dealerName = "Kaya Tarım Ltd.";
                r.registerType = "farmer";
                r.deviceType = "1";
                r.deviceID = "push-7f";
                r.hashID = kHash;
                r.lastName = "Kaya";
                r.firstName = "Ayşe";
                r.fullName = "Ayşe Kaya";
                r.countyID = "601";
                r.email = "bayi@example.com";
            }),
            kRequestLine + R"( | {"email":"bayi@example.com","countyId":"601",)"
                           R"("fullname":"Ayşe Kaya","firstName":"Ayşe","lastName":"Kaya",)"
                           R"("hash":"***","deviceId":"push-7f","dealerName":"Kaya Tarım Ltd.",)"
                           R"("TCNo":"12345678901","taxNumber":"4560012345","etk-email":"0",)"
                           R"("etk-advertising":"1","etk-sms":"0","term":"yes","deviceType":2})"},
        RequestCase{"EmptyEmailIsSentAsEmptyText", true, registration([](auto& r) {
                        r.email = "";
                        r.dealerNumber = "4560012345";
                    }),
                    kRequestLine + R"( | {"email":"","taxNumber":"4560012345","term":"yes",)"
                                   R"("deviceType":2})"},
        RequestCase{"NothingSetSendsTermAndDeviceTypeOnly", true, registration([](auto&) {}),
                    kRequestLine + R"( | {"term":"yes","deviceType":2})"}),
    caseName<RequestCase>);

class RegisterDealerRequestReplyTest : public ApiTest,
                                       public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(RegisterDealerRequestReplyTest, ReplyReachesTheCallbackOfItsKindOnce) {
    stub().on("dealer/register", GetParam().reply);
    auto outcome = sendAndWait(registration([](auto& r) { r.dealerNumber = "4560012345"; }));
    expectReachedItsCallback(*outcome, GetParam());
}

// A refusal is HTTP 200 with status 400 in its body, so it reaches success, and whoever handles
// success has to look at that status. HTTP errors and dropped connections go to failure.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegisterDealerRequestReplyTest,
    ::testing::Values(
        ReplyCase{"WaitingForActivation", Reply::envelope(nullptr), true, true},
        ReplyCase{"RefusalWithErrors",
                  Reply::json(200, {{"status", 400},
                                    {"data", nullptr},
                                    {"errors", {{"taxNumber", "Bu vergi numarası kayıtlı."}}}}),
                  true, true},
        ReplyCase{"ServerErrorWithJsonBody",
                  Reply::json(500, {{"status", 500}, {"message", "Sunucu hatası"}}), false, true},
        ReplyCase{"ServerErrorWithHtmlBody", Reply::html(500, "<html>hata</html>"), false, false},
        ReplyCase{"DroppedConnection", Reply::dropped(), false, false}),
    caseName<ReplyCase>);

TEST_F(RegisterDealerRequestTest, DemoApiAcceptsTheDealerWithoutSigningIn) {
    devserver::installSignInDemo(stub().server());
    auto outcome = sendAndWait(registration([](auto& r) { r.dealerNumber = "4560012345"; }));
    // Asserted, not just expected, because without a success there is no reply to read the values
    // from.
    ASSERT_EQ(outcome->successCalls, 1);
    EXPECT_EQ(outcome->reply.value("status", Json()), 200);
    // This holds for an absent data key as well as a null one, since the default is null too.
    EXPECT_EQ(outcome->reply.value("data", Json()), nullptr);
}

}  // namespace
}  // namespace vlm::testing
