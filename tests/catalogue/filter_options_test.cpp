/*
 * Checks how filter choices become request paths and chip texts, and how the option lists are
 * filled, narrowed and chosen from. These functions work on a ModuleState passed in, so the tests
 * use local states and need neither server nor sign-in. The option tests follow the screen's
 * order: append a reply, narrow by typed text, choose a row. Names and ids are kept in parallel
 * lists, and the tests watch that they stay in step.
 */
#include "Velmorandi/catalogue/filter_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Velmorandi/catalogue/maize_all_view_controller.h"
#include "tests/support/case_name.h"

namespace vlm::testing {
namespace {

using namespace catalogue;

// --- the addresses of every catalogue command, by the choices stored ---

struct ChoiceCase {
    const char* name;
    // Ids as stored text. An empty string means that no choice was made, and its key is then left
    // out of the path.
    const char* plant;
    const char* group;
    const char* illness;
    const char* productsPath;  // the results screen's command
    // Chip texts in display order, which differs from the order of the keys in the path.
    std::vector<std::string> chips;
};

class FilteredProductsPathTest : public ::testing::TestWithParam<ChoiceCase> {};

// The results ask for every stored choice in one order, plant, group, disease, after
// "catalog"; the chips read group, plant, disease.
TEST_P(FilteredProductsPathTest, PathAndChipsFollowTheStoredChoices) {
    api::ModuleState state;
    state.selectedPlantId = GetParam().plant;
    // The name is set only when the id is not empty, tested by its first character, so id and name
    // are present or absent together as after a real choice.
    state.selectedPlantName = *GetParam().plant ? "Buğday" : "";
    state.selectedProductGroupId = GetParam().group;
    state.selectedProductGroupName = *GetParam().group ? "Fungisit" : "";
    state.selectedIllnessId = GetParam().illness;
    state.selectedIllnessName = *GetParam().illness ? "Külleme" : "";
    EXPECT_EQ(filteredProductsPath(state), GetParam().productsPath);
    EXPECT_EQ(chosenFilterChips(state), GetParam().chips);
    // A choice exists exactly when there is at least one chip, so the two functions must agree for
    // each row of the table.
    EXPECT_EQ(hasFilterChoice(state), !GetParam().chips.empty());
}

constexpr const char* kProducts = "/?do=productCatalog/products&catalog=product-catalog";

INSTANTIATE_TEST_SUITE_P(
    Choices, FilteredProductsPathTest,
    ::testing::Values(
        ChoiceCase{"None", "", "", "", kProducts, {}},
        ChoiceCase{"PlantOnly",
                   "11",
                   "",
                   "",
                   "/?do=productCatalog/products&catalog=product-catalog&plant=11",
                   {"Buğday"}},
        ChoiceCase{"GroupOnly",
                   "",
                   "51",
                   "",
                   "/?do=productCatalog/products&catalog=product-catalog&pgroup=51",
                   {"Fungisit"}},
        ChoiceCase{"IllnessOnly",
                   "",
                   "",
                   "102",
                   "/?do=productCatalog/products&catalog=product-catalog&illness=102",
                   {"Külleme"}},
        ChoiceCase{"PlantAndIllness",
                   "11",
                   "",
                   "102",
                   "/?do=productCatalog/products&catalog=product-catalog&plant=11&illness=102",
                   {"Buğday", "Külleme"}},
        ChoiceCase{"GroupAndIllness",
                   "",
                   "51",
                   "102",
                   "/?do=productCatalog/products&catalog=product-catalog&pgroup=51&illness=102",
                   {"Fungisit", "Külleme"}},
        ChoiceCase{"PlantAndGroup",
                   "11",
                   "51",
                   "",
                   "/?do=productCatalog/products&catalog=product-catalog&plant=11&pgroup=51",
                   {"Fungisit", "Buğday"}},
        ChoiceCase{"AllThree",
                   "11",
                   "51",
                   "102",
                   "/?do=productCatalog/products&catalog=product-catalog&plant=11&pgroup=51"
                   "&illness=102",
                   {"Fungisit", "Buğday", "Külleme"}}),
    CaseName{});

// The filter screen narrows by the one choice just made, its key before "catalog".
TEST(FilterCommandsTest, NarrowingCarriesOnlyTheLatestChoiceBeforeTheCatalogue) {
    // The whole path is compared because key order is part of the contract. Here the choice stands
    // before "catalog", while in the products path it comes after.
    EXPECT_EQ(std::string(kAllFiltersPath), "/?do=productCatalog/filters&catalog=product-catalog");
    EXPECT_EQ(narrowedFiltersPath(FilterCategory::Plant, "11"),
              "/?do=productCatalog/filters&plant=11&catalog=product-catalog");
    EXPECT_EQ(narrowedFiltersPath(FilterCategory::ProductGroup, "51"),
              "/?do=productCatalog/filters&pgroup=51&catalog=product-catalog");
    EXPECT_EQ(narrowedFiltersPath(FilterCategory::Illness, "102"),
              "/?do=productCatalog/filters&illness=102&catalog=product-catalog");
}

// The seed catalogues: "catalog" first, the maize group after it.
TEST(FilterCommandsTest, SeedListsAskByCatalogueAndMaizeGroup) {
    const std::string products = "/?do=productCatalog/products&catalog=";
    EXPECT_EQ(seedListPath("maize", ""), products + "maize-catalog");
    EXPECT_EQ(seedListPath("maize", "362"), products + "maize-catalog&pgroup=362");
    // The group applies to maize only: a group id left over from maize is dropped for canola.
    EXPECT_EQ(seedListPath("canola", "362"), products + "canola-catalog");
    // Without a seed catalogue there is nothing to ask for, and the path is empty rather than
    // incomplete.
    EXPECT_EQ(seedListPath(std::nullopt, ""), "");
}

TEST(FilterCommandsTest, UnknownCategoriesCountAsDiseases) {
    EXPECT_EQ(filterCategory(1), FilterCategory::Plant);
    EXPECT_EQ(filterCategory(2), FilterCategory::ProductGroup);
    // Zero, 7 and a missing value all fall back to Illness, the same as 3, so no number is
    // rejected.
    for (const std::optional<int> other : {std::optional<int>(3), std::optional<int>(0),
                                           std::optional<int>(7), std::optional<int>()})
        EXPECT_EQ(filterCategory(other), FilterCategory::Illness);
}

// --- options and the narrowing search ---

Filter reply() {
    // Two entries are incomplete on purpose: "Adsız" has no id and disease 102 has no name. The
    // plants mix dotted and dotless i for the search tests. In Pgroups the id comes last, unlike
    // in the other two types.
    Data data;
    data.plants = std::vector<Plants>{
        {11, "Buğday", "Tarla"},       {12, "MISIR", "Tarla"}, {std::nullopt, "Adsız", "Tarla"},
        {13, "mısır silajı", "Tarla"}, {14, "İncir", "Meyve"}, {15, "Incir Kurusu", "Meyve"}};
    data.illness = std::vector<Illness>{{101, "Septorya", "Hastalık"}, {102, std::nullopt, "-"}};
    data.pgroups = std::vector<Pgroups>{{"Fungisit", "BK", 51}};
    return {data, 200, std::nullopt};
}

std::string optionsAsText(api::ModuleState& state, FilterCategory category) {
    const OptionLists lists = optionLists(state, category);
    // Equal lengths are what ties a name to its id, since the two are matched by position alone.
    EXPECT_EQ(lists.names->size(), lists.ids->size());
    std::string text;
    for (std::size_t index = 0; index < lists.names->size(); ++index)
        text += (index ? ", " : "") + (*lists.names)[index] + "=" + (*lists.ids)[index];
    return text;
}

TEST(FilterOptionsTest, RepliesFillTheListsWithCompleteEntriesOnly) {
    api::ModuleState state;
    appendFilterOptions(state, reply());
    // Six plants go in and five come out. The entry without an id is dropped from both lists, so
    // the ids after it still line up.
    EXPECT_EQ(optionsAsText(state, FilterCategory::Plant),
              "Buğday=11, MISIR=12, mısır silajı=13, İncir=14, Incir Kurusu=15");
    EXPECT_EQ(optionsAsText(state, FilterCategory::Illness), "Septorya=101");
    EXPECT_EQ(optionsAsText(state, FilterCategory::ProductGroup), "Fungisit=51");
    // An empty reply adds nothing and removes nothing. Only clearFilterOptions empties the lists.
    appendFilterOptions(state, Filter{});
    EXPECT_EQ(optionsAsText(state, FilterCategory::ProductGroup), "Fungisit=51");
    clearFilterOptions(state);
    EXPECT_EQ(optionsAsText(state, FilterCategory::Plant), "");
}

struct NarrowCase {
    const char* name;
    // Applied one after another to the same state, so a later text searches only what the earlier
    // ones left.
    std::vector<std::string> typed;  // the texts after each keystroke
    const char* plants;
};

class NarrowFilterOptionsTest : public ::testing::TestWithParam<NarrowCase> {};

// Each keystroke narrows the list as it stands, by default Unicode lower-casing: "I" is
// "i" (never "ı"), and "İ" keeps its dot as a combining mark.
TEST_P(NarrowFilterOptionsTest, NamesAndIdsNarrowTogether) {
    api::ModuleState state;
    appendFilterOptions(state, reply());
    for (const auto& text : GetParam().typed)
        narrowFilterOptions(state, FilterCategory::Plant, text);
    EXPECT_EQ(optionsAsText(state, FilterCategory::Plant), GetParam().plants);
    // The typed text touches the plants alone; the diseases keep their full list.
    EXPECT_EQ(optionsAsText(state, FilterCategory::Illness), "Septorya=101");
}

// "MISIR" becomes "misir", which is not in "mısır silajı". "İ" becomes i plus a combining dot,
// found only in "İncir"; for the same reason "inc" misses "İncir", where the dot stands between i
// and n, and finds only "Incir Kurusu".
INSTANTIATE_TEST_SUITE_P(
    Texts, NarrowFilterOptionsTest,
    ::testing::Values(NarrowCase{"UpperCaseMisirFindsOnlyTheDottedSpelling", {"MISIR"}, "MISIR=12"},
                      NarrowCase{"DotlessSpellingFindsOnlyItself", {"mısır"}, "mısır silajı=13"},
                      NarrowCase{"DottedCapitalIFindsOnlyItself", {"İ"}, "İncir=14"},
                      NarrowCase{"PlainIFindsTheUndottedCapital", {"inc"}, "Incir Kurusu=15"},
                      NarrowCase{"DeletingALetterBringsNothingBack", {"b", "bu", "b"}, "Buğday=11"},
                      NarrowCase{"NoHitEmptiesTheCategory", {"zz"}, ""}),
    CaseName{});

TEST(FilterOptionsTest, AChoiceStoresTheIdOfTheNameShownInItsRow) {
    api::ModuleState state;
    appendFilterOptions(state, reply());
    // The search matches inside a name, not just at its start: "ır" leaves only "mısır silajı",
    // which moves from row 3 to row 0.
    narrowFilterOptions(state, FilterCategory::Plant, "ır");
    EXPECT_EQ(chooseFilterOption(state, FilterCategory::Plant, 0), "mısır silajı");
    // Row 0 now means id 13. In the unnarrowed list it would have been 11, so the row must be
    // looked up in the list as currently shown.
    EXPECT_EQ(state.selectedPlantId, "13");
    EXPECT_EQ(state.selectedFilterId, "13");
    chooseFilterOption(state, FilterCategory::ProductGroup, 0);
    EXPECT_EQ(state.selectedProductGroupName, "Fungisit");
    // Choosing a group leaves the plant choice in place, whereas selectedFilterId moves on to the
    // newest choice, from 13 to 51.
    EXPECT_EQ(state.selectedPlantId, "13");
    clearFilterChoices(state);
    EXPECT_FALSE(hasFilterChoice(state));
    // Clearing the choices does not touch selectedFilterId, and hasFilterChoice does not count it.
    // It still holds the last id chosen.
    EXPECT_EQ(state.selectedFilterId, "51");
}

}  // namespace
}  // namespace vlm::testing
