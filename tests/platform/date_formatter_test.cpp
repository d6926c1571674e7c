#include "platform/foundation/date_formatter.h"

#include <gtest/gtest.h>

#include <string>

namespace vlm::foundation {
namespace {

// Tests run with TZ=Europe/Istanbul: UTC+3 today, UTC+2 in 1970.
WallTime utcSeconds(long long seconds) {
    return WallTime{std::chrono::seconds{seconds}};
}

constexpr long long k2019March7At1405Local = 1551956700;  // 2019-03-07 11:05:00 UTC

struct FormatCase {
    std::string pattern;
    std::string text;
};

void PrintTo(const FormatCase& c, std::ostream* out) {
    *out << c.pattern;
}

class DateFormatterFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(DateFormatterFormatTest, FormatsInTheLocalTimeZoneAndParsesBack) {
    const DateFormatter formatter(GetParam().pattern);
    const auto date = utcSeconds(k2019March7At1405Local + 9);

    EXPECT_EQ(formatter.stringFromDate(date), GetParam().text);
    const auto parsed = formatter.dateFromString(GetParam().text);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(formatter.stringFromDate(*parsed), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Patterns, DateFormatterFormatTest,
                         ::testing::Values(FormatCase{"yyyy-MM-dd HH:mm:ss", "2019-03-07 14:05:09"},
                                           FormatCase{"yyyy-MM-dd", "2019-03-07"},
                                           FormatCase{"dd.MM.yyyy", "07.03.2019"},
                                           FormatCase{"HH:mm", "14:05"},
                                           FormatCase{"d/M/yy 'saat' H", "7/3/19 saat 14"}));

TEST(DateFormatterTest, ParsedTextIsTheLocalTime) {
    const DateFormatter formatter("yyyy-MM-dd HH:mm:ss");

    EXPECT_EQ(formatter.dateFromString("2019-03-07 14:05:00"), utcSeconds(k2019March7At1405Local));
    EXPECT_EQ(formatter.dateFromString("2026-03-01 10:00:00"), utcSeconds(1772348400));
}

TEST(DateFormatterTest, EpochIsTheFirstOfJanuaryEastOfGreenwich) {
    EXPECT_EQ(DateFormatter("dd.MM.yyyy HH:mm").stringFromDate(utcSeconds(0)), "01.01.1970 02:00");
}

TEST(DateFormatterTest, TimeOnlyPatternParsesToTheFirstDayOf1970) {
    const auto parsed = DateFormatter("HH:mm").dateFromString("08:30");

    ASSERT_TRUE(parsed);
    EXPECT_EQ(DateFormatter("yyyy-MM-dd HH:mm:ss").stringFromDate(*parsed), "1970-01-01 08:30:00");
}

struct RejectCase {
    std::string pattern;
    std::string text;
};

void PrintTo(const RejectCase& c, std::ostream* out) {
    *out << c.pattern << " / " << c.text;
}

class DateFormatterRejectTest : public ::testing::TestWithParam<RejectCase> {};

TEST_P(DateFormatterRejectTest, TextNotFollowingThePatternGivesNothing) {
    EXPECT_EQ(DateFormatter(GetParam().pattern).dateFromString(GetParam().text), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DateFormatterRejectTest,
    ::testing::Values(RejectCase{"yyyy-MM-dd", ""}, RejectCase{"yyyy-MM-dd", "2019-3-07"},
                      RejectCase{"yyyy-MM-dd", "2019/03/07"},
                      RejectCase{"yyyy-MM-dd", "2019-03-07 "},
                      RejectCase{"yyyy-MM-dd", "2019-02-29"},
                      RejectCase{"yyyy-MM-dd", "2019-13-01"}, RejectCase{"dd.MM.yyyy", "07.03.19"},
                      RejectCase{"HH:mm", "24:00"}, RejectCase{"yyyy-MM-dd HH:mm:ss", "2019-03-07"},
                      RejectCase{"yyyy-MM-dd HH:mm:ss", "2019-03-07 14:05:60"}));

TEST(DateFormatterTest, LeapDayIsAccepted) {
    EXPECT_TRUE(DateFormatter("yyyy-MM-dd").dateFromString("2024-02-29"));
}

}  // namespace
}  // namespace vlm::foundation
