/*
 * Checks the two functions that prepare written text for handing off: dialNumber for phone numbers
 * and mailRecipient for mailto links. Both tables use one Case type and compare the returned
 * optional as a whole, so unsuitable text has to be refused rather than cut down to its usable
 * part.
 */
#include "Velmorandi/widgets/hand_off.h"

#include <gtest/gtest.h>

#include "tests/support/case_name.h"

namespace vlm::widgets {
namespace {

using vlm::testing::CaseName;
using vlm::testing::PrintTo;

struct Case {
    const char* name;
    const char* text;
    // nullopt expects a refusal. It is not equal to an optional holding an empty string, so
    // returning "" would fail such a row.
    std::optional<std::string> handed;
};

class DialNumberTest : public ::testing::TestWithParam<Case> {};

TEST_P(DialNumberTest, OnlyDigitsAndALeadingPlusDial) {
    EXPECT_EQ(dialNumber(GetParam().text), GetParam().handed);
}

// Spaces, brackets and hyphens are dropped, while a letter, an @, a semicolon or a second plus
// refuses everything. The TooLong row has 21 digits.
INSTANTIATE_TEST_SUITE_P(
    Numbers, DialNumberTest,
    ::testing::Values(Case{"Plain", "05321234567", "05321234567"},
                      Case{"WrittenSpacing", "(0332) 555-12 34", "03325551234"},
                      Case{"International", "+90 532 123 45 67", "+905321234567"},
                      Case{"HostAfterDigits", "0532@evil.example/x", std::nullopt},
                      Case{"SecondPlus", "+90+532", std::nullopt},
                      Case{"Letters", "0532 ARA", std::nullopt},
                      Case{"QueryOrPath", "0532;phone-context=evil", std::nullopt},
                      Case{"Empty", "", std::nullopt}, Case{"OnlyPlus", "+", std::nullopt},
                      Case{"TooLong", "123456789012345678901", std::nullopt}),
    CaseName{});

class MailRecipientTest : public ::testing::TestWithParam<Case> {};

TEST_P(MailRecipientTest, OneAddressThatParsesOrNone) {
    EXPECT_EQ(mailRecipient(GetParam().text), GetParam().handed);
}

// A query, comma or percent escape gives nullopt even where the part before it would parse. A host
// label may hold an inner hyphen, as a-b does, but may not be empty or begin with one.
INSTANTIATE_TEST_SUITE_P(
    Links, MailRecipientTest,
    ::testing::Values(
        Case{"Plain", "mailto:kvkk@maker.invalid", "kvkk@maker.invalid"},
        Case{"DottedLocalPart", "mailto:veri.koruma@a-b.example", "veri.koruma@a-b.example"},
        Case{"CarbonCopyToAnotherHost", "mailto:kvkk@maker.invalid?cc=x@evil.example",
             std::nullopt},
        Case{"HeaderFields", "mailto:kvkk@maker.invalid?subject=Soru", std::nullopt},
        Case{"TwoRecipients", "mailto:a@maker.invalid,b@evil.example", std::nullopt},
        Case{"Escaped", "mailto:kvkk%40evil.example", std::nullopt},
        Case{"NoLocalPart", "mailto:@maker.invalid", std::nullopt},
        Case{"NoHost", "mailto:kvkk@", std::nullopt},
        Case{"EmptyLabel", "mailto:kvkk@maker..invalid", std::nullopt},
        Case{"HyphenEdge", "mailto:kvkk@-maker.invalid", std::nullopt},
        Case{"SchemeElsewhere", "https://x.example/mailto:kvkk@maker.invalid", std::nullopt},
        Case{"NoScheme", "kvkk@maker.invalid", std::nullopt}),
    CaseName{});

}  // namespace
}  // namespace vlm::widgets
