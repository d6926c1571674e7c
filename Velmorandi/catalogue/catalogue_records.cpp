/*
 * Turns the JSON objects of catalogue replies into typed records, one decode per type. The records
 * nest: Filter asks for a Data, and Data for lists of Plants, Illness and Pgroups, while
 * FilteredProduct and Product each ask for a list of their own rows. Each decode fills its struct
 * by position, so the order of the arguments must follow the order of the fields in the header.
 */
#include "Velmorandi/catalogue/catalogue_records.h"

#include "Velmorandi/catalogue/record_decoding.h"

namespace vlm::catalogue {
namespace {

using json::optional;
using json::required;
using Text = std::string;

}  // namespace

// The name and group have the same type, so swapping them here would still compile and would
// exchange the two texts.
Plants Plants::decode(const Json& object) {
    return Plants{optionalInteger(object, "id"), optional<Text>(object, "name"),
                  optional<Text>(object, "group")};
}

Illness Illness::decode(const Json& object) {
    return Illness{optionalInteger(object, "id"), optional<Text>(object, "name"),
                   optional<Text>(object, "group")};
}

// Here the id comes last, unlike in Plants and Illness, because the struct declares it last.
Pgroups Pgroups::decode(const Json& object) {
    return Pgroups{optional<Text>(object, "name"), optional<Text>(object, "group"),
                   optionalInteger(object, "id")};
}

Data Data::decode(const Json& object) {
    return Data{optional<std::vector<Plants>>(object, "plants"),
                optional<std::vector<Illness>>(object, "illness"),
                optional<std::vector<Pgroups>>(object, "pgroups")};
}

Message Message::decode(const Json& object) {
    return Message{optional<Text>(object, "type"), optional<Text>(object, "text")};
}

Filter Filter::decode(const Json& object) {
    return Filter{optional<Data>(object, "data"), optionalInteger(object, "status"),
                  optional<Message>(object, "message")};
}

// The three texts are plain strings in the struct, with no way to say "absent", hence required;
// the id may be missing.
FilteredProductSubdata FilteredProductSubdata::decode(const Json& object) {
    return FilteredProductSubdata{optionalInteger(object, "id"), required<Text>(object, "title"),
                                  required<Text>(object, "group"), required<Text>(object, "image")};
}

FilteredProduct FilteredProduct::decode(const Json& object) {
    return FilteredProduct{required<std::vector<FilteredProductSubdata>>(object, "data"),
                           requiredInteger(object, "status"), optional<Text>(object, "message"),
                           optional<Text>(object, "errors")};
}

SubDataProduct SubDataProduct::decode(const Json& object) {
    return SubDataProduct{optionalInteger(object, "id"), optional<Text>(object, "title"),
                          optional<Text>(object, "group"), optional<Text>(object, "image")};
}

// The unfiltered list is read leniently: status, list and the texts of each row may all be absent,
// where FilteredProduct requires its list and status.
Product Product::decode(const Json& object) {
    return Product{optionalInteger(object, "status"),
                   optional<std::vector<SubDataProduct>>(object, "data")};
}

}  // namespace vlm::catalogue
