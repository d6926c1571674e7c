/*
 * Pins what parse accepts, what it refuses and what order it keeps, then the text that numberText
 * and doubleText give for numbers. Most tests build a reply as a string, parse it, and check
 * either that nothing comes back or that the value kept its members, order and size. The depth and
 * member limits are tested from both sides, at the largest accepted input and one step past it,
 * using helpers that generate text of an exact size. The number tables run through parameterized
 * fixtures, one test per row.
 */
#include "platform/json/json.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/platform_test.h"

namespace vlm::json {
namespace {

class JsonTest : public testing::PlatformTest {};

TEST_F(JsonTest, ParseGivesNoneForTextThatIsNotJson) {
    EXPECT_FALSE(parse("").has_value());
    EXPECT_FALSE(parse("<html>Hata</html>").has_value());
    EXPECT_FALSE(parse("{\"status\": 200,").has_value());
    ASSERT_TRUE(parse("[1,2]").has_value());
    // The text null is valid JSON, so parse returns a value holding null. An empty result is kept
    // for text that is refused.
    EXPECT_TRUE(parse("null")->is_null());
}

TEST_F(JsonTest, ParseKeepsTheOrderOfTheReply) {
    auto parsed = parse(R"({"zeta":1,"alpha":2,"mid":3})");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->dump(), R"({"zeta":1,"alpha":2,"mid":3})");
}

// {"deep":<depth nested arrays or objects>,"after":1}: nested values followed by another
// member, the shape that made the library copy nested values while growing the object.
std::string nestedReply(std::size_t depth, bool objects) {
    // With depth 2 and arrays the result is {"deep":[[0]],"after":1}, which is three levels deep
    // once the outer object is counted.
    std::string text = R"({"deep":)";
    for (std::size_t i = 0; i < depth; ++i)
        text += objects ? R"({"a":)" : "[";
    text += "0";
    text.append(depth, objects ? '}' : ']');
    return text + R"(,"after":1})";
}

// An object of `members` keys ("k0":0, "k1":1, ...).
std::string objectOfMembers(std::size_t members) {
    std::string text = "{";
    for (std::size_t i = 0; i < members; ++i)
        text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    return text + "}";
}

class JsonDepthTest : public JsonTest, public ::testing::WithParamInterface<bool> {};

TEST_P(JsonDepthTest, NestingDeeperThanTheLimitIsRefusedWithoutCrashing) {
    const bool objects = GetParam();
    // A parser that recursed once per level could exhaust the stack on this input, so the refusal
    // has to come before such a descent.
    EXPECT_FALSE(parse(nestedReply(100'000, objects)).has_value());
    // The reply itself is one level: nesting of kMaxJsonDepth in all is the deepest kept.
    EXPECT_FALSE(parse(nestedReply(kMaxJsonDepth, objects)).has_value());
    auto deepest = parse(nestedReply(kMaxJsonDepth - 1, objects));
    ASSERT_TRUE(deepest.has_value());
    // Reading the member behind the nested value shows that parsing carried on correctly after the
    // deepest level closed.
    EXPECT_EQ((*deepest)["after"], 1);
}

std::string nestingName(const ::testing::TestParamInfo<bool>& nesting) {
    return nesting.param ? "Objects" : "Arrays";
}

INSTANTIATE_TEST_SUITE_P(ArraysAndObjects, JsonDepthTest, ::testing::Bool(), nestingName);

TEST_F(JsonTest, NestingCharactersInsideTextsDoNotCount) {
    // The text alone holds twice as many brackets as the limit allows. The escaped quote after
    // them must not end the string either, or the three braces that follow would count as nesting.
    const std::string brackets(kMaxJsonDepth * 2, '[');
    auto parsed = parse(R"({"text":")" + brackets + R"(\"{{{","n":1})");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ((*parsed)["text"], brackets + "\"{{{");
}

TEST_F(JsonTest, ObjectsWithMoreMembersThanTheLimitAreRefused) {
    EXPECT_FALSE(parse(objectOfMembers(100'000)).has_value());
    EXPECT_FALSE(parse(objectOfMembers(kMaxObjectMembers + 1)).has_value());
    // The limit holds for an object inside an array too, not just for the outermost one.
    EXPECT_FALSE(parse("[1," + objectOfMembers(kMaxObjectMembers + 1) + "]").has_value());
    auto largest = parse(objectOfMembers(kMaxObjectMembers));
    ASSERT_TRUE(largest.has_value());
    EXPECT_EQ(largest->size(), kMaxObjectMembers);
    EXPECT_EQ(largest->front(), 0);
    // This key exists only while kMaxObjectMembers is at least 10000; a lower limit makes this
    // line fail.
    EXPECT_EQ((*largest)["k9999"], 9999);
}

TEST_F(JsonTest, MembersAreCountedPerObject) {
    // Many small records in one array: each object is small, so the reply is kept.
    std::string records = "[";
    // A count that ran on from one object to the next would pass the limit here. The array's own
    // length, ten above the limit, is not restricted by it.
    for (std::size_t i = 0; i < kMaxObjectMembers + 10; ++i)
        records += std::string(i ? "," : "") + R"({"id":)" + std::to_string(i) + "}";
    auto parsed = parse(records + "]");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->size(), kMaxObjectMembers + 10);
}

TEST_F(JsonTest, ObjectOrderSurvivesEraseInsertAndRepeatedKeys) {
    auto parsed = parse(R"({"zeta":1,"alpha":2,"mid":3,"alpha":4})");
    ASSERT_TRUE(parsed);
    // A repeated key keeps its first place and takes the last value.
    EXPECT_EQ(parsed->dump(), R"({"zeta":1,"alpha":4,"mid":3})");

    // Erasing leaves alpha and mid. Assigning to the new key beta appends it, assigning to alpha
    // changes it in place, and emplace puts gamma last.
    parsed->erase("zeta");
    (*parsed)["beta"] = 5;
    (*parsed)["alpha"] = 6;
    parsed->emplace("gamma", 7);
    EXPECT_EQ(parsed->dump(), R"({"alpha":6,"mid":3,"beta":5,"gamma":7})");
    EXPECT_EQ(parsed->front(), 6);

    auto copy = *parsed;
    // Removes alpha, the first member, from the copy alone; the checks below rely on the original
    // still holding it.
    copy.erase(copy.begin());
    EXPECT_EQ(copy.dump(), R"({"mid":3,"beta":5,"gamma":7})");
    EXPECT_NE(copy, *parsed);
    EXPECT_EQ(parsed->find("mid").key(), "mid");
    EXPECT_EQ(copy.count("alpha"), 0u);
}

struct NumberCase {
    const char* json;
    const char* numberText;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the row's JSON in test
// output instead of the struct's raw bytes.
void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << c.json;
}

class JsonNumberTextTest : public JsonTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(JsonNumberTextTest, WritesNumbersAsThePhoneDescribesThem) {
    auto value = parse(GetParam().json);
    ASSERT_TRUE(value);
    EXPECT_EQ(numberText(*value), GetParam().numberText);
}

// A whole value drops its fraction, so 3.0 becomes "3". 9007199254740993 is 2^53 + 1, which a
// double cannot hold, and 18446744073709551615 is the largest unsigned 64-bit value; both come out
// exact only if integers never pass through a double.
INSTANTIATE_TEST_SUITE_P(
    Table, JsonNumberTextTest,
    ::testing::Values(NumberCase{"3.0", "3"}, NumberCase{"12.5", "12.5"}, NumberCase{"0.1", "0.1"},
                      NumberCase{"-2.25", "-2.25"}, NumberCase{"42", "42"}, NumberCase{"-7", "-7"},
                      NumberCase{"9007199254740993", "9007199254740993"},
                      NumberCase{"18446744073709551615", "18446744073709551615"},
                      NumberCase{"39.92077", "39.92077"}, NumberCase{"1e300", "1e+300"}));

struct DoubleCase {
    double value;
    const char* text;
};

void PrintTo(const DoubleCase& c, std::ostream* os) {
    *os << c.text;
}

class JsonDoubleTextTest : public JsonTest, public ::testing::WithParamInterface<DoubleCase> {};

TEST_P(JsonDoubleTextTest, KeepsTheFraction) {
    EXPECT_EQ(doubleText(GetParam().value), GetParam().text);
}

// Unlike numberText, which turns 3.0 into "3", doubleText marks whole values with a trailing ".0",
// so 343 becomes "343.0".
INSTANTIATE_TEST_SUITE_P(Table, JsonDoubleTextTest,
                         ::testing::Values(DoubleCase{343, "343.0"}, DoubleCase{12.5, "12.5"},
                                           DoubleCase{0.1, "0.1"}, DoubleCase{-4, "-4.0"},
                                           DoubleCase{0, "0.0"}, DoubleCase{27.35, "27.35"}));

}  // namespace
}  // namespace vlm::json
