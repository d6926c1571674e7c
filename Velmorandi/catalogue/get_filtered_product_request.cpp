/*
 * Starts the filtered product call: catalogueAddress makes the address, and the member pointer
 * tells fetchRecord which CatalogueState field belongs to it.
 */
#include "Velmorandi/catalogue/get_filtered_product_request.h"

namespace vlm::catalogue {

void GetFilteredProductRequest::getFilteredProducts(const std::string& path,
                                                    Completion completion) const {
    fetchRecord(catalogueAddress(path), &CatalogueState::filteredProductsResponse,
                "GetFilteredProductRequest", std::move(completion));
}

}  // namespace vlm::catalogue
