/*
 * Delegates the fixed kPath request to fetchRecord, with productsResponse as the field to fill.
 */
#include "Velmorandi/catalogue/get_products_request.h"

namespace vlm::catalogue {

void GetProductsRequest::getProducts(Completion completion) const {
    fetchRecord(catalogueAddress(kPath), &CatalogueState::productsResponse, "GetProductsRequest",
                std::move(completion));
}

}  // namespace vlm::catalogue
