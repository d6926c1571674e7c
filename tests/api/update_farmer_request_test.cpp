/*
 * Checks the farmer update as it arrives at the stub. Each case supplies its own command and
 * fields through a fill function, which the update helper turns into a sender, and the posted text
 * is compared whole. A stored token goes into the header and also into the body, as the last key.
 */
#include "Velmorandi/api/update_farmer_request.h"

#include "tests/api/api_test_fixture.h"

namespace vlm::testing {
namespace {

using api::UpdateFarmerRequest;

const std::string kJsonType = " | Content-Type: application/json; charset=UTF-8";

std::function<void(api::Success, api::Failure)> update(
    std::function<void(UpdateFarmerRequest&)> fill) {
    // The request lives only inside this call, so the values set by fill have to be taken over
    // before updateFarmer returns.
    return [fill](api::Success success, api::Failure failure) {
        UpdateFarmerRequest request;
        fill(request);
        request.updateFarmer(std::move(success), std::move(failure));
    };
}

class UpdateFarmerRequestTest : public ApiTest,
                                public ::testing::WithParamInterface<RequestCase> {};

TEST_P(UpdateFarmerRequestTest, PostsOnlyTheKeysSet) {
    if (GetParam().tokenStored)
        storeToken();
    sendAndWait(GetParam().send);
    EXPECT_EQ(onlyRequestAsText(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateFarmerRequestTest,
    ::testing::Values(
        RequestCase{
            "Profile", true, update([](auto& r) {
                r.doParam = "farmer/update-profile";
                r.fullName = "Ayşe Çiftçi";
                r.countyID = "412";
                // An empty email is sent as an empty text, while the fields this case leaves out
                // do not appear.
                r.email = "";
            }),
            "POST /api/?do=farmer/update-profile" + kJsonType +
                " | Authorization: Bearer <token>"
                R"( | {"email":"","countyId":"412","fullname":"Ayşe Çiftçi","bearer":"<token>"})"},
        RequestCase{
            "Consents", true, update([](auto& r) {
                r.doParam = "farmer/etk";
                r.etkSmsPermission = "1";
                r.etkEmailPermission = "0";
                r.etkAdvPermission = "1";
            }),
            "POST /api/?do=farmer/etk" + kJsonType +
                " | Authorization: Bearer <token>"
                R"( | {"etk-email":"0","etk-advertising":"1","etk-sms":"1","bearer":"<token>"})"},
        RequestCase{"NoTokenStored", false, update([](auto& r) {
                        r.doParam = "farmer/etk";
                        // Without a token the body loses its bearer key, while the header still
                        // goes out with the text (null).
                        r.etkSmsPermission = "0";
                    }),
                    "POST /api/?do=farmer/etk" + kJsonType +
                        R"( | Authorization: Bearer (null) | {"etk-sms":"0"})"}),
    caseName<RequestCase>);

}  // namespace
}  // namespace vlm::testing
