#pragma once

#include <optional>
#include <vector>

#include "Velmorandi/catalogue/catalogue_records.h"
#include "Velmorandi/catalogue/maize_products.h"
#include "Velmorandi/catalogue/spray_element.h"
#include "platform/json/tree.h"

namespace vlm::catalogue {

// The last result of each catalogue fetcher, for the screens that read it. Each field is
// written only by its fetcher, on a reply it could read, and never cleared by it: a failed
// call leaves the previous value. Screens that need a fresh start reset a field themselves
// (the all-products screen empties productsResponse before each request). Main thread
// only; the values live for the process and start empty at every launch.
struct CatalogueState {
    std::optional<json::Tree> productDetailJSON;              // GetProducDetailRequest
    std::optional<json::Tree> maizeProductDetailJSON;         // GetMaizeProductDetail
    std::optional<FilteredProduct> filteredProductsResponse;  // GetFilteredProductRequest
    std::optional<Product> productsResponse;                  // GetProductsRequest
    std::optional<Filter> filterResponse;                     // GetFiltersRequest
    std::optional<MaizeProducts> maizeProductsResponse;       // GetMaizeAllProduct
    std::vector<SprayElement> sprayProgramList;               // GetProgramsRequest
};

CatalogueState& catalogueState();

// Tests: every field back to its starting value.
void resetCatalogueStateForTesting();

}  // namespace vlm::catalogue
