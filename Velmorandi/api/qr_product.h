#pragma once

#include <string>

#include "platform/json/json.h"

namespace vlm::api {

// An entry of the dealer's basket. Built memberwise (QrProduct{id, name, image}) from the
// basket reply, or decoded strictly: all three keys required, each a text.
struct QrProduct {
    std::string id;
    std::string product_name;
    std::string product_image_url;

    static QrProduct decode(const json::Json& object);

    bool operator==(const QrProduct&) const = default;
};

}  // namespace vlm::api
