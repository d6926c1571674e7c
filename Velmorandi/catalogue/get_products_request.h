#pragma once

#include <string>

#include "Velmorandi/catalogue/catalogue_fetch.h"

namespace vlm::catalogue {

// Fetcher of the whole plant-protection catalogue, decoded as Product into
// productsResponse. Made for one call; the call in flight holds only the completion.
class GetProductsRequest {
  public:
    using Completion = RecordCompletion<Product>;

    static constexpr const char* kPath = "/?do=productCatalog/products&catalog=product-catalog";

    // GET of the API base followed by kPath, nothing more.
    void getProducts(Completion completion) const;
};

}  // namespace vlm::catalogue
