/*
 * Checks that secret values are masked before a line is logged, and how lines are cut, kept and
 * written. maskSecrets is tested directly with a table of inputs and results; the other tests pass
 * text to log and read it back through loggedLines or from captured standard error. The kept lines
 * outlive a single test, so tests that count or compare them clear them first.
 */
#include "platform/foundation/log.h"

#include <gtest/gtest.h>

#include <string>

namespace vlm::foundation {
namespace {

struct MaskCase {
    std::string text;
    std::string masked;
};

void PrintTo(const MaskCase& c, std::ostream* out) {
    *out << c.text;
}

class MaskSecretsTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(MaskSecretsTest, MasksSecretValuesOnly) {
    EXPECT_EQ(maskSecrets(GetParam().text), GetParam().masked);
}

// Key names match whole and in any letter case, so Hash is masked but hashCode and mytoken are
// not. A value ends at its form's own delimiter, which in encoded text is %26. An unquoted JSON
// value such as 123456 becomes the quoted "***", keeping the JSON valid, while null and arrays
// stay as they are. An empty value after token= is still masked, but a lone Bearer with nothing
// behind it is left alone.
INSTANTIATE_TEST_SUITE_P(
    Table, MaskSecretsTest,
    ::testing::Values(
        // URL queries and form bodies
        MaskCase{"GET https://h/api/?do=popup&bearer=abc.def",
                 "GET https://h/api/?do=popup&bearer=***"},
        MaskCase{"https://h/?token=t1&x=2&code=123456#top",
                 "https://h/?token=***&x=2&code=***#top"},
        MaskCase{"https://h/?Hash=f00d&TOKEN=t", "https://h/?Hash=***&TOKEN=***"},
        MaskCase{"code=4711&phone=555", "code=***&phone=555"},
        MaskCase{"next=https%3A%2F%2Fh%2F%3Fbearer%3Dabc%26page%3D2",
                 "next=https%3A%2F%2Fh%2F%3Fbearer%3D***%26page%3D2"},
        MaskCase{"back=%2fp%3ftoken%3dabc%26code%3D99", "back=%2fp%3ftoken%3d***%26code%3D***"},
        MaskCase{"(code=1;hash=2) 'token=3'", "(code=***;hash=***) 'token=***'"},
        // JSON
        MaskCase{R"({"status":200,"data":{"token":"eyJ.a\"b","name":"Ali"}})",
                 R"({"status":200,"data":{"token":"***","name":"Ali"}})"},
        MaskCase{R"({"code": 123456, "hash" : "h1"})", R"({"code": "***", "hash" : "***"})"},
        MaskCase{R"({"msg":"{\"token\":\"abc\"}"})", R"({"msg":"{\"token\":\"***\"}"})"},
        MaskCase{R"({"code":null})", R"({"code":null})"},
        MaskCase{R"({"bearer":true,"token":[1]})", R"({"bearer":"***","token":[1]})"},
        MaskCase{R"({"token":"cut-off)", R"({"token":"***")"},
        MaskCase{R"({"msg":"{\"hash\" : \"x\\\"y\"}"})", R"({"msg":"{\"hash\" : \"***\"}"})"},
        // Headers
        MaskCase{"Authorization: Bearer xyz.123", "Authorization: Bearer ***"},
        MaskCase{R"({"Authorization":"Bearer xyz"})", R"({"Authorization":"Bearer ***"})"},
        MaskCase{"sent with Bearer xyz", "sent with Bearer ***"},
        MaskCase{"bearer\tabc, then", "bearer\t***, then"},
        MaskCase{"Authorization=abc", "Authorization=***"},
        // Keys that merely contain a secret key's name, and plain text
        MaskCase{R"({"notifToken":"ab12","hashCode":"h"})",
                 R"({"notifToken":"ab12","hashCode":"h"})"},
        MaskCase{"https://h/?zipcode=34000&mytoken=1", "https://h/?zipcode=34000&mytoken=1"},
        MaskCase{"Sunucu hatası: 500", "Sunucu hatası: 500"}, MaskCase{"Bearer", "Bearer"},
        MaskCase{"token=", "token=***"}, MaskCase{"", ""}));

