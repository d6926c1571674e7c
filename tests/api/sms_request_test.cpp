/*
 * Checks which query parameters an SMS request sends and where. Each case fills a request and
 * picks one of two calls; the single request the stub recorded is then compared as text with the
 * code and hash masked, and the raw values are checked separately. A last test covers a refusal
 * that comes with HTTP 200.
 */
#include "Velmorandi/api/sms_request.h"

#include "platform/foundation/log.h"
#include "tests/api/api_test_fixture.h"

namespace vlm::testing {
namespace {

using api::SmsRequest;

const std::string kJsonType = "Content-Type: application/json; charset=UTF-8";
constexpr const char* kCode = "731904";
constexpr const char* kHash = "h-8c2f";

struct SmsCase {
    std::string name;
    std::function<void(SmsRequest&)> fill;
    bool validate = false;
    // The request with the values of code and hash masked, so it is safe to print.
    std::string expected;
};

// GoogleTest would otherwise print the raw bytes of the case when a test fails.
void PrintTo(const SmsCase& tested, std::ostream* out) {
    *out << tested.name;
}

class SmsRequestTest : public ApiTest, public ::testing::WithParamInterface<SmsCase> {};

TEST_P(SmsRequestTest, SendsSetPropertiesToBaseAddressWithoutToken) {
    // A token is stored so that the missing Authorization part of the expected text means
    // something.
    storeToken();
    stub().on("sms/get", devserver::Reply::envelope(nullptr));
    stub().on("farmer/login", devserver::Reply::envelope(nullptr));
    const SmsCase& tested = GetParam();
    sendAndWait([&tested](api::Success success, api::Failure failure) {
        SmsRequest request;
        tested.fill(request);
        if (tested.validate) {
            request.validateSmsCode(std::move(success), std::move(failure));
        } else {
            request.getSmsCode(std::move(success), std::move(failure));
        }
    });
    EXPECT_EQ(foundation::maskSecrets(onlyRequestAsText()), tested.expected);
    const auto sent = stub().requests().at(0);
    // Masked text would match whatever value was sent, so the real ones are compared here; a case
    // that leaves one unset passes with no value.
    EXPECT_TRUE(sent.queryValue("code") == std::nullopt || sent.queryValue("code") == kCode);
    EXPECT_TRUE(sent.queryValue("hash") == std::nullopt || sent.queryValue("hash") == kHash);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SmsRequestTest,
    ::testing::Values(
        SmsCase{"AskingForCodeSendsNoType",
                [](SmsRequest& r) {
                    r.phoneNumber = "05551234567";
                    r.doParam = "sms/get";
                },
                false, "GET /api?phoneNumber=05551234567&do=sms/get | " + kJsonType},
        SmsCase{
            "CheckingCodeSendsEveryKeyInDeclarationOrder",
            [](SmsRequest& r) {
                // The assignments follow a different order from the expected query, so the order
                // on the wire comes from the request class.
                r.doParam = "farmer/login";
                r.hashID = kHash;
                r.validationCode = kCode;
                r.deviceID = "ab01";
                r.deviceType = "2";
                r.queryType = "login";
            },
            true,
            "GET /api?type=login&deviceType=2&deviceId=ab01&code=***&hash=***&do=farmer/login | " +
                kJsonType},
        SmsCase{"UnsetDeviceIdIsLeftOut",
                [](SmsRequest& r) {
                    r.doParam = "farmer/login";
                    r.validationCode = kCode;
                    r.deviceType = "2";
                },
                true, "GET /api?deviceType=2&code=***&do=farmer/login | " + kJsonType}),
    caseName<SmsCase>);

// This runs without a parameter although the fixture can take one, so GetParam must not be called
// here.
TEST_F(SmsRequestTest, RefusalAnsweredWithHttpSuccessReachesSuccessCallback) {
    stub().on("sms/get",
              devserver::Reply::json(200, {{"status", 400}, {"errors", {{"phoneNumber", "x"}}}}));
    auto outcome = sendAndWait([](api::Success success, api::Failure failure) {
        SmsRequest request;
        request.doParam = "sms/get";
        request.getSmsCode(std::move(success), std::move(failure));
    });
    EXPECT_EQ(outcome->successCalls, 1);
    EXPECT_EQ(outcome->failureCalls, 0);
    // The refusal shows only in the body, so callers have to look at status inside the success
    // callback.
    EXPECT_EQ(outcome->reply.at("status"), 400);
}

}  // namespace
}  // namespace vlm::testing
