/*
 * Exercises both sends of FarmerProductRequest, the GET through requestData and the POST through
 * addProduct, by comparing the one request the stub received with a full text. With a token
 * stored, the GET repeats it as the last query parameter and the POST as the last body key, in
 * addition to the Authorization header. A separate table calls fieldSizeNumber directly, without
 * server or token, to pin how typed field sizes become JSON numbers.
 */
#include "Velmorandi/api/farmer_product_request.h"

#include "tests/api/api_test_fixture.h"

namespace vlm::testing {
namespace {

using api::FarmerProductRequest;

const std::string kHeadersD =
    " | Content-Type: application/json; charset=UTF-8 | Authorization: Bearer <token>";

std::function<void(api::Success, api::Failure)> get(
    std::function<void(FarmerProductRequest&)> fill) {
    return [fill](api::Success success, api::Failure failure) {
        FarmerProductRequest request;
        fill(request);
        request.requestData(std::move(success), std::move(failure));
    };
}

std::function<void(api::Success, api::Failure)> add(
    std::function<void(FarmerProductRequest&)> fill) {
    return [fill](api::Success success, api::Failure failure) {
        FarmerProductRequest request;
        fill(request);
        request.addProduct(std::move(success), std::move(failure));
    };
}

class FarmerProductRequestTest : public ApiTest,
                                 public ::testing::WithParamInterface<RequestCase> {};

TEST_P(FarmerProductRequestTest, SendsCommandInAddressWithHeaderSetD) {
    if (GetParam().tokenStored)
        storeToken();
    sendAndWait(GetParam().send);
    EXPECT_EQ(onlyRequestAsText(), GetParam().expected);
}

// The address of a POST holds the command alone, and the body does not repeat it. Without a token
// the bearer parameter is dropped altogether, whereas the header is still sent with (null).
INSTANTIATE_TEST_SUITE_P(
    Cases, FarmerProductRequestTest,
    ::testing::Values(
        RequestCase{"FieldsWithNothingSet", true,
                    get([](auto& r) { r.doParam = "farmer/produces"; }),
                    "GET /api/?do=farmer/produces&bearer=<token>" + kHeadersD},
        RequestCase{"PeriodsDoNotRepeatCommand", true, get([](auto& r) {
                        r.doParam = "produce/periods";
                        r.objectID = "31";
                    }),
                    "GET /api/?do=produce/periods&id=31&bearer=<token>" + kHeadersD},
        RequestCase{"CropsWithPriorityNoToken", false, get([](auto& r) {
                        r.doParam = "produces";
                        r.farmerPriority = 1;
                    }),
                    "GET /api/?do=produces&farmerprio=1 | Content-Type: application/json; "
                    "charset=UTF-8 | Authorization: Bearer (null)"},
        RequestCase{"AddFieldWithProducts", true, add([](auto& r) {
                        r.doParam = "produce/set";
                        r.range = "12.5";
                        r.apsList = {"4", "9"};
                        r.produceID = "7";
                    }),
                    "POST /api/?do=produce/set" + kHeadersD +
                        R"( | {"produceId":"7","aps":["4","9"],"range":12.5,"bearer":"<token>"})"},
        RequestCase{"ChangeFieldWithoutProducts", true, add([](auto& r) {
                        // apsList stays unset here, so the body has no aps key at all rather than
                        // an empty list; objectID adds the id key that the adding case lacks.
                        r.doParam = "produce/set";
                        r.objectID = "3";
                        r.produceID = "7";
                        r.range = "12,5";
                    }),
                    "POST /api/?do=produce/set" + kHeadersD +
                        R"( | {"id":"3","produceId":"7","range":12.5,"bearer":"<token>"})"}),
    caseName<RequestCase>);

struct RangeCase {
    std::string typed;
    std::string sent;
};

class FarmerProductRequestRangeTest : public ::testing::TestWithParam<RangeCase> {};

// Compares the dumped JSON text, not the number, so that rounding digits or a stray .0 on a whole
// value would show: "-2" has to come out as -2.
TEST_P(FarmerProductRequestRangeTest, RangeIsLeadingDecimalInSinglePrecision) {
    EXPECT_EQ(api::fieldSizeNumber(GetParam().typed).dump(), GetParam().sent);
}

// A comma counts as a decimal point, and reading stops where the text no longer continues the
// number: "1,2,3" gives 1.2 and "7e" gives 7. Text with no leading number gives 0. Single
// precision shows in 123.456789, which becomes 123.45679; 1e60 is beyond the range of a float and
// gives 0.
INSTANTIATE_TEST_SUITE_P(Cases, FarmerProductRequestRangeTest,
                         ::testing::Values(RangeCase{"12.5", "12.5"}, RangeCase{"12,5", "12.5"},
                                           RangeCase{",5", "0.5"}, RangeCase{"1,2,3", "1.2"},
                                           RangeCase{"dönüm", "0"}, RangeCase{"", "0"},
                                           RangeCase{"  3.75 da", "3.75"}, RangeCase{"0.1", "0.1"},
                                           RangeCase{".5", "0.5"}, RangeCase{"-2", "-2"},
                                           RangeCase{"1e3", "1000"}, RangeCase{"7e", "7"},
                                           RangeCase{"123.456789", "123.45679"},
                                           RangeCase{"1e60", "0"}));

}  // namespace
}  // namespace vlm::testing
