/*
 * Checks how a news date is turned into text, how pages of a list are put in order and which video
 * stream is chosen. The date and stream tests run over tables of cases. The paging tests take a
 * number from ask() for each page and hand it back to arrived() with the entries, which go into a
 * list that the test owns.
 */
#include "Velmorandi/content/news_list_paging.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Velmorandi/content/video_view_controller.h"
#include "tests/support/case_name.h"
#include "tests/support/platform_test.h"

namespace vlm::content {
namespace {

// The value is JSON because the date may come as a number, as text or as null; an empty shown
// means that no date is displayed.
struct DateCase {
    const char* name;
    json::Json value;
    const char* shown;
};

// The time zone is pinned by the test run (Europe/Istanbul, ahead of Greenwich).
class NewsDateTest : public testing::PlatformTest,
                     public ::testing::WithParamInterface<DateCase> {};

TEST_P(NewsDateTest, SecondsSince1970AsNumberOrText) {
    const json::Json entry = {{"newsDate", GetParam().value}};
    EXPECT_EQ(dateFromUnixSeconds(&entry["newsDate"]), GetParam().shown);
}

// 1772398800 is 21:00 on 1 March in UTC, and three hours more in Istanbul make it midnight on 2
// March. The bound is inclusive: 9000000000 is shown and one second more is not.
INSTANTIATE_TEST_SUITE_P(Cases, NewsDateTest,
                         ::testing::Values(DateCase{"Zero", 0, "01.01.1970"},
                                           DateCase{"Number", 1772409600, "02.03.2026"},
                                           DateCase{"NumericText", "1772409600", "02.03.2026"},
                                           DateCase{"LateEveningUtcIsNextDayHere", 1772398800,
                                                    "02.03.2026"},
                                           DateCase{"Null", nullptr, ""},
                                           DateCase{"LastShownDate", 9000000000LL, "14.03.2255"},
                                           DateCase{"PastTheBound", 9000000001LL, ""},
                                           DateCase{"LargestNumber", 9223372036854775807LL, ""},
                                           DateCase{"FarBefore1970", -9000000001LL, ""}),
                         testing::CaseName{});

json::Json entry(int id) {
    return {{"id", id}};
}

// Joins the ids without a separator, which stays readable only for single digits.
std::string ids(const std::vector<json::Json>& list) {
    std::string text;
    for (const auto& item : list)
        text += std::to_string(item["id"].get<int>());
    return text;
}

TEST(PageSequenceTest, PagesAppendInTheOrderAskedWhateverOrderTheyArrive) {
    PageSequence pages;
    std::vector<json::Json> list;
    const int first = pages.ask();
    const int second = pages.ask();
    const int third = pages.ask();
    // Pages 3 and 2 are kept back and report false. Page 1 then releases all five entries in one
    // call.
    EXPECT_FALSE(pages.arrived(third, {entry(5)}, list));
    EXPECT_FALSE(pages.arrived(second, {entry(3), entry(4)}, list));
    EXPECT_EQ(ids(list), "");
    EXPECT_TRUE(pages.arrived(first, {entry(1), entry(2)}, list));
    EXPECT_EQ(ids(list), "12345");
}

TEST(PageSequenceTest, AFailedPageLetsLaterOnesThroughAndAnOldLoadIsDropped) {
    PageSequence pages;
    std::vector<json::Json> list;
    const int failed = pages.ask();
    const int next = pages.ask();
    pages.arrived(next, {entry(2)}, list);
    // An empty page fills the gap of the failed one; without it entry 2 would go on waiting.
    pages.arrived(failed, {}, list);
    EXPECT_EQ(ids(list), "2");

    const int stale = pages.ask();
    pages.reset();
    // reset() is not given the list, so the caller empties it.
    list.clear();
    const int fresh = pages.ask();
    EXPECT_FALSE(pages.arrived(stale, {entry(9)}, list));
    // The fresh page goes in at once and does not wait for the number given before the reset.
    EXPECT_TRUE(pages.arrived(fresh, {entry(1)}, list));
    EXPECT_EQ(ids(list), "1");
}

struct StreamCase {
    const char* name;
    std::map<std::string, std::string> streams;
    const char* chosen;  // "" for none
};

class PreferredStreamTest : public ::testing::TestWithParam<StreamCase> {};

TEST_P(PreferredStreamTest, LiveThen720Then360Then240) {
    const auto chosen = preferredStream({GetParam().streams});
    // No choice becomes "", which matches the cases that expect none.
    EXPECT_EQ(chosen.value_or(""), GetParam().chosen);
}

// Key "live" wins over "22", and "18" over "36". Other keys such as "137" are not used even when
// nothing else is there.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreferredStreamTest,
    ::testing::Values(StreamCase{"LiveOver720", {{"22", "hd"}, {"live", "canli"}}, "canli"},
                      StreamCase{"Only360And240", {{"36", "low"}, {"18", "mid"}}, "mid"},
                      StreamCase{"Only240", {{"36", "low"}}, "low"},
                      StreamCase{"OtherFormatsOnly", {{"43", "webm"}, {"137", "1080"}}, ""},
                      StreamCase{"Nothing", {}, ""}),
    testing::CaseName{});

}  // namespace
}  // namespace vlm::content
