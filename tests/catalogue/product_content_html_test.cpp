/*
 * Checks how product texts from a JSON reply become HTML, in two steps. contentFragments gives one
 * string per content item by joining its headline, list, paragraph and table texts, and
 * contentHTML puts a fragment into a full page of a given width. The helpers build replies from
 * the inside out: item, then contentItem, then reply. The rules for a single content item sit in a
 * table of small inputs, and the tests after it cover whole replies and the page.
 */
#include "Velmorandi/catalogue/product_content_html.h"

#include "tests/catalogue/catalogue_test.h"

namespace vlm::testing {
namespace {

using json::Json;

// The type doubles as the name of the member that holds the texts. Cases where the two differ, or
// where the type is missing, write their JSON by hand, because this helper cannot express them.
Json item(const char* type, Json texts) {
    return {{"type", type}, {"data", {{type, std::move(texts)}}}};
}
Json contentItem(Json dataItems) {
    return {{"header", "Başlık"}, {"data", std::move(dataItems)}};
}
json::Tree reply(Json contents) {
    return json::Tree(Json{{"status", 200}, {"data", {{"contents", std::move(contents)}}}});
}

struct FragmentCase {
    std::string name;
    Json dataItems;
    std::string expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name on failure, where it
// would otherwise dump the struct's bytes.
void PrintTo(const FragmentCase& tested, std::ostream* out) {
    *out << tested.name;
}

class ContentFragmentTest : public ::testing::TestWithParam<FragmentCase> {};

TEST_P(ContentFragmentTest, BuildsTheFragmentOfOneContentItem) {
    const auto& tested = GetParam();
    const auto tree = reply(Json::array({contentItem(tested.dataItems)}));
    EXPECT_EQ(catalogue::contentFragments(tree), std::vector<std::string>{tested.expected});
}

// In a raw string the backslashes are real characters: one before each quote and two between a and
// b. All four must go, which leaves plain quotes around doz and the text ab.
const char* kTable = R"(<table class=\"doz\"><tr><td>a\\b</td></tr></table>)";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rules, ContentFragmentTest, ::testing::Values(
    FragmentCase{"HeadlineThenList", Json::array({item("headline", {"A"}), item("list", {"x", "y"})}), "<h3>A</h3><li>x</li><li>y</li>"},
    FragmentCase{"TwoParagraphs", Json::array({item("paragraph", {"A", "B"})}), "<p>A</p><p>B</p>"},
    FragmentCase{"TableReplacesEarlierItems", Json::array({item("paragraph", {"A"}), item("table", {"<table></table>"})}), "<table></table>"},
    FragmentCase{"ItemsAfterTableAppend", Json::array({item("table", {"<table></table>"}), item("paragraph", {"A"})}), "<table></table><p>A</p>"},
    FragmentCase{"TableBackslashesRemoved", Json::array({item("table", {kTable})}), R"(<table class="doz"><tr><td>ab</td></tr></table>)"},
    FragmentCase{"TableUsesFirstTextOnly", Json::array({item("table", {"<i>1</i>", "<i>2</i>"})}), "<i>1</i>"},
    FragmentCase{"MarkupNotEscaped", Json::array({item("paragraph", {"<b>Doz</b> & süre"})}), "<p><b>Doz</b> & süre</p>"},
    FragmentCase{"TypeComparedExactly", Json::array({item("List", {"x"}), item("image", {"y"})}), ""},
    FragmentCase{"NoTypeNothing", Json::array({Json{{"data", {{"list", {"x"}}}}}}), ""},
    FragmentCase{"MemberOfOtherNameNothing", Json::array({Json{{"type", "list"}, {"data", {{"paragraph", {"x"}}}}}}), ""},
    FragmentCase{"NonTextElementsSkipped", Json::array({item("list", {"x", 3, nullptr, Json::object(), "y"})}), "<li>x</li><li>y</li>"},
    FragmentCase{"TableWithoutTextKeepsFragment", Json::array({item("headline", {"A"}), item("table", {5})}), "<h3>A</h3>"},
    FragmentCase{"EmptyTableKeepsFragment", Json::array({item("headline", {"A"}), item("table", Json::array())}), "<h3>A</h3>"},
    FragmentCase{"NoDataItems", Json::array(), ""}),
    caseName<FragmentCase>);
// clang-format on

TEST(ContentFragmentsTest, OneFragmentPerContentItemInOrder) {
    // The middle item has a header but no data and still gets an empty fragment, so positions in
    // the result match those in contents.
    const auto tree = reply(
        Json::array({contentItem(Json::array({item("headline", {"A"})})), Json{{"header", "Boş"}},
                     contentItem(Json::array({item("list", {"x"})}))}));
    EXPECT_EQ(catalogue::contentFragments(tree),
              (std::vector<std::string>{"<h3>A</h3>", "", "<li>x</li>"}));
}

// An object in place of the array still gives one fragment per member, but both are empty, even
// for a, whose list would give text inside an array.
TEST(ContentFragmentsTest, ContentsObjectGivesEmptyFragmentPerMember) {
    const auto tree =
        reply(Json{{"a", contentItem(Json::array({item("list", {"x"})}))}, {"b", Json::object()}});
    EXPECT_EQ(catalogue::contentFragments(tree), (std::vector<std::string>{"", ""}));
}

// A missing reply, a null data and a text in place of contents each give an empty list, not a list
// with one empty string.
TEST(ContentFragmentsTest, NoReplyOrNoContentsGivesNoFragments) {
    EXPECT_TRUE(catalogue::contentFragments(std::nullopt).empty());
    EXPECT_TRUE(catalogue::contentFragments(json::Tree(Json{{"data", nullptr}})).empty());
    EXPECT_TRUE(catalogue::contentFragments(reply("metin")).empty());
}

// The page is compared to the last character, so a change to the template needs the same change
// here. The fragment's own line break passes through unaltered.
TEST(ContentHtmlTest, WrapsTheFragmentInThePageTemplate) {
    const std::string expected =
        "<html>\n"
        "<head>\n"
        "<meta name=\"viewport\", content=\"width=343.0, initial-scale=1, minimum-scale=1, "
        "maximum-scale=1, user-scalable=no\">\n"
        "<style>\n"
        "body { font-size: 100%; text-align: justify;}\n"
        "p { margin:0 !important; }\n"
        "span { line-height:normal !important }\n"
        "table { width: 100% !important;}\n"
        "img { max-width:100%; width: 100%; height:auto; padding:0; border:0; margin:0; "
        "vertical-align:bottom;}\n"
        "</style>\n"
        "</head>\n"
        "<body>\n"
        "<p>A</p>\n<p>B</p>\n"
        "</body>\n"
        "</html>";
    EXPECT_EQ(catalogue::contentHTML("<p>A</p>\n<p>B</p>", 343), expected);
}

TEST(ContentHtmlTest, WritesTheWidthWithItsFraction) {
    auto viewport = [](double width) {
        const auto page = catalogue::contentHTML("", width);
        // Skips the six characters of "width=" and reads up to the next comma, so 343 gives
        // "343.0". The viewport tag holds the first "width=" in the page, ahead of the style
        // rules.
        const auto start = page.find("width=") + 6;
        return page.substr(start, page.find(',', start) - start);
    };
    EXPECT_EQ(viewport(343), "343.0");
    EXPECT_EQ(viewport(358.5), "358.5");
    EXPECT_EQ(viewport(359), "359.0");
    EXPECT_EQ(viewport(0.1), "0.1");
}

TEST(ContentHtmlTest, EmptyFragmentLeavesAnEmptyBodyLine) {
    const auto page = catalogue::contentHTML("", 100);
    EXPECT_NE(page.find("<body>\n\n</body>\n</html>"), std::string::npos);
    EXPECT_FALSE(page.ends_with("\n"));
}

}  // namespace
}  // namespace vlm::testing
