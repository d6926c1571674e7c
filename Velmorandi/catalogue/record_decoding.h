#pragma once

#include <optional>
#include <string_view>

#include "platform/json/decode.h"
#include "platform/json/json.h"

// The strict decoder of the catalogue, seed and spray-programme records, on top of the
// platform's typed decoding helpers (json::required, json::optional, json::decodeRecord).
//
// Field kinds of these records:
//  - text: a JSON string only (a number where a text is expected fails);
//  - integer: a JSON number with an integral value that fits a signed 64-bit integer
//    (12 and 12.0 read as 12; 12.5, "12", true fail);
//  - record or list: decoded by the same rules; any failure inside fails the whole reply.
// A required field must be present and not null; an optional field reads a missing key or
// a null as none. Keys a record does not name are ignored. Texts and integers go through
// json::required / json::optional; integers through the two functions below.
namespace vlm::catalogue {

using Json = json::Json;

long long requiredInteger(const Json& object, std::string_view key);
std::optional<long long> optionalInteger(const Json& object, std::string_view key);

// Decodes a reply into a record (or a list of records): none when it fails, the failure
// written to the device log under `what` (without the reply's text).
template <class Record>
std::optional<Record> decodeReply(const Json& reply, std::string_view what) {
    return json::decodeRecord<Record>(reply, what);
}

}  // namespace vlm::catalogue
