/*
 * Checks the logic behind the maker's info page without a screen: splitting elements into section
 * titles and two texts, working out which titles are open after a header tap, and decoding the
 * elements from JSON. Each part has its own case table. Sections are known by their title text and
 * not by their index, which decides what happens when two titles are equal.
 */
#include "Velmorandi/content/info_element.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/json/decode.h"
#include "tests/support/case_name.h"

namespace vlm::content::maker {
namespace {

// count elements "e0", "e1", ...; the positions in mains are of type "main".
std::vector<InfoElement> document(int count, std::vector<int> mains) {
    // Each text holds its own position, so an expected result shows which elements were taken.
    std::vector<InfoElement> elements;
    for (int i = 0; i < count; ++i) {
        InfoElement element;
        element.content = "e" + std::to_string(i);
        element.type = std::find(mains.begin(), mains.end(), i) != mains.end()
                           ? InfoElement::TypeEnum::Main
                           : InfoElement::TypeEnum::Standard;
        elements.push_back(element);
    }
    return elements;
}

// The expected text for the given positions: block({1, 2}) is "  e1", an empty line, "  e2" and an
// empty line. No positions give an empty text.
std::string block(std::vector<int> positions) {
    std::string text;
    for (int position : positions)
        text += "  e" + std::to_string(position) + "\n\n";
    return text;
}

struct SectionCase {
    const char* name;
    int count;
    std::vector<int> mains;
    std::vector<std::string> sections;
    std::string items1;
    std::string items2;
};

class InfoSectionsTest : public ::testing::TestWithParam<SectionCase> {};

TEST_P(InfoSectionsTest, SectionsFromMainElementsAndTextsByPosition) {
    const InfoSections built = infoSections(document(GetParam().count, GetParam().mains));
    EXPECT_EQ(built.section, GetParam().sections);
    EXPECT_EQ(built.items1, GetParam().items1);
    EXPECT_EQ(built.items2, GetParam().items2);
}

// Titles go by type but the texts go by position. With fifteen elements, 1 to 11 form the first
// text and 13 and 14 the second. With thirteen, element 5 is a title and stays in the first text
// as well, while element 12 is in neither text although it is not a title. Without a main element,
// e0 appears nowhere. Short documents just give shorter or empty texts.
INSTANTIATE_TEST_SUITE_P(
    Cases, InfoSectionsTest,
    ::testing::Values(SectionCase{"Fifteen",
                                  15,
                                  {0, 12},
                                  {"e0", "e12"},
                                  block({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}),
                                  block({13, 14})},
                      SectionCase{"ThirteenLeaveTheLaterTextEmpty",
                                  13,
                                  {0, 5},
                                  {"e0", "e5"},
                                  block({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}),
                                  ""},
                      SectionCase{"NoMainGivesNoSection", 3, {}, {}, block({1, 2}), ""},
                      SectionCase{"Empty", 0, {}, {}, "", ""},
                      SectionCase{"Single", 1, {0}, {"e0"}, "", ""}),
    testing::CaseName{});

struct TapCase {
    const char* name;
    std::vector<std::string> section;
    std::vector<std::string> open;
    // An index into section, while open and after hold titles.
    int tapped;
    std::vector<std::string> after;
};

class InfoHeaderTapTest : public ::testing::TestWithParam<TapCase> {};

TEST_P(InfoHeaderTapTest, OneSectionOpensAtATime) {
    EXPECT_EQ(openSectionsAfterTap(GetParam().section, GetParam().open, GetParam().tapped),
              GetParam().after);
}

// With "A" open, a tap on "B" only closes "A", and opening "B" needs a second tap. Equal titles
// cannot be told apart: a tap on index 1 of {"A", "A"} puts one "A" in the open list, which stands
// for both, and a tap on index 0 closes both again.
INSTANTIATE_TEST_SUITE_P(
    Cases, InfoHeaderTapTest,
    ::testing::Values(TapCase{"NoneOpenOpensTapped", {"A", "B"}, {}, 1, {"B"}},
                      TapCase{"OpenTappedCloses", {"A", "B"}, {"B"}, 1, {}},
                      TapCase{"OtherOpenClosesAll", {"A", "B"}, {"A"}, 1, {}},
                      TapCase{"SameTitlesOpenTogether", {"A", "A"}, {}, 1, {"A"}},
                      TapCase{"SameTitlesCloseTogether", {"A", "A"}, {"A"}, 0, {}}),
    testing::CaseName{});

struct DecodeCase {
    const char* name;
    json::Json document;
    bool decodes;
};

class InfoElementDecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(InfoElementDecodeTest, UnknownOrMissingValuesFailTheWholeDocument) {
    const auto decoded =
        json::decodeRecord<std::vector<InfoElement>>(GetParam().document, "InfoElementTest");
    EXPECT_EQ(decoded.has_value(), GetParam().decodes);
}

// Fills all three keys, so a case differs only in the item or type it passes.
json::Json element(const char* item, const char* type) {
    return {{"item", item}, {"type", type}, {"content", "metin"}};
}

// One bad element loses the good ones too: in "UnknownItem" the first element is valid and the
// result is still empty. An empty list does decode, so it must not be taken for a failure.
// "MissingContent" is written out by hand because element() always sets the content.
INSTANTIATE_TEST_SUITE_P(
    Cases, InfoElementDecodeTest,
    ::testing::Values(
        DecodeCase{"AllKinds",
                   {element("headline", "main"), element("paragraph", "standard"),
                    element("paragraph", "subtitle")},
                   true},
        DecodeCase{
            "UnknownItem", {element("headline", "main"), element("image", "standard")}, false},
        DecodeCase{"UnknownType", {element("headline", "title")}, false},
        DecodeCase{"MissingContent", {{{"item", "headline"}, {"type", "main"}}}, false},
        DecodeCase{"NotAList", {{"item", "headline"}}, false},
        DecodeCase{"EmptyList", json::Json::array(), true}),
    testing::CaseName{});

}  // namespace
}  // namespace vlm::content::maker
