/*
 * Covers the POST of RegisterFarmerRequest with the crop fields it carries, the routing of its
 * replies, and a registration with the demo API. editorFields supplies the fields as input, and
 * the request table shows the shape they take on the wire. Tests store the token or install
 * replies first, then pass sendAndWait a function made by registration, and read the stub's
 * request or the Outcome afterwards. The hash is masked in the compared text and checked in the
 * parsed body.
 */
#include "Velmorandi/api/register_farmer_request.h"

#include "devserver/demo.h"
#include "platform/foundation/log.h"
#include "tests/api/api_test_fixture.h"

namespace vlm::testing {
namespace {

using api::Json;
using api::RegisterFarmerRequest;
using devserver::Reply;

constexpr const char* kHash = "h-51c0";
const std::string kRequestLine = "POST /api/?do=farmer/register | Content-Type: application/json";

std::function<void(api::Success, api::Failure)> registration(
    std::function<void(RegisterFarmerRequest&)> fill) {
    return [fill](api::Success success, api::Failure failure) {
        RegisterFarmerRequest request;
        request.doParam = "farmer/register";
        fill(request);
        request.registerFarmer(std::move(success), std::move(failure));
    };
}

// Fields as the crop editor leaves them: an added field with products, an added field
// without any (no `aps` key), an edited field (crop under `id`, products kept).
Json editorFields() {
    // The fields differ in the keys that matter: the first has produceId and two products, the
    // second has produceId and no aps, the third names its crop with id. Product entries hold an
    // id and a name, of which the request sends the id.
    return Json::array({{{"range", "12"},
                         {"aps", Json::array({{{"id", 11}, {"name", "Velora® 250 EC"}},
                                              {{"id", 13}, {"name", "Agrosan 500 SC"}}})},
                         {"produceId", 1},
                         {"name", "Buğday"}},
                        {{"range", "5"}, {"produceId", 2}, {"name", "Arpa"}},
                        {{"range", "7,5"},
                         {"aps", Json::array({{{"id", 12}, {"name", "Tarvix® WG"}}})},
                         {"id", 3},
                         {"name", "Mısır"}}});
}

class RegisterFarmerRequestTest : public ApiTest,
                                  public ::testing::WithParamInterface<RequestCase> {};

// A token is stored in every case: the registration must carry it nowhere.
TEST_P(RegisterFarmerRequestTest, PostsTheSetKeysWithTermAndDeviceTypeAndNoToken) {
    storeToken();
    sendAndWait(GetParam().send);
    EXPECT_EQ(foundation::maskSecrets(onlyRequestAsText()), GetParam().expected);
    const auto body = stub().requests().at(0).jsonBody();
    ASSERT_TRUE(body);
    // The first half keeps at() from being reached in the cases that set no hash, where it would
    // throw.
    EXPECT_TRUE(!body->contains("hash") || body->at("hash") == kHash);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegisterFarmerRequestTest,
    ::testing::Values(
        RequestCase{"EveryTextInWireOrderNoFieldsKey", true, registration([](auto& r) {
                        // Assigned last to first compared with the body, so the order on the wire
                        // cannot come from here. registerType is not sent, and deviceType goes out
                        // as the number 2 whatever text is set. With arrFields unset there is no
                        // fields key, not an empty list.
                        r.etkSmsPermission = "1";
                        r.etkAdvPermission = "0";
                        r.etkEmailPermission = "1";
                        r.registerType = "dealer";
                        r.deviceType = "1";
                        r.deviceID = "push-7f";
                        r.hashID = kHash;
                        r.lastName = "Demir";
                        r.firstName = "Ayşe";
                        r.fullName = "Ayşe Demir";
                        r.countyID = "4201";
                        r.email = "ayse@example.com";
                    }),
                    kRequestLine +
                        R"( | {"email":"ayse@example.com","countyId":"4201",)"
                        R"("fullname":"Ayşe Demir","firstName":"Ayşe","lastName":"Demir",)"
                        R"("hash":"***","deviceId":"push-7f","etk-email":"1",)"
                        R"("etk-advertising":"0","etk-sms":"1","term":"yes","deviceType":2})"},
        RequestCase{
            "EmptyEmailIsSentAsEmptyText", true, registration([](auto& r) {
                r.email = "";
                r.firstName = "Ali";
            }),
            kRequestLine + R"( | {"email":"","firstName":"Ali","term":"yes","deviceType":2})"},
        RequestCase{"FieldsCarryProductIdsAndTheCropUnderProduceId", true,
                    registration([](auto& r) {
                        r.firstName = "Ali";
                        // Each field is rewritten on sending. Products shrink to their ids, so the
                        // first field's aps becomes [11,13]; a missing aps becomes [] after the
                        // other keys; id turns into produceId in the same position, as with crop
                        // 3. range stays the typed text, comma included: "7,5" is not made a
                        // number.
                        r.arrFields = editorFields();
                    }),
                    kRequestLine + R"( | {"firstName":"Ali","fields":[)"
                                   R"({"range":"12","aps":[11,13],"produceId":1,"name":"Buğday"},)"
                                   R"({"range":"5","produceId":2,"name":"Arpa","aps":[]},)"
                                   R"({"range":"7,5","aps":[12],"produceId":3,"name":"Mısır"}],)"
                                   R"("term":"yes","deviceType":2})"},
        RequestCase{"NothingSetSendsTermAndDeviceTypeOnly", true, registration([](auto&) {}),
                    kRequestLine + R"( | {"term":"yes","deviceType":2})"}),
    caseName<RequestCase>);

class RegisterFarmerRequestReplyTest : public ApiTest,
                                       public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(RegisterFarmerRequestReplyTest, ReplyReachesTheCallbackOfItsKindOnce) {
    stub().on("farmer/register", GetParam().reply);
    auto outcome = sendAndWait(registration([](auto& r) { r.firstName = "Ali"; }));
    expectReachedItsCallback(*outcome, GetParam());
}

// The body is passed on whenever it is JSON, whichever callback is reached. The 502 page is HTML
// and a dropped connection has no body, so failure receives nothing in those two cases.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegisterFarmerRequestReplyTest,
    ::testing::Values(
        ReplyCase{"NewUserRecord",
                  Reply::envelope({{"type", "farmer"}, {"firstName", "Ali"}, {"menu", {0, 1}}}),
                  true, true},
        ReplyCase{"RefusalWithErrors",
                  Reply::json(200, {{"status", 400},
                                    {"data", nullptr},
                                    {"errors", {{"email", "E-posta adresi geçersiz."}}}}),
                  true, true},
        ReplyCase{"ServerErrorWithJsonBody",
                  Reply::json(500, {{"status", 500}, {"message", "Sunucu hatası"}}), false, true},
        ReplyCase{"ServerErrorWithHtmlBody", Reply::html(502, "<html>Bad Gateway</html>"), false,
                  false},
        ReplyCase{"DroppedConnection", Reply::dropped(), false, false}),
    caseName<ReplyCase>);

TEST_F(RegisterFarmerRequestTest, DemoApiSignsTheNewFarmerInUnderTheTypedNames) {
    devserver::installSignInDemo(stub().server());
    auto outcome = sendAndWait(registration([](auto& r) {
        r.firstName = "Ali";
        r.lastName = "Veli";
        r.email = "";
        r.arrFields = editorFields();
    }));
    ASSERT_EQ(outcome->successCalls, 1);
    EXPECT_EQ(outcome->reply.value("status", Json()), 200);
    const Json& user = outcome->reply.at("data");
    EXPECT_EQ(user.value("type", Json()), "farmer");
    // fullName is not set above, so this name can only come from firstName and lastName.
    EXPECT_EQ(user.value("fullname", Json()), "Ali Veli");
    EXPECT_EQ(user.value("email", Json()), "demo.farmer@example.com");
    // contains() comes first so that a missing token fails the check instead of throwing from
    // at(). The token's value is not compared, just that it is text.
    EXPECT_TRUE(user.contains("token") && user.at("token").is_string());
}

}  // namespace
}  // namespace vlm::testing