// A secret value far longer than a line: each form in which a secret appears.
class LongSecretTest : public ::testing::TestWithParam<const char*> {};

TEST_P(LongSecretTest, IsMaskedWithoutCrashingAndNeverReachesTheLog) {
    const std::string secret(20'000, 's');
    // The quote and ampersand behind the secret give both the JSON and the query forms a place to
    // end.
    const std::string text = GetParam() + secret + "\"&next=1";
    // Searches for three letters because a single s also occurs in harmless parts such as https.
    EXPECT_EQ(maskSecrets(text).find("sss"), std::string::npos);

    clearLoggedLines();
    log(text);
    const auto lines = loggedLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].find("sss"), std::string::npos);
    EXPECT_LE(lines[0].size(), kMaxLogLineBytes);
}

INSTANTIATE_TEST_SUITE_P(Forms, LongSecretTest,
                         ::testing::Values("https://h/?token=", "next=%3Fcode%3D", R"({"hash":")",
                                           R"({"m":"{\"token\":\")", "Authorization: Bearer ",
                                           "console: bearer "));

class LogTest : public ::testing::Test {
  protected:
    void SetUp() override { clearLoggedLines(); }
};

TEST_F(LogTest, LongLineIsCutToTheBoundOnACharacterBoundary) {
    // One byte is left before the bound, but ş takes two in UTF-8. The cut therefore falls before
    // it, and the kept line is one byte shorter than the bound.
    log(std::string(kMaxLogLineBytes - 1, 'x') + "şşş");
    log(std::string(3 * kMaxLogLineBytes, 'y'));
    const auto lines = loggedLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(kMaxLogLineBytes - 1, 'x'));
    EXPECT_EQ(lines[1], std::string(kMaxLogLineBytes, 'y'));
}

TEST_F(LogTest, SecretCutOffByTheBoundIsMaskedToTheEnd) {
    for (const char* form : {"?token=", R"("code": ")", "Bearer "}) {
        // The dots leave 20 bytes before the bound. "?token=" takes 7 of them, so at most 13 bytes
        // of the secret fit and its end lies beyond the cut. Masking must work without seeing a
        // closing delimiter.
        const std::string prefix = std::string(kMaxLogLineBytes - 20, '.') + form;
        log(prefix + std::string(100, 'Z') + "&tail=1");
        const auto line = loggedLines().back();
        EXPECT_EQ(line.find('Z'), std::string::npos) << form;
        // The text in front of the secret must come through unchanged, key included.
        EXPECT_EQ(line.substr(0, prefix.size()), prefix) << form;
    }
}

TEST_F(LogTest, KeepsOnlyTheLatestLines) {
    for (std::size_t i = 0; i < kKeptLogLines + 5; ++i)
        log("line " + std::to_string(i));
    const auto lines = loggedLines();
    ASSERT_EQ(lines.size(), kKeptLogLines);
    EXPECT_EQ(lines.front(), "line 5");
    EXPECT_EQ(lines.back(), "line " + std::to_string(kKeptLogLines + 4));
}

TEST_F(LogTest, WritesTheMaskedLineToStandardErrorAndKeepsIt) {
    // Flushing first keeps output still pending from earlier tests out of the capture. The flush
    // after log makes sure the new line is written before the capture is read.
    flushLog();
    ::testing::internal::CaptureStderr();

    log("reply {\"token\":\"s3cr3t\"}");
    flushLog();

    const auto written = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(written, "Velmorandi: reply {\"token\":\"***\"}\n");
    // The kept line is masked like the written one but has neither the prefix nor the line break.
    EXPECT_EQ(loggedLines(), (std::vector<std::string>{"reply {\"token\":\"***\"}"}));

    clearLoggedLines();
    EXPECT_TRUE(loggedLines().empty());
}

}  // namespace
}  // namespace vlm::foundation
