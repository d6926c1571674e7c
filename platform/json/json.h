#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace vlm::json {

// Object order is the reply's order everywhere ("the first value of errors" is the first
// in the reply).
using Json = nlohmann::ordered_json;

// Parses text as JSON; none when it is not JSON. Never throws.
std::optional<Json> parse(std::string_view text);

// Text of a number the way the phone writes a number object: 3.0 as "3", 12.5 as "12.5",
// integers in full.
std::string numberText(const Json& number);
// Text of a double as the newer screens write it: the fraction is kept (343 as "343.0").
std::string doubleText(double value);

}  // namespace vlm::json
