/*
 * Delegates one seed detail request to fetchTree, with maizeProductDetailJSON as the state field
 * for the tree.
 */
#include "Velmorandi/catalogue/get_maize_product_detail.h"

namespace vlm::catalogue {

void GetMaizeProductDetail::getProductDetail(const std::string& path, Completion completion) const {
    fetchTree(catalogueAddress(path), &CatalogueState::maizeProductDetailJSON,
              "GetMaizeProductDetail", std::move(completion));
}

}  // namespace vlm::catalogue
