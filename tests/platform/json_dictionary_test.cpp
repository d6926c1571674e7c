/*
 * Pins down the lenient reading of loosely typed JSON. Lookups return a pointer into the document,
 * or null when there is nothing to point to, and the readers accept that pointer as it is, so a
 * missing member and a JSON null can be told apart. The order in which members were added is part
 * of the contract, because the first value is picked by it.
 */
#include "platform/json/dictionary.h"

#include <gtest/gtest.h>

#include "tests/support/platform_test.h"

namespace vlm::json {
namespace {

class JsonDictionaryTest : public testing::PlatformTest {
  protected:
    // Reads member "v" of {"v": <valueJson>}; "missing" leaves the member out.
    const Json* member(const std::string& valueJson) {
        // The document is kept in the fixture because the returned pointer refers into it. Another
        // call replaces the document, so a pointer from an earlier call must not be used
        // afterwards.
        holder_ =
            valueJson == "missing" ? Json::object() : Json::parse("{\"v\":" + valueJson + "}");
        return dict::find(holder_, "v");
    }

  private:
    Json holder_;
};

TEST_F(JsonDictionaryTest, FindTellsMissingFromNull) {
    auto reply = Json::parse(R"({"data":null,"status":200})");
    ASSERT_NE(dict::find(reply, "data"), nullptr);
    EXPECT_TRUE(dict::find(reply, "data")->is_null());
    EXPECT_EQ(dict::find(reply, "errors"), nullptr);
    EXPECT_EQ(dict::find(Json::array({1}), "data"), nullptr);
}

TEST_F(JsonDictionaryTest, PathStopsAtTheFirstMissingOrNonObjectStep) {
    auto reply = Json::parse(R"({"data":{"popup":{"id":5},"list":[1]}})");
    ASSERT_NE(dict::path(reply, {"data", "popup", "id"}), nullptr);
    EXPECT_EQ(*dict::path(reply, {"data", "popup", "id"}), 5);
    EXPECT_EQ(dict::path(reply, {"data", "missing", "id"}), nullptr);
    // The list exists but is an array, so the step to "id" has no member to follow and gives null
    // rather than an error.
    EXPECT_EQ(dict::path(reply, {"data", "list", "id"}), nullptr);
}

struct ReadCase {
    const char* value;  // JSON text of the member, or "missing"
    long long integer;
    bool boolean;
    const char* description;
};

// GoogleTest finds this by argument lookup and uses it to show the parameter in failure messages.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.value;
}

class JsonDictionaryReadTest : public JsonDictionaryTest,
                               public ::testing::WithParamInterface<ReadCase> {};

TEST_P(JsonDictionaryReadTest, ReadsAsIntegerBooleanAndText) {
    const auto& c = GetParam();
    const Json* value = member(c.value);
    EXPECT_EQ(dict::integerValue(value), c.integer) << c.value;
    EXPECT_EQ(dict::boolValue(value), c.boolean) << c.value;
    EXPECT_EQ(dict::description(value), c.description) << c.value;
}

// Fractions are cut towards zero, so 3.9 gives 3 and -2.5 gives -2. Texts give their leading
// number, 12 for "12abc", and a number too large for the type stops at its maximum. Truth is
// judged separately: "yes" is true although its integer is 0. A null prints as <null>, a missing
// member as (null).
INSTANTIATE_TEST_SUITE_P(
    Table, JsonDictionaryReadTest,
    ::testing::Values(ReadCase{"200", 200, true, "200"}, ReadCase{"0", 0, false, "0"},
                      ReadCase{"3.9", 3, true, "3.9"}, ReadCase{"-2.5", -2, true, "-2.5"},
                      ReadCase{"3.0", 3, true, "3"}, ReadCase{"\"12abc\"", 12, true, "12abc"},
                      ReadCase{"\" 7\"", 7, true, " 7"}, ReadCase{"\"-15\"", -15, true, "-15"},
                      ReadCase{"\"abc\"", 0, false, "abc"}, ReadCase{"\"yes\"", 0, true, "yes"},
                      ReadCase{"\"true\"", 0, true, "true"}, ReadCase{"\"0\"", 0, false, "0"},
                      ReadCase{"\"\"", 0, false, ""}, ReadCase{"true", 1, true, "1"},
                      ReadCase{"false", 0, false, "0"}, ReadCase{"null", 0, false, "<null>"},
                      ReadCase{"missing", 0, false, "(null)"},
                      ReadCase{"[1,\"a\"]", 0, false, "[1,\"a\"]"},
                      ReadCase{"\"99999999999999999999\"", 9223372036854775807LL, true,
                               "99999999999999999999"}));

TEST_F(JsonDictionaryTest, StringIsGivenOnlyForTexts) {
    EXPECT_EQ(dict::string(member("\"Tamam\"")), "Tamam");
    EXPECT_EQ(dict::string(member("5")), std::nullopt);
    EXPECT_EQ(dict::string(member("null")), std::nullopt);
    EXPECT_EQ(dict::string(member("missing")), std::nullopt);
}

TEST_F(JsonDictionaryTest, FirstValueFollowsTheReplyOrder) {
    auto errors = Json::parse(R"({"phone":"Telefon hatalı","name":"Ad gerekli"})");
    ASSERT_NE(dict::firstValue(&errors), nullptr);
    // "phone" is first in the reply though "name" sorts before it, so a container that sorted its
    // keys would fail here.
    EXPECT_EQ(*dict::firstValue(&errors), "Telefon hatalı");
    auto empty = Json::object();
    auto text = Json("hata");
    EXPECT_EQ(dict::firstValue(&empty), nullptr);
    EXPECT_EQ(dict::firstValue(&text), nullptr);
    EXPECT_EQ(dict::firstValue(nullptr), nullptr);
}

TEST_F(JsonDictionaryTest, FirstValueFollowsTheOrderAfterMembersChange) {
    auto errors = Json::parse(R"({"phone":"Telefon hatalı","name":"Ad gerekli","mail":"x"})");
    errors.erase("phone");
    // Adding an erased member again puts it at the end instead of its old place, which leaves
    // "name" as the first value.
    errors["phone"] = "Telefon yine hatalı";
    ASSERT_NE(dict::firstValue(&errors), nullptr);
    EXPECT_EQ(*dict::firstValue(&errors), "Ad gerekli");
    EXPECT_EQ(dict::description(dict::find(errors, "phone")), "Telefon yine hatalı");
    EXPECT_EQ(dict::integerValue(dict::path(errors, {"name"})), 0);
    EXPECT_EQ(errors.dump(), R"({"name":"Ad gerekli","mail":"x","phone":"Telefon yine hatalı"})");
}

}  // namespace
}  // namespace vlm::json
