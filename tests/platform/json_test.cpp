#include "platform/json/json.h"

#include <gtest/gtest.h>

#include "tests/support/platform_test.h"

namespace vlm::json {
namespace {

class JsonTest : public testing::PlatformTest {};

TEST_F(JsonTest, ParseGivesNoneForTextThatIsNotJson) {
    EXPECT_FALSE(parse("").has_value());
    EXPECT_FALSE(parse("<html>Hata</html>").has_value());
    EXPECT_FALSE(parse("{\"status\": 200,").has_value());
    ASSERT_TRUE(parse("[1,2]").has_value());
    EXPECT_TRUE(parse("null")->is_null());
}

TEST_F(JsonTest, ParseKeepsTheOrderOfTheReply) {
    auto parsed = parse(R"({"zeta":1,"alpha":2,"mid":3})");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->dump(), R"({"zeta":1,"alpha":2,"mid":3})");
}

struct NumberCase {
    const char* json;
    const char* numberText;
};

void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << c.json;
}

class JsonNumberTextTest : public JsonTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(JsonNumberTextTest, WritesNumbersAsThePhoneDescribesThem) {
    auto value = parse(GetParam().json);
    ASSERT_TRUE(value);
    EXPECT_EQ(numberText(*value), GetParam().numberText);
}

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

INSTANTIATE_TEST_SUITE_P(Table, JsonDoubleTextTest,
                         ::testing::Values(DoubleCase{343, "343.0"}, DoubleCase{12.5, "12.5"},
                                           DoubleCase{0.1, "0.1"}, DoubleCase{-4, "-4.0"},
                                           DoubleCase{0, "0.0"}, DoubleCase{27.35, "27.35"}));

}  // namespace
}  // namespace vlm::json
