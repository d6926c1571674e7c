/*
 * Checks how the items of one catalogue block become the views of its open row, and which picture
 * addresses a block yields. Small builders make the JSON items, a parameterised test passes them
 * to openBlockViews with a catalogue and a row index, and viewsAsText flattens the result so that
 * kind, order and texts are compared as one string. A separate test covers blockPictureAddresses,
 * which takes no catalogue.
 */
#include "Velmorandi/catalogue/maize_detail_blocks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/json/json.h"
#include "tests/support/case_name.h"

namespace vlm::testing {
namespace {

using catalogue::BlockView;
using catalogue::openBlockViews;
using json::Json;

Json image(const char* src) {
    return {{"type", "image"}, {"data", {{"image", {{"src", src}}}}}};
}
// A null src leaves the key out altogether, instead of storing a null under it, so a case can
// describe a box that has no picture.
Json box(const char* title, const char* body, Json src) {
    Json content = {{"title", title}, {"description", body}};
    if (!src.is_null())
        content["src"] = src;
    return {{"type", "contentBox"}, {"data", {{"contentBox", content}}}};
}
Json paragraph(const char* text) {
    return {{"type", "paragraph"}, {"data", {{"paragraph", Json::array({text})}}}};
}
Json headline(const char* text) {
    return {{"type", "headline"}, {"data", {{"headline", Json::array({text})}}}};
}

// The views as text: "img <src>", "box <title>/<detail>/<src>", "canola <heading>/<body>".
std::string viewsAsText(const std::vector<BlockView>& views) {
    std::string text;
    for (const auto& view : views) {
        if (!text.empty())
            text += "; ";
        switch (view.kind) {
            case BlockView::Kind::Picture:
                text += "img " + view.imageAddress;
                break;
            case BlockView::Kind::ContentBox:
                text += "box " + view.title + "/" + view.detail + "/" + view.imageAddress;
                break;
            case BlockView::Kind::CanolaBox:
                text += "canola " + view.canolaTitle + "/" + view.detail;
                break;
        }
    }
    return text;
}

struct BlockCase {
    const char* name;
    const char* catalogue;  // "" for none
    // Row of the block in the table. The maize cases expect the same views for 0 and 1, while
    // canola pairs texts in row 0 and shows only a picture in row 1.
    int selectedIndex;
    Json items;
    const char* views;
};

class OpenBlockViewsTest : public ::testing::TestWithParam<BlockCase> {};

TEST_P(OpenBlockViewsTest, ItemsBecomeTheViewsOfTheCataloguesRules) {
    const json::Tree block(Json{{"header", "Başlık"}, {"data", GetParam().items}});
    // The empty string of the last case turns into nullopt, so that case tests the absence of a
    // catalogue and not an empty name.
    const std::optional<std::string> catalogue =
        *GetParam().catalogue ? std::optional<std::string>(GetParam().catalogue) : std::nullopt;
    EXPECT_EQ(viewsAsText(openBlockViews(block.root(), catalogue, GetParam().selectedIndex)),
              GetParam().views);
}

const Json kMixed =
    Json::array({image("https://x.test/a.png"),
                 box("Olgunlaşma", "FAO 650", "https://x.test/b.png"), paragraph("görünmez")});
// Five items, an odd number: 1 and 2 make the first view, 3 and 4 the second, and the fifth has no
// partner and drops out. The body comes before its heading in each pair.
const Json kFivePairs =
    Json::array({paragraph("gövde 1"), headline("başlık 1"), paragraph("gövde 2"),
                 headline("başlık 2"), paragraph("tek kalan")});

INSTANTIATE_TEST_SUITE_P(
    Rules, OpenBlockViewsTest,
    ::testing::Values(
        BlockCase{"MaizeTypesPictureBoxAndSkippedParagraph", "maize", 0, kMixed,
                  "img https://x.test/a.png; box Olgunlaşma/FAO 650/https://x.test/b.png"},
        BlockCase{"MaizeBoxWithoutPictureKeepsItsTexts", "maize", 0,
                  Json::array({box("Boy", "Orta", nullptr)}), "box Boy/Orta/"},
        BlockCase{"MaizeItemWithoutTypeIsSkipped", "maize", 0,
                  Json::array({Json{{"data", Json::object()}}, image("u")}), "img u"},
        BlockCase{"MaizeSecondRowFollowsTheSameRules", "maize", 1, kMixed,
                  "img https://x.test/a.png; box Olgunlaşma/FAO 650/https://x.test/b.png"},
        BlockCase{"CanolaPairsBodyFirstHeadingSecondOddItemLeftOut", "canola", 0, kFivePairs,
                  "canola başlık 1/gövde 1; canola başlık 2/gövde 2"},
        BlockCase{"CanolaOneItemShowsNothing", "canola", 2, Json::array({paragraph("yalnız")}), ""},
        BlockCase{"CanolaRowOneShowsOnlyTheFirstItemsPicture", "canola", 1,
                  Json::array({image("https://x.test/tarla.png"), image("https://x.test/2.png"),
                               paragraph("p")}),
                  "img https://x.test/tarla.png"},
        BlockCase{"CanolaRowOneWithoutAPictureShowsAnEmptyOne", "canola", 1, kFivePairs, "img "},
        BlockCase{"OtherCatalogueShowsNothing", "", 0, kMixed, ""}),
    CaseName{});

// Only items of type image count: the box has the src "b", yet the result is a and c. An object
// with no data gives an empty list.
TEST(BlockPictureAddressesTest, EveryImageItemInOrder) {
    const json::Tree block(
        Json{{"data", Json::array({image("a"), box("t", "d", "b"), image("c")})}});
    EXPECT_EQ(catalogue::blockPictureAddresses(block.root()), (std::vector<std::string>{"a", "c"}));
    EXPECT_TRUE(catalogue::blockPictureAddresses(json::Tree(Json::object()).root()).empty());
}

}  // namespace
}  // namespace vlm::testing
