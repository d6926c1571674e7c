#pragma once

#include <string>

#include "Velmorandi/catalogue/catalogue_fetch.h"

namespace vlm::catalogue {

// Fetcher of a seed product list (maize or canola), decoded as MaizeProducts into
// maizeProductsResponse. Made for one call; the call in flight holds only the completion.
class GetMaizeAllProduct {
  public:
    using Completion = RecordCompletion<MaizeProducts>;

    // GET of the API base followed by path, e.g.
    // "/?do=productCatalog/products&catalog=maize-catalog" (and "&pgroup=" with a group id).
    void getMaizeProducts(const std::string& path, Completion completion) const;
};

}  // namespace vlm::catalogue
