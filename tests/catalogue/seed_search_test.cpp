/*
 * Checks that SeedSearch returns the list positions of the titles containing a text, whatever the
 * case of either, by running each search over the same five seeds, and that an empty list gives no
 * hits.
 */
#include "Velmorandi/catalogue/seed_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/case_name.h"

namespace vlm::testing {
namespace {

using catalogue::MaizeProductsSubData;
using catalogue::SeedSearch;

std::vector<MaizeProductsSubData> seeds() {
    std::vector<MaizeProductsSubData> products;
    for (const char* title : {"Kalin P9", "DKC 5783", "Pioneer Mısır", "ISTANBUL", "İnci 21"}) {
        // The ids run from 1 to 5 while the expected hits are positions from 0 to 4. A search
        // returning ids would therefore fail: "57" must give 1, the position of "DKC 5783", and
        // not its id 2.
        products.push_back({static_cast<long long>(products.size() + 1), title, "Grup", ""});
    }
    return products;
}

struct SearchCase {
    const char* name;
    const char* text;
    std::vector<int> hits;
};

class SeedSearchTest : public ::testing::TestWithParam<SearchCase> {};

TEST_P(SeedSearchTest, HitsAreTheTitlesContainingTheTextInListOrder) {
    EXPECT_EQ(SeedSearch(seeds()).matches(GetParam().text), GetParam().hits);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SeedSearchTest,
    ::testing::Values(
        SearchCase{"UpperCaseTextFindsLowerCaseTitle", "KALIN", {0}},
        SearchCase{"LowerCaseTextFindsUpperCaseTitle", "stanbul", {3}},
        // Default case mapping, not the Turkish one: I becomes i, so "i" finds "ISTANBUL".
        SearchCase{"DottedIFindsUpperCaseI", "i", {0, 2, 3, 4}},
        SearchCase{"DotlessIFindsOnlyDotlessI", "ı", {2}},
        SearchCase{"DigitsInTheMiddle", "57", {1}}, SearchCase{"NoHit", "buğday", {}}),
    CaseName{});

TEST(SeedSearchEmptyListTest, EmptyListGivesNoHits) {
    EXPECT_TRUE(SeedSearch({}).matches("a").empty());
}

}  // namespace
}  // namespace vlm::testing
