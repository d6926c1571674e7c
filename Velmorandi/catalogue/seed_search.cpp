/*
 * Keeps a lower-cased copy of each title at its list position, so that a match can be reported as
 * an index into the caller's list.
 */
#include "Velmorandi/catalogue/seed_search.h"

#include "platform/foundation/text_case.h"

namespace vlm::catalogue {

SeedSearch::SeedSearch(const std::vector<MaizeProductsSubData>& products) {
    lowerTitles_.reserve(products.size());
    for (const auto& product : products) {
        lowerTitles_.push_back(foundation::lowercased(product.title));
    }
}

SeedSearch SeedSearch::ofTitles(const std::vector<std::string>& titles) {
    SeedSearch search{std::vector<MaizeProductsSubData>{}};
    search.lowerTitles_.reserve(titles.size());
    for (const auto& title : titles) {
        search.lowerTitles_.push_back(foundation::lowercased(title));
    }
    return search;
}

std::vector<int> SeedSearch::matches(const std::string& text) const {
    std::vector<int> hits;
    const std::string needle = foundation::lowercased(text);
    for (std::size_t index = 0; index < lowerTitles_.size(); ++index) {
        // A plain substring test: with the titles "Alfa" and "Beta", the text "ET" gives {1}. An
        // empty needle is found in every title, so it would return all indices.
        if (lowerTitles_[index].find(needle) != std::string::npos) {
            hits.push_back(static_cast<int>(index));
        }
    }
    return hits;
}

}  // namespace vlm::catalogue
