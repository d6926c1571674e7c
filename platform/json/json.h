#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/ordered_object.h"

namespace vlm::json {

// Object order is the reply's order everywhere ("the first value of errors" is the first
// in the reply); members are indexed, so building and reading objects stays linear.
using Json = nlohmann::basic_json<detail::OrderedObject>;

// What a text may hold before it is parsed: deeper nesting or bigger objects are refused
// (no real reply comes near these; a hostile one would exhaust the stack or the time).
inline constexpr std::size_t kMaxJsonDepth = 256;
inline constexpr std::size_t kMaxObjectMembers = 10'000;

// Whether text stays within kMaxJsonDepth and kMaxObjectMembers, checked by one linear
// scan without recursion. Says nothing about whether the text is JSON.
bool withinLimits(std::string_view text);

// Parses text as JSON; none when it is not JSON or exceeds the limits above. Never throws.
// Every reply, stored record and test text is parsed through here.
std::optional<Json> parse(std::string_view text);

// Text of a number the way the phone writes a number object: 3.0 as "3", 12.5 as "12.5",
// integers in full.
std::string numberText(const Json& number);
// Text of a double as the newer screens write it: the fraction is kept (343 as "343.0").
std::string doubleText(double value);

}  // namespace vlm::json
