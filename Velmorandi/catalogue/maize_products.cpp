/*
 * Builds the product list reply and its entries from JSON objects, one struct member at a time.
 */
#include "Velmorandi/catalogue/maize_products.h"

#include "Velmorandi/catalogue/record_decoding.h"

namespace vlm::catalogue {

MaizeProductsSubData MaizeProductsSubData::decode(const Json& object) {
    // Values are matched to fields by position, so their order must follow the struct; title,
    // group and image are all strings, and a swap among them would still compile.
    return MaizeProductsSubData{
        requiredInteger(object, "id"), json::required<std::string>(object, "title"),
        json::required<std::string>(object, "group"), json::required<std::string>(object, "image")};
}

MaizeProducts MaizeProducts::decode(const Json& object) {
    // Positional here too: message and errors share a type and must keep this order.
    return MaizeProducts{json::required<std::vector<MaizeProductsSubData>>(object, "data"),
                         requiredInteger(object, "status"),
                         json::optional<std::string>(object, "message"),
                         json::optional<std::string>(object, "errors")};
}

}  // namespace vlm::catalogue
