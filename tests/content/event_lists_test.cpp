/*
 * Checks how an events reply becomes slides, an empty state and table sections, with no screen
 * involved. Helpers build event arrays with chosen gaps in their pictures, the cases run them
 * through eventLists, and the slides are compared as one comma-separated text. A last test tells
 * events apart by their ids to fix the order inside the groups.
 */
#include "Velmorandi/content/event_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/case_name.h"

namespace vlm::content {
namespace {

// A null image still writes the image key, which is a different case from an event without the
// key.
json::Json eventWith(const json::Json& image) {
    return {{"id", 1}, {"image", image}};
}

// count events whose pictures are "p1", "p2", ...; the positions in noPicture (from 1) have
// a null image, those in noKey no image key.
json::Json events(int count, std::vector<int> noPicture = {}, std::vector<int> noKey = {}) {
    // Starting from an array makes a count of 0 give an empty list and not null.
    json::Json list = json::Json::array();
    for (int i = 1; i <= count; ++i) {
        // noKey is looked at first, so a position in both lists gets no image key.
        if (std::find(noKey.begin(), noKey.end(), i) != noKey.end())
            list.push_back({{"id", i}});
        else if (std::find(noPicture.begin(), noPicture.end(), i) != noPicture.end())
            list.push_back(eventWith(nullptr));
        else
            list.push_back(eventWith("p" + std::to_string(i)));
    }
    return list;
}

std::string joined(const std::vector<std::string>& slides) {
    std::string text;
    for (const auto& slide : slides)
        text += (text.empty() ? "" : ",") + slide;
    return text;
}

struct SlideCase {
    const char* name;
    // The value under "data" in the reply, with the groups ongoing, coming and past; it may be
    // null as a whole.
    json::Json data;
    const char* slides;
    bool emptyState;
    // At least 1 in these cases, even when there is no event.
    int sections;
    const char* firstSection;  // "active" or "past"
};

class EventListsTest : public ::testing::TestWithParam<SlideCase> {};

TEST_P(EventListsTest, SlidesEmptyStateAndSections) {
    const EventLists lists = eventLists({{"status", 200}, {"data", GetParam().data}});
    EXPECT_EQ(joined(lists.slides), GetParam().slides);
    EXPECT_EQ(lists.showsEmptyState, GetParam().emptyState);
    EXPECT_EQ(eventSectionCount(lists), GetParam().sections);
    EXPECT_EQ(showsActiveEvents(lists, 0), std::string(GetParam().firstSection) == "active");
}

// The limit counts events, not pictures: of twelve events the first eleven give slides, and when
// the third has a null image the result is p1, p2, p4 to p11, ten slides with no p12 moving up.
// Slides of several groups follow each other and equal names stay, as in "p1,p1,p2". A null group
// counts like an empty one. Events without pictures still prevent the empty state.
INSTANTIATE_TEST_SUITE_P(
    Cases, EventListsTest,
    ::testing::Values(SlideCase{"TwelveEventsGiveEleven",
                                {{"ongoing", events(12)}},
                                "p1,p2,p3,p4,p5,p6,p7,p8,p9,p10,p11",
                                false,
                                1,
                                "active"},
                      SlideCase{"ThirdWithoutPictureLeavesAGap",
                                {{"coming", events(12, {3})}},
                                "p1,p2,p4,p5,p6,p7,p8,p9,p10,p11",
                                false,
                                1,
                                "active"},
                      SlideCase{"MissingImageKeyGivesNoSlide",
                                {{"ongoing", events(2, {}, {1})}},
                                "p2",
                                false,
                                1,
                                "active"},
                      SlideCase{"OnlyPastEvents", {{"past", events(2)}}, "p1,p2", false, 1, "past"},
                      SlideCase{"CurrentThenPast",
                                {{"ongoing", events(1)}, {"past", events(2)}},
                                "p1,p1,p2",
                                false,
                                2,
                                "active"},
                      SlideCase{"OnlyNullPicturesStillNotEmpty",
                                {{"coming", events(2, {1, 2})}},
                                "",
                                false,
                                1,
                                "active"},
                      SlideCase{"NoEventsAtAll",
                                {{"ongoing", nullptr}, {"coming", json::Json::array()}},
                                "",
                                true,
                                1,
                                "past"},
                      SlideCase{"DataMissing", nullptr, "", true, 1, "past"}),
    testing::CaseName{});

TEST(EventListsOrderTest, OngoingComeBeforeComingAndPastKeepsServerOrder) {
    // The reply names past first and ongoing last, so the expected order cannot come from the
    // order written here.
    const json::Json reply = {{"data",
                               {{"past", {{{"id", "p1"}}, {{"id", "p2"}}}},
                                {"coming", {{{"id", "c1"}}}},
                                {"ongoing", {{{"id", "o1"}}}}}}};
    const EventLists lists = eventLists(reply);
    ASSERT_EQ(lists.active.size(), 2u);
    EXPECT_EQ(lists.active[0]["id"], "o1");
    EXPECT_EQ(lists.active[1]["id"], "c1");
    // With active events present they take section 0 and the past ones section 1; its second event
    // is "p2".
    EXPECT_EQ(eventsOfSection(lists, 1).at(1)["id"], "p2");
}

}  // namespace
}  // namespace vlm::content
