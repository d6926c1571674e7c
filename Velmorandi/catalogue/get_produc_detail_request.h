#pragma once

#include <string>

#include "Velmorandi/catalogue/catalogue_fetch.h"

namespace vlm::catalogue {

// Fetcher of a plant-protection product's detail: the reply kept whole as a JSON tree in
// productDetailJSON. Made for one call; the call in flight holds only the completion.
class GetProducDetailRequest {
  public:
    using Completion = TreeCompletion;

    // GET of the API base followed by path, e.g.
    // "/?do=productCatalog/product-detail&catalog=product-catalog&id=" and the product id.
    void getProductDetail(const std::string& path, Completion completion) const;
};

}  // namespace vlm::catalogue
