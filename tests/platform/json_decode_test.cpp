/*
 * Checks that a JSON object becomes a typed record as a whole or not at all. Decoding goes through
 * the record's own static function, which reads members by name and type; a mismatch comes back as
 * an empty optional with one log line instead of an exception.
 */
#include "platform/json/decode.h"

#include <gtest/gtest.h>

#include "platform/foundation/log.h"
#include "tests/support/platform_test.h"

namespace vlm::json {
namespace {

struct Document {
    std::string name;
    std::optional<std::string> url;
    long long id = 0;
    std::vector<double> values;

    // A missing or mistyped required member fails the whole record, while an optional one may be
    // null. An optional member of the wrong type still fails, as the numeric url row below shows.
    static Document decode(const Json& node) {
        return {required<std::string>(node, "name"), optional<std::string>(node, "url"),
                required<long long>(node, "id"), required<std::vector<double>>(node, "values")};
    }
};

class JsonDecodeTest : public testing::PlatformTest {};

TEST_F(JsonDecodeTest, DecodesARecordWithOptionalMembersAbsentOrNull) {
    auto record = decodeRecord<Document>(
        Json::parse(R"({"name":"Etiket","url":null,"id":7,"values":[1,2.5]})"), "Document");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->name, "Etiket");
    EXPECT_EQ(record->url, std::nullopt);
    EXPECT_EQ(record->id, 7);
    EXPECT_EQ(record->values, (std::vector<double>{1, 2.5}));
}

class JsonDecodeFailureTest : public JsonDecodeTest,
                              public ::testing::WithParamInterface<const char*> {};

TEST_P(JsonDecodeFailureTest, FailureIsLoggedWithoutTheReplyText) {
    foundation::clearLoggedLines();
    std::optional<Document> record;
    EXPECT_NO_THROW(record = decodeRecord<Document>(Json::parse(GetParam()), "Document"));
    EXPECT_FALSE(record.has_value());
    // Exactly one line is expected, naming the record type but not the offending value, since
    // replies may hold private data.
    auto lines = foundation::loggedLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Document"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].find("gizli-deger"), std::string::npos) << lines[0];
}

// Each row has a single defect and carries the same marker text, so one search of the log covers
// them all.
INSTANTIATE_TEST_SUITE_P(
    Table, JsonDecodeFailureTest,
    ::testing::Values(R"({"url":"gizli-deger","id":7,"values":[]})",           // missing name
                      R"({"name":"gizli-deger","id":"7","values":[]})",        // id as text
                      R"({"name":"gizli-deger","id":7,"values":[1,"x"]})",     // bad element
                      R"({"name":"gizli-deger","url":5,"id":7,"values":[]})",  // url not text
                      R"(["gizli-deger"])"));                                  // not an object

}  // namespace
}  // namespace vlm::json
