/*
 * Delegates one seed list request to fetchRecord, passing the state field that takes the decoded
 * record.
 */
#include "Velmorandi/catalogue/get_maize_all_product.h"

namespace vlm::catalogue {

void GetMaizeAllProduct::getMaizeProducts(const std::string& path, Completion completion) const {
    fetchRecord(catalogueAddress(path), &CatalogueState::maizeProductsResponse,
                "GetMaizeAllProduct", std::move(completion));
}

}  // namespace vlm::catalogue
