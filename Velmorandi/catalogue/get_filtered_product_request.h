#pragma once

#include <string>

#include "Velmorandi/catalogue/catalogue_fetch.h"

namespace vlm::catalogue {

// Fetcher of the filtered product list, decoded as FilteredProduct into
// filteredProductsResponse. Made for one call; the call in flight holds only the completion.
class GetFilteredProductRequest {
  public:
    using Completion = RecordCompletion<FilteredProduct>;

    // GET of the API base followed by path: "/?do=productCatalog/products&catalog=product-catalog"
    // and the chosen "&plant=", "&pgroup=" and "&illness=" parts.
    void getFilteredProducts(const std::string& path, Completion completion) const;
};

}  // namespace vlm::catalogue
