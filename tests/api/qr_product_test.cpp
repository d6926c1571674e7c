/*
 * Decodes QrProduct records with decodeRecord: a record with the three text keys gives a product,
 * and one that breaks the format gives nothing and leaves a line in the log.
 */
#include "Velmorandi/api/qr_product.h"

#include "platform/foundation/log.h"
#include "platform/json/decode.h"
#include "tests/api/api_test_fixture.h"

namespace vlm::testing {
namespace {

using api::QrProduct;
using json::Json;

class QrProductTest : public PlatformTest {};

TEST_F(QrProductTest, DecodesTheThreeTextKeys) {
    const auto product =
        json::decodeRecord<QrProduct>(Json{{"id", "17"},
                                           {"product_name", "Ürün ®"},
                                           {"product_image_url", "https://x/a.png"},
                                           {"extra", 1}},
                                      "QrProduct");
    ASSERT_TRUE(product.has_value());
    // The extra parentheses keep the macro from splitting the braced values at their commas.
    EXPECT_EQ(*product, (QrProduct{"17", "Ürün ®", "https://x/a.png"}));
}

struct BadRecord {
    std::string name;
    Json record;
};

void PrintTo(const BadRecord& tested, std::ostream* out) {
    *out << tested.name;
}

class QrProductStrictTest : public QrProductTest,
                            public ::testing::WithParamInterface<BadRecord> {};

TEST_P(QrProductStrictTest, DecodingFailsAndIsLogged) {
    // Emptied first, so that a line found afterwards comes from this decoding and not from earlier
    // work.
    foundation::clearLoggedLines();
    EXPECT_FALSE(json::decodeRecord<QrProduct>(GetParam().record, "QrProduct").has_value());
    EXPECT_FALSE(foundation::loggedLines().empty());
}

// Decoding is strict: the number 1 is not turned into text, null does not pass as a name, and an
// array is refused though it holds three texts in the right order.
INSTANTIATE_TEST_SUITE_P(
    Cases, QrProductStrictTest,
    ::testing::Values(
        BadRecord{"MissingImage", Json{{"id", "1"}, {"product_name", "a"}}},
        BadRecord{"NumericId", Json{{"id", 1}, {"product_name", "a"}, {"product_image_url", "u"}}},
        BadRecord{"NullName",
                  Json{{"id", "1"}, {"product_name", nullptr}, {"product_image_url", "u"}}},
        BadRecord{"NotAnObject", Json::array({"1", "a", "u"})}),
    caseName<BadRecord>);

}  // namespace
}  // namespace vlm::testing
