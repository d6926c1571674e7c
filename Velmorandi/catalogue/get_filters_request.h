#pragma once

#include <string>

#include "Velmorandi/catalogue/catalogue_fetch.h"

namespace vlm::catalogue {

// Fetcher of the filter options, decoded as Filter into filterResponse. Made for one call;
// the call in flight holds only the completion.
class GetFiltersRequest {
  public:
    using Completion = RecordCompletion<Filter>;

    // GET of the API base setting (read at each call, not baseUrl) followed by path:
    // "/?do=productCatalog/filters&catalog=product-catalog", or narrowed by one chosen entry,
    // "/?do=productCatalog/filters&plant=" id "&catalog=product-catalog" (or "&pgroup=",
    // "&illness=").
    void getFilters(const std::string& path, Completion completion) const;
};

}  // namespace vlm::catalogue
