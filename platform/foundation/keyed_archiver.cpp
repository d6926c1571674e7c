/*
 * Turns JSON values into bytes and back, as CBOR behind a fixed header that is checked before
 * decoding.
 */
#include "platform/foundation/keyed_archiver.h"

#include <algorithm>
#include <string_view>

namespace vlm::foundation {

namespace {

// An archive is this header followed by the CBOR form of the object.
constexpr std::string_view kMagic = "VLMARCH1";

}  // namespace

Data archivedDataWithRootObject(const json::Json& object) {
    Data data(kMagic.begin(), kMagic.end());
    json::Json::to_cbor(object, data);
    return data;
}

std::optional<json::Json> unarchiveObjectWithData(const Data& data) {
    // The size test comes first, so equal cannot read past shorter data.
    if (data.size() <= kMagic.size() || !std::equal(kMagic.begin(), kMagic.end(), data.begin())) {
        return std::nullopt;
    }
    // The flags refuse trailing bytes and report bad input as a discarded value instead of an
    // exception.
    auto object = json::Json::from_cbor(data.begin() + static_cast<std::ptrdiff_t>(kMagic.size()),
                                        data.end(), true, false);
    if (object.is_discarded()) {
        return std::nullopt;
    }
    return object;
}

}  // namespace vlm::foundation
