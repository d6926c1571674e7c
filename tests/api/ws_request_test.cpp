/*
 * Sends WSRequest objects to a stubbed server and compares the single recorded request, rendered
 * as one line of text, with an expected string. A case holds a send function built by get() or
 * post() and a flag for the stored token; the parameterised test stores the token if asked,
 * registers a reply, sends and compares. One further test reads the request's dictionary without
 * sending anything.
 */
#include "Velmorandi/api/ws_request.h"

#include "tests/api/api_test_fixture.h"

namespace vlm::testing {
namespace {

using api::WSRequest;

// The parameter interface is mixed in beside ApiTest, so one fixture serves the table of cases and
// the plain test at the end. That plain test has no parameter and must not call GetParam().
class WSRequestTest : public ApiTest, public ::testing::WithParamInterface<RequestCase> {};

// Expected in the GET cases too, although they carry no body.
const std::string kJsonType = "Content-Type: application/json; charset=UTF-8";

// The returned function owns a copy of fill and builds a fresh WSRequest on each call, so no
// property leaks from one case into another.
std::function<void(api::Success, api::Failure)> get(std::function<void(WSRequest&)> fill) {
    return [fill](api::Success success, api::Failure failure) {
        WSRequest request;
        fill(request);
        request.requestData(std::move(success), std::move(failure));
    };
}

// Differs from get() only in the final call, which moves the parameters from the query string into
// a JSON body.
std::function<void(api::Success, api::Failure)> post(std::function<void(WSRequest&)> fill) {
    return [fill](api::Success success, api::Failure failure) {
        WSRequest request;
        fill(request);
        request.requestPostData(std::move(success), std::move(failure));
    };
}

TEST_P(WSRequestTest, SendsSetPropertiesToBaseAddressWithHeaderSetD) {
    if (GetParam().tokenStored)
        storeToken();
    // One reply is enough because every case in the table sets doParam to "popup"; a case with
    // another command needs its own.
    stub().on("popup", devserver::Reply::envelope(nullptr));
    sendAndWait(GetParam().send);
    EXPECT_EQ(onlyRequestAsText(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WSRequestTest,
    ::testing::Values(
        RequestCase{
            "CommandOnlyWithToken", true, get([](WSRequest& r) { r.doParam = "popup"; }),
            "GET /api?do=popup&bearer=<token> | " + kJsonType + " | Authorization: Bearer <token>"},
        RequestCase{"NoTokenStored", false, get([](WSRequest& r) { r.doParam = "popup"; }),
                    "GET /api?do=popup | " + kJsonType + " | Authorization: Bearer (null)"},
        RequestCase{"ZeroNumberIsSent", true, get([](WSRequest& r) {
                        // Zero counts as a set value: it must appear as strict_location=0, not be
                        // dropped like an unset property.
                        r.doParam = "popup";
                        r.stockLocation = 0;
                    }),
                    "GET /api?do=popup&strict_location=0&bearer=<token> | " + kJsonType +
                        " | Authorization: Bearer <token>"},
        RequestCase{"EveryPropertyInClassOrder", true, get([](WSRequest& r) {
                        // The properties are assigned in the exact reverse of the expected order,
                        // so a request that wrote them in order of assignment would fail.
                        r.barcodeID = "SN 1&2";
                        r.pageToken = 1;
                        r.isForced = 0;
                        r.ignoreRead = 1;
                        r.agridataCounty = "Çorlu";
                        r.agridataCity = "Tekirdağ";
                        r.produceID = "7";
                        r.stockLocation = 1;
                        r.produceCategory = 2;
                        r.produceType = "t";
                        r.slugName = "kvkk";
                        r.eventStatus = "past";
                        r.cityID = "34";
                        r.objectID = "12";
                        r.doParam = "popup";
                    }),
                    "GET /api?do=popup&id=12&cityId=34&status=past&slug=kvkk&type=t&category=2"
                    "&strict_location=1&produce=7&city=Tekirdağ&county=Çorlu&ignore_read=1"
                    "&forced=0&ptoken=1&serialNumber=SN 1&2&bearer=<token> | " +
                        kJsonType + " | Authorization: Bearer <token>"},
        RequestCase{"PostCarriesParametersAsJsonBody", true, post([](WSRequest& r) {
                        r.doParam = "popup";
                        r.objectID = "5";
                        // Numbers stay numbers in the body ("ptoken":1), while the string "5"
                        // keeps its quotes.
                        r.pageToken = 1;
                    }),
                    "POST /api | " + kJsonType +
                        " | Authorization: Bearer <token> | "
                        R"({"do":"popup","id":"5","ptoken":1,"bearer":"<token>"})"},
        RequestCase{"TokenOverrideStandsInForMissingStoredToken", false, post([](WSRequest& r) {
                        r.doParam = "popup";
                        // With nothing stored, the override must reach both the header and the
                        // bearer parameter.
                        r.tokenOverride = kFakeToken;
                    }),
                    "POST /api | " + kJsonType +
                        " | Authorization: Bearer <token> | "
                        R"({"do":"popup","bearer":"<token>"})"}),
    caseName<RequestCase>);

TEST_F(WSRequestTest, UnsetPropertiesAreAbsentFromTheDictionary) {
    WSRequest request;
    request.doParam = "news";
    // An unset property leaves no key at all, not even one holding null.
    EXPECT_EQ(request.dictionaryRepresentation().dump(), R"({"do":"news"})");
}

}  // namespace
}  // namespace vlm::testing
