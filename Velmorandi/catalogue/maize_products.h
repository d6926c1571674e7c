#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/json/json.h"

// The seed product list of the maize and canola catalogues, decoded strictly (see
// record_decoding.h).
namespace vlm::catalogue {

struct MaizeProductsSubData {
    long long id = 0;
    std::string title;
    std::string group;  // the product group's name
    std::string image;  // address of the product picture

    static MaizeProductsSubData decode(const json::Json& object);
    bool operator==(const MaizeProductsSubData&) const = default;
};

struct MaizeProducts {
    std::vector<MaizeProductsSubData> data;
    long long status = 0;
    std::optional<std::string> message;
    std::optional<std::string> errors;

    static MaizeProducts decode(const json::Json& object);
    bool operator==(const MaizeProducts&) const = default;
};

}  // namespace vlm::catalogue
