/*
 * Reads integer fields out of JSON objects by key; the required and the optional reader share one
 * lookup and one conversion, so both accept the same number forms and name the key in their
 * errors.
 */
#include "Velmorandi/catalogue/record_decoding.h"

#include <cmath>
#include <limits>
#include <string>

namespace vlm::catalogue {
namespace {

// 2^63: the first double past the signed 64-bit range.
constexpr double kIntegerLimit = 9223372036854775808.0;

long long integerValue(const Json& node, std::string_view key) {
    auto fail = [&] {
        return json::DecodeError(std::string(key) + ": expected an integral number");
    };
    if (node.is_number_unsigned()) {
        const auto value = node.get<unsigned long long>();
        // Checked before the cast: 9223372036854775808 is one past the long long maximum and fails
        // here instead of turning negative.
        if (value > static_cast<unsigned long long>(std::numeric_limits<long long>::max()))
            throw fail();
        return static_cast<long long>(value);
    }
    if (node.is_number_integer())
        return node.get<long long>();
    if (node.is_number_float()) {
        const double value = node.get<double>();
        // The lower bound is included because -2^63 is itself a long long, while 2^63 is not;
        // casting a double from outside the range would be undefined behaviour.
        if (std::isfinite(value) && std::trunc(value) == value && value >= -kIntegerLimit &&
            value < kIntegerLimit)
            return static_cast<long long>(value);
    }
    throw fail();
}

const Json* member(const Json& object, std::string_view key) {
    if (!object.is_object())
        throw json::DecodeError(std::string(key) + ": parent is not an object");
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

}  // namespace

long long requiredInteger(const Json& object, std::string_view key) {
    const Json* node = member(object, key);
    // Only a missing key stops here. A null goes on to integerValue, matches no number kind and
    // fails there.
    if (node == nullptr)
        throw json::DecodeError(std::string(key) + ": missing");
    return integerValue(*node, key);
}

std::optional<long long> optionalInteger(const Json& object, std::string_view key) {
    const Json* node = member(object, key);
    if (node == nullptr || node->is_null())
        return std::nullopt;
    return integerValue(*node, key);
}

}  // namespace vlm::catalogue
