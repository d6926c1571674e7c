#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/json/json.h"

// The dictionary reading of the older screens. A missing key and a JSON null are
// different things: find() gives nullptr for a missing key and a pointer to a null value
// for JSON null.
namespace vlm::json::dict {

// The value under key; nullptr when object is not an object or has no such key.
const Json* find(const Json& object, std::string_view key);
// Follows keys one after another (the key-path reading); nullptr as soon as one is missing
// or a step is not an object.
const Json* path(const Json& object, std::initializer_list<std::string_view> keys);

// "Read as integer": a number (truncated toward zero), a text's leading integer (blanks
// skipped, "12abc" is 12, "abc" is 0), a boolean as 0 or 1; null, missing and anything
// else 0.
long long integerValue(const Json* value);
// "Read as boolean": true, a non-zero number, a text starting with Y, y, T, t or a
// non-zero digit; everything else false.
bool boolValue(const Json* value);
// The value formatted with "%@": a text as it is, a number as numberText, a boolean as
// "1" / "0", null as "<null>", missing as "(null)", arrays and objects as JSON text.
std::string description(const Json* value);
// The text when the value is a text; none otherwise.
std::optional<std::string> string(const Json* value);
// The first value of an object, in the reply's order; nullptr when it has none.
const Json* firstValue(const Json* object);

}  // namespace vlm::json::dict
