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
        // JSON
        MaskCase{R"({"status":200,"data":{"token":"eyJ.a\"b","name":"Ali"}})",
                 R"({"status":200,"data":{"token":"***","name":"Ali"}})"},
        MaskCase{R"({"code": 123456, "hash" : "h1"})", R"({"code": "***", "hash" : "***"})"},
        MaskCase{R"({"msg":"{\"token\":\"abc\"}"})", R"({"msg":"{\"token\":\"***\"}"})"},
        MaskCase{R"({"code":null})", R"({"code":null})"},
        // Headers
        MaskCase{"Authorization: Bearer xyz.123", "Authorization: Bearer ***"},
        MaskCase{R"({"Authorization":"Bearer xyz"})", R"({"Authorization":"Bearer ***"})"},
        MaskCase{"sent with Bearer xyz", "sent with Bearer ***"},
        // Keys that merely contain a secret key's name, and plain text
        MaskCase{R"({"notifToken":"ab12","hashCode":"h"})",
                 R"({"notifToken":"ab12","hashCode":"h"})"},
        MaskCase{"https://h/?zipcode=34000&mytoken=1", "https://h/?zipcode=34000&mytoken=1"},
        MaskCase{"Sunucu hatası: 500", "Sunucu hatası: 500"}));

TEST(LogTest, WritesTheMaskedLineToStandardErrorAndKeepsIt) {
    clearLoggedLines();
    ::testing::internal::CaptureStderr();

    log("reply {\"token\":\"s3cr3t\"}");

    const auto written = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(written, "Velmorandi: reply {\"token\":\"***\"}\n");
    EXPECT_EQ(loggedLines(), (std::vector<std::string>{"reply {\"token\":\"***\"}"}));

    clearLoggedLines();
    EXPECT_TRUE(loggedLines().empty());
}

}  // namespace
}  // namespace vlm::foundation
