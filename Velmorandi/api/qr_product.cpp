/*
 * Reads an entry from JSON; the initialiser is positional, so these reads must keep the struct's
 * member order.
 */
#include "Velmorandi/api/qr_product.h"

#include "platform/json/decode.h"

namespace vlm::api {

QrProduct QrProduct::decode(const json::Json& object) {
    return QrProduct{json::required<std::string>(object, "id"),
                     json::required<std::string>(object, "product_name"),
                     json::required<std::string>(object, "product_image_url")};
}

}  // namespace vlm::api
