/*
 * Runs a table of Turkish names through capitalized(), where dotted and dotless i must stay
 * separate letters in both directions, and then pins lowercased() to the other choice.
 */
#include "platform/foundation/text_case.h"

#include <gtest/gtest.h>

#include <string>

namespace vlm::foundation {
namespace {

struct CaseCase {
    std::string text;
    std::string capitalized;
};

// GoogleTest finds this by argument-dependent lookup, so a failing row is shown by its text.
void PrintTo(const CaseCase& c, std::ostream* out) {
    *out << c.text;
}

class CapitalizedTest : public ::testing::TestWithParam<CaseCase> {};

TEST_P(CapitalizedTest, WritesNamesWithTurkishCapitals) {
    EXPECT_EQ(capitalized(GetParam().text), GetParam().capitalized);
}

// The last rows cover a double space, which must stay double, and empty text, which gives empty
// text.
INSTANTIATE_TEST_SUITE_P(
    Names, CapitalizedTest,
    ::testing::Values(CaseCase{"İSMAİL YILDIZ", "İsmail Yıldız"}, CaseCase{"ALİ IŞIK", "Ali Işık"},
                      CaseCase{"ırmak ince", "Irmak İnce"}, CaseCase{"ÇAĞLA ÖĞÜT", "Çağla Öğüt"},
                      CaseCase{"şükrü ünal", "Şükrü Ünal"},
                      CaseCase{"MEHMET ÖZTÜRK", "Mehmet Öztürk"},
                      CaseCase{"iLKNUR  DİNÇ", "İlknur  Dinç"}, CaseCase{"", ""}));

// Searches compare with the default mapping: a capital I lower-cases to i.
TEST(LowercasedTest, KeepsTheDefaultMapping) {
    EXPECT_EQ(lowercased("IŞIK"), "işik");
}

}  // namespace
}  // namespace vlm::foundation
