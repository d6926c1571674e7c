/*
 * Works on the filter lists and choices held in the module state. A reply's entries are appended
 * to a name list and an id list per category, a search may narrow them, and choosing a row copies
 * its name and id into that category's choice. The stored ids then make the products command and
 * the stored names make the chips. A row number stands for the same option in both lists, so every
 * change here is made to both.
 */
#include "Velmorandi/catalogue/filter_options.h"

#include <utility>

#include "platform/foundation/text_case.h"

namespace vlm::catalogue {
namespace {

// A template because Plants, Illness and Pgroups are unrelated types that share only the field
// names used here.
template <class Entry>
void appendEntries(const std::optional<std::vector<Entry>>& entries, OptionLists lists) {
    if (!entries)
        return;
    for (const auto& entry : *entries) {
        // Skips the entry before either list is touched: an entry with id 7 but no name adds
        // nothing to names or ids, so later rows still match.
        if (!entry.name || !entry.id)
            continue;
        lists.names->push_back(*entry.name);
        lists.ids->push_back(std::to_string(*entry.id));
    }
}

const char* filterKey(FilterCategory category) {
    switch (category) {
        case FilterCategory::Plant:
            return "plant";
        case FilterCategory::ProductGroup:
            return "pgroup";
        case FilterCategory::Illness:
            break;
    }
    return "illness";
}

}  // namespace

// An empty optional compares unequal to 1 and to 2, so it reaches the last return without a
// separate test.
FilterCategory filterCategory(const std::optional<int>& selected) {
    if (selected == 1)
        return FilterCategory::Plant;
    if (selected == 2)
        return FilterCategory::ProductGroup;
    return FilterCategory::Illness;
}

// The pointers lead into state itself: writing through them changes the module state, and they
// must not outlive it.
OptionLists optionLists(api::ModuleState& state, FilterCategory category) {
    switch (category) {
        case FilterCategory::Plant:
            return {&state.plantNames, &state.plantIds};
        case FilterCategory::ProductGroup:
            return {&state.productGroupNames, &state.productGroupIds};
        case FilterCategory::Illness:
            break;
    }
    return {&state.illnessNames, &state.illnessIds};
}

// Only the lists are emptied; the stored choices stay.
void clearFilterOptions(api::ModuleState& state) {
    for (auto category :
         {FilterCategory::Plant, FilterCategory::ProductGroup, FilterCategory::Illness}) {
        const OptionLists lists = optionLists(state, category);
        lists.names->clear();
        lists.ids->clear();
    }
}

// Afterwards filteredProductsPath adds no choice part and chosenFilterChips returns no chips.
void clearFilterChoices(api::ModuleState& state) {
    state.selectedPlantId.clear();
    state.selectedProductGroupId.clear();
    state.selectedIllnessId.clear();
    state.selectedPlantName.clear();
    state.selectedProductGroupName.clear();
    state.selectedIllnessName.clear();
}

// Adds to what the lists already hold, so the same reply appended twice shows every option twice;
// call clearFilterOptions first for a fresh list.
void appendFilterOptions(api::ModuleState& state, const Filter& reply) {
    if (!reply.data)
        return;
    appendEntries(reply.data->plants, optionLists(state, FilterCategory::Plant));
    appendEntries(reply.data->illness, optionLists(state, FilterCategory::Illness));
    appendEntries(reply.data->pgroups, optionLists(state, FilterCategory::ProductGroup));
}

// The options that do not match are dropped from the state, so a shorter text later does not bring
// them back until the lists are filled again. With names "Wheat", "Maize" and ids "4", "9", the
// text "MA" leaves "Maize" and "9". An empty text is found in every name and keeps all.
void narrowFilterOptions(api::ModuleState& state, FilterCategory category,
                         const std::string& text) {
    const OptionLists lists = optionLists(state, category);
    const std::string needle = foundation::lowercased(text);
    std::vector<std::string> names;
    std::vector<std::string> ids;
    for (std::size_t index = 0; index < lists.names->size(); ++index) {
        if (foundation::lowercased((*lists.names)[index]).find(needle) == std::string::npos)
            continue;
        names.push_back((*lists.names)[index]);
        ids.push_back((*lists.ids)[index]);
    }
    *lists.names = std::move(names);
    *lists.ids = std::move(ids);
}

std::string chooseFilterOption(api::ModuleState& state, FilterCategory category, int row) {
    const OptionLists lists = optionLists(state, category);
    // A negative row becomes a huge index, which at() rejects with std::out_of_range like any row
    // past the end. Both reads come before the first write, so a bad row leaves the state
    // unchanged.
    const auto index = static_cast<std::size_t>(row);
    const std::string name = lists.names->at(index);
    const std::string id = lists.ids->at(index);
    state.selectedFilterId = id;
    switch (category) {
        case FilterCategory::Plant:
            state.selectedPlantId = id;
            state.selectedPlantName = name;
            break;
        case FilterCategory::ProductGroup:
            state.selectedProductGroupId = id;
            state.selectedProductGroupName = name;
            break;
        case FilterCategory::Illness:
            state.selectedIllnessId = id;
            state.selectedIllnessName = name;
            break;
    }
    return name;
}

// For Plant and id "12" this gives "/?do=productCatalog/filters&plant=12&catalog=product-catalog".
std::string narrowedFiltersPath(FilterCategory category, const std::string& id) {
    return std::string("/?do=productCatalog/filters&") + filterKey(category) + "=" + id +
           "&catalog=product-catalog";
}

std::string filteredProductsPath(const api::ModuleState& state) {
    std::string path = "/?do=productCatalog/products&catalog=product-catalog";
    const std::pair<const char*, const std::string*> parts[] = {
        {"&plant=", &state.selectedPlantId},
        {"&pgroup=", &state.selectedProductGroupId},
        {"&illness=", &state.selectedIllnessId},
    };
    for (const auto& [key, id] : parts) {
        // A category without a choice is left out altogether: plant "12" and illness "5" add
        // "&plant=12&illness=5", with no empty pgroup part.
        if (!id->empty())
            path += key + *id;
    }
    return path;
}

// Built from the names, not the ids, and in the order of the chips, which differs from that of the
// path.
std::vector<std::string> chosenFilterChips(const api::ModuleState& state) {
    std::vector<std::string> chips;
    for (const std::string* name :
         {&state.selectedProductGroupName, &state.selectedPlantName, &state.selectedIllnessName}) {
        if (!name->empty())
            chips.push_back(*name);
    }
    return chips;
}

// Tests the same three ids as filteredProductsPath, so it is true exactly when that path carries
// at least one choice.
bool hasFilterChoice(const api::ModuleState& state) {
    return !state.selectedPlantId.empty() || !state.selectedIllnessId.empty() ||
           !state.selectedProductGroupId.empty();
}

}  // namespace vlm::catalogue
