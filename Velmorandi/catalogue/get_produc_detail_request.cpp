/*
 * Delegates one product detail request to fetchTree; the member pointer picks productDetailJSON,
 * separate from the seed detail's field.
 */
#include "Velmorandi/catalogue/get_produc_detail_request.h"

namespace vlm::catalogue {

void GetProducDetailRequest::getProductDetail(const std::string& path,
                                              Completion completion) const {
    fetchTree(catalogueAddress(path), &CatalogueState::productDetailJSON, "GetProducDetailRequest",
              std::move(completion));
}

}  // namespace vlm::catalogue
