#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Velmorandi/api/module_state.h"
#include "Velmorandi/catalogue/catalogue_records.h"

// The rules of the plant-protection filter screen and its results as functions over the
// module state: the option lists, the narrowing search, the choices and the commands they
// make.
namespace vlm::catalogue {

enum class FilterCategory { Plant = 1, ProductGroup = 2, Illness = 3 };

// The open category as the options table and a choice take it: 1 and 2 as they are,
// anything else (none included) as 3.
FilterCategory filterCategory(const std::optional<int>& selected);

// The name and id lists of a category, kept the same length.
struct OptionLists {
    std::vector<std::string>* names;
    std::vector<std::string>* ids;
};
OptionLists optionLists(api::ModuleState& state, FilterCategory category);

// Empties all six option lists.
void clearFilterOptions(api::ModuleState& state);
// Empties the three chosen ids and names.
void clearFilterChoices(api::ModuleState& state);
// Appends the options of reply: plants, then diseases, then product groups, each entry
// with both a name and an id (entries without one are left out).
void appendFilterOptions(api::ModuleState& state, const Filter& reply);

// Keeps, in order, the options of category whose name contains text (both lower-cased by
// the default Unicode rules, so "I" is "i" and never "ı").
void narrowFilterOptions(api::ModuleState& state, FilterCategory category, const std::string& text);

// Stores the option at row of category as its choice; returns its name.
std::string chooseFilterOption(api::ModuleState& state, FilterCategory category, int row);

inline constexpr const char* kAllFiltersPath =
    "/?do=productCatalog/filters&catalog=product-catalog";
// The options that go with one chosen id of category.
std::string narrowedFiltersPath(FilterCategory category, const std::string& id);
// The products of every stored choice: plant, product group, then disease.
std::string filteredProductsPath(const api::ModuleState& state);
// The chips of the stored choices: product group, plant, then disease.
std::vector<std::string> chosenFilterChips(const api::ModuleState& state);
bool hasFilterChoice(const api::ModuleState& state);

}  // namespace vlm::catalogue
