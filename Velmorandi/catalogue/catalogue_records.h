#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/json/json.h"

// Typed replies of the plant-protection catalogue commands, decoded strictly (see
// record_decoding.h). Field names are the wire keys. The texts are the reply's own: an
// `image` is an address to pass through the address gate before anything loads it.
namespace vlm::catalogue {

// --- "productCatalog/filters": every field optional ---

struct Plants {
    std::optional<long long> id;  // sent back as "plant"
    std::optional<std::string> name;
    std::optional<std::string> group;

    static Plants decode(const json::Json& object);
    bool operator==(const Plants&) const = default;
};

struct Illness {                  // a disease, pest or weed
    std::optional<long long> id;  // sent back as "illness"
    std::optional<std::string> name;
    std::optional<std::string> group;

    static Illness decode(const json::Json& object);
    bool operator==(const Illness&) const = default;
};

struct Pgroups {  // a product group
    std::optional<std::string> name;
    std::optional<std::string> group;
    std::optional<long long> id;  // sent back as "pgroup"

    static Pgroups decode(const json::Json& object);
    bool operator==(const Pgroups&) const = default;
};

struct Data {
    std::optional<std::vector<Plants>> plants;
    std::optional<std::vector<Illness>> illness;
    std::optional<std::vector<Pgroups>> pgroups;

    static Data decode(const json::Json& object);
    bool operator==(const Data&) const = default;
};

struct Message {
    std::optional<std::string> type;
    std::optional<std::string> text;

    static Message decode(const json::Json& object);
    bool operator==(const Message&) const = default;
};

struct Filter {
    std::optional<Data> data;
    std::optional<long long> status;
    std::optional<Message> message;

    static Filter decode(const json::Json& object);
    bool operator==(const Filter&) const = default;
};

// --- "productCatalog/products" with filter parameters ---

struct FilteredProductSubdata {
    std::optional<long long> id;
    std::string title;
    std::string group;
    std::string image;  // address of the product picture

    static FilteredProductSubdata decode(const json::Json& object);
    bool operator==(const FilteredProductSubdata&) const = default;
};

struct FilteredProduct {
    std::vector<FilteredProductSubdata> data;
    long long status = 0;
    std::optional<std::string> message;
    std::optional<std::string> errors;

    static FilteredProduct decode(const json::Json& object);
    bool operator==(const FilteredProduct&) const = default;
};

// --- "productCatalog/products" of the whole catalogue: every field optional ---

struct SubDataProduct {
    std::optional<long long> id;
    std::optional<std::string> title;
    std::optional<std::string> group;
    std::optional<std::string> image;  // address of the product picture

    static SubDataProduct decode(const json::Json& object);
    bool operator==(const SubDataProduct&) const = default;
};

struct Product {
    std::optional<long long> status;
    std::optional<std::vector<SubDataProduct>> data;

    static Product decode(const json::Json& object);
    bool operator==(const Product&) const = default;
};

}  // namespace vlm::catalogue
