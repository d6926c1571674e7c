/*
 * Sends CheckDealerRequest to the loopback stub and compares what went over the wire, then checks
 * which callback each kind of reply reaches. The check helper turns a field-filling function into
 * a send function; sendAndWait runs it and waits for a callback, after which the tests read the
 * recorded Outcome or the requests the stub kept. A token or a canned reply has to be in place
 * before sendAndWait, because sending and answering both happen inside it. The last table runs
 * against the demo API instead of canned replies.
 */
#include "Velmorandi/api/check_dealer_request.h"

#include "devserver/demo.h"
#include "tests/api/api_test_fixture.h"

namespace vlm::testing {
namespace {

using api::CheckDealerRequest;
using api::Json;
using devserver::Reply;

const std::string kRequestLine =
    "POST /api/?do=dealer/check-information-field"
    " | Content-Type: application/json; charset=UTF-8";

// The request is built inside the returned function, so a table can hold the case while nothing is
// sent until sendAndWait calls it. The request is a local and is gone once that call returns, so
// the callbacks are moved on into checkDealer and have to outlive the object.
std::function<void(api::Success, api::Failure)> check(
    std::function<void(CheckDealerRequest&)> fill) {
    return [fill](api::Success success, api::Failure failure) {
        CheckDealerRequest request;
        request.doParam = "dealer/check-information-field";
        fill(request);
        request.checkDealer(std::move(success), std::move(failure));
    };
}

// Sets the fields in the reverse of the order in which the body lists them (taxNumber, dealerName,
// TCNo), so a body that followed the order of assignment would fail the comparison.
void fillDealer(CheckDealerRequest& request) {
    request.TCNo = "12345678901";
    request.dealerName = "Kaya Tarım Ltd.";
    request.taxNumber = "4560012345";
}

class CheckDealerRequestTest : public ApiTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(CheckDealerRequestTest, PostsTheCommandInAddressAndBodyWithAuthorizationNoBearer) {
    if (GetParam().tokenStored)
        storeToken();
    sendAndWait(GetParam().send);
    EXPECT_EQ(onlyRequestAsText(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckDealerRequestTest,
    ::testing::Values(
        RequestCase{"TokenStored", true, check(fillDealer),
                    kRequestLine +
                        " | Authorization: Bearer <token>"
                        R"( | {"do":"dealer/check-information-field","taxNumber":"4560012345",)"
                        R"("dealerName":"Kaya Tarım Ltd.","TCNo":"12345678901"})"},
        RequestCase{"NoTokenStoredSendsBearerNull", false, check(fillDealer),
                    kRequestLine +
                        " | Authorization: Bearer (null)"
                        R"( | {"do":"dealer/check-information-field","taxNumber":"4560012345",)"
                        R"("dealerName":"Kaya Tarım Ltd.","TCNo":"12345678901"})"},
        RequestCase{"EmptyTextsAreSentUnsetLeftOut", false, check([](auto& r) {
                        // Empty and unset are different states: the two fields set to "" appear as
                        // empty values, while dealerName, not assigned here, has no key in the
                        // body.
                        r.taxNumber = "";
                        r.TCNo = "";
                    }),
                    kRequestLine +
                        " | Authorization: Bearer (null)"
                        R"( | {"do":"dealer/check-information-field","taxNumber":"","TCNo":""})"}),
    caseName<RequestCase>);

// Header set C has no redirect hook: the platform's own following of a 307 repeats the POST
// with its body and headers.
TEST_F(CheckDealerRequestTest, RedirectRepeatsThePostWithItsOwnHeaders) {
    stub().on("dealer/check-information-field", Reply::redirect("/moved", 307));
    stub()->onPath("/moved", Reply::envelope(nullptr));

    auto outcome = sendAndWait(check([](auto& r) { r.TCNo = "1"; }));

    EXPECT_EQ(outcome->successCalls, 1);
    const auto requests = stub().requests();
    // Stops the test if the redirect was not followed, since requests[1] below would read past the
    // end.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(
        requestAsText(requests[1]),
        "POST /moved | Content-Type: application/json; charset=UTF-8"
        R"( | Authorization: Bearer (null) | {"do":"dealer/check-information-field","TCNo":"1"})");
}

class CheckDealerRequestReplyTest : public ApiTest,
                                    public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(CheckDealerRequestReplyTest, ReplyReachesTheCallbackOfItsKindOnce) {
    stub().on("dealer/check-information-field", GetParam().reply);
    auto outcome = sendAndWait(check(fillDealer));
    expectReachedItsCallback(*outcome, GetParam());
}

// The HTTP status picks the callback, not the status inside the body: the refusal says 400 but
// travels in a 200 reply, so it reaches success, while 503 goes to failure. A failure passes the
// body along when it is JSON; HTML and a dropped connection give nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckDealerRequestReplyTest,
    ::testing::Values(
        ReplyCase{"Accepted", Reply::envelope(nullptr), true, true},
        ReplyCase{"RefusalWithErrors",
                  Reply::json(200, {{"status", 400},
                                    {"data", nullptr},
                                    {"errors",
                                     {{"TCNo", "T.C. kimlik numarası geçersiz."},
                                      {"taxNumber", "Vergi numarası geçersiz."}}}}),
                  true, true},
        ReplyCase{"ServerErrorWithJsonBody",
                  Reply::json(503, {{"status", 503}, {"message", "Bakım çalışması"}}), false, true},
        ReplyCase{"ServerErrorWithHtmlBody", Reply::html(500, "<html>hata</html>"), false, false},
        ReplyCase{"DroppedConnection", Reply::dropped(), false, false}),
    caseName<ReplyCase>);

struct DemoCase {
    std::string name;
    std::string taxNumber;
    std::string reply;  // the reply's status and errors, as JSON text
};

void PrintTo(const DemoCase& tested, std::ostream* out) {
    *out << tested.name;
}

class CheckDealerRequestDemoTest : public ApiTest,
                                   public ::testing::WithParamInterface<DemoCase> {};

TEST_P(CheckDealerRequestDemoTest, DemoApiRefusesOnlyItsInvalidTaxNumber) {
    devserver::installSignInDemo(stub().server());
    auto outcome = sendAndWait(check([](auto& r) {
        // fillDealer comes first so that the case's number replaces its 4560012345; the other way
        // round both cases would send the same number.
        fillDealer(r);
        r.taxNumber = GetParam().taxNumber;
    }));
    ASSERT_EQ(outcome->successCalls, 1);
    // A missing key reads as null here, so "errors":null in the expected text accepts an absent
    // key as well as a null one.
    const Json summary = {{"status", outcome->reply.value("status", Json())},
                          {"errors", outcome->reply.value("errors", Json())}};
    EXPECT_EQ(summary.dump(), GetParam().reply);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckDealerRequestDemoTest,
    ::testing::Values(
        DemoCase{"InvalidTaxNumber", "1111111111",
                 R"({"status":400,"errors":{"taxNumber":"Vergi numarası geçersiz."}})"},
        DemoCase{"OtherTaxNumber", "4560012345", R"({"status":200,"errors":null})"}),
    caseName<DemoCase>);

}  // namespace
}  // namespace vlm::testing
