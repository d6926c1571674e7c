#pragma once

#include <string>
#include <vector>

#include "Velmorandi/catalogue/maize_products.h"

namespace vlm::catalogue {

// The seed list's search: the indices, in list order, of the products whose title,
// lower-cased, contains the search text, lower-cased (default Unicode case mapping). The
// titles are lower-cased once per list, so a keystroke costs one pass of substring searches
// over the list.
class SeedSearch {
  public:
    explicit SeedSearch(const std::vector<MaizeProductsSubData>& products);
    // The same rule over any list of titles (the whole plant-protection catalogue's); an
    // empty title never matches.
    static SeedSearch ofTitles(const std::vector<std::string>& titles);

    // The hits for a non-empty search text; an empty list gives none. (An empty text does
    // not filter: the screen shows the whole list then.)
    std::vector<int> matches(const std::string& text) const;

  private:
    std::vector<std::string> lowerTitles_;
};

}  // namespace vlm::catalogue
