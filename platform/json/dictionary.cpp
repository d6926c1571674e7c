/*
 * Reads loosely typed JSON without failing: a missing key or a value of an unsuitable kind ends in
 * a null pointer, an empty optional or a plain default. Lookups return pointers into the caller's
 * tree, and the converters accept those pointers, null included, so a lookup can be passed
 * straight to a conversion. Nothing is copied until a converter builds its result, so the tree
 * must outlive the pointers.
 */
#include "platform/json/dictionary.h"

#include <cctype>
#include <climits>
#include <cmath>

namespace vlm::json::dict {

namespace {

std::string_view skipBlanks(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    return text;
}

// The leading integer of a text, as a text's integer value reads it: blanks skipped, an
// optional sign, then digits; saturates instead of overflowing.
long long leadingInteger(std::string_view text) {
    text = skipBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    long long magnitude = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            break;
        int digit = c - '0';
        // Tested before multiplying, since signed overflow is undefined. With 922337203685477580
        // read so far, a next digit 7 still fits and gives LLONG_MAX, while 8 saturates; with a
        // minus sign that is LLONG_MIN, the exact value.
        if (magnitude > (LLONG_MAX - digit) / 10)
            return negative ? LLONG_MIN : LLONG_MAX;
        magnitude = magnitude * 10 + digit;
    }
    return negative ? -magnitude : magnitude;
}

long long truncated(double value) {
    if (std::isnan(value))
        return 0;
    // Casting a double outside the range of long long is undefined, so values near the limits, and
    // the infinities, are clamped first.
    if (value >= 9.2e18)
        return LLONG_MAX;
    if (value <= -9.2e18)
        return LLONG_MIN;
    return static_cast<long long>(value);
}

// Only the first character after blanks, one sign and leading zeros decides: "-007" is true by its
// 7, "0.5" is false because it stops at the point.
bool textIsTrue(std::string_view text) {
    text = skipBlanks(text);
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
        text.remove_prefix(1);
    while (!text.empty() && text.front() == '0')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    char c = text.front();
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

}  // namespace

const Json* find(const Json& object, std::string_view key) {
    if (!object.is_object())
        return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// Stops at the first key that is missing or whose parent is not an object; with no keys the result
// is the object itself.
const Json* path(const Json& object, std::initializer_list<std::string_view> keys) {
    const Json* current = &object;
    for (auto key : keys) {
        current = find(*current, key);
        if (current == nullptr)
            return nullptr;
    }
    return current;
}

long long integerValue(const Json* value) {
    if (value == nullptr)
        return 0;
    // Unsigned numbers go first, because one above LLONG_MAX would not survive the signed read
    // below.
    if (value->is_number_unsigned()) {
        auto number = value->get<unsigned long long>();
        return number > static_cast<unsigned long long>(LLONG_MAX) ? LLONG_MAX
                                                                   : static_cast<long long>(number);
    }
    if (value->is_number_integer())
        return value->get<long long>();
    if (value->is_number_float())
        return truncated(value->get<double>());
    if (value->is_string())
        return leadingInteger(value->get_ref<const std::string&>());
    if (value->is_boolean())
        return value->get<bool>() ? 1 : 0;
    return 0;
}

bool boolValue(const Json* value) {
    if (value == nullptr)
        return false;
    if (value->is_boolean())
        return value->get<bool>();
    if (value->is_number())
        return value->get<double>() != 0.0;
    if (value->is_string())
        return textIsTrue(value->get_ref<const std::string&>());
    return false;
}

std::string description(const Json* value) {
    if (value == nullptr)
        return "(null)";
    if (value->is_string())
        return value->get<std::string>();
    if (value->is_number())
        return numberText(*value);
    if (value->is_boolean())
        return value->get<bool>() ? "1" : "0";
    // A JSON null that is present reads differently from an absent value, "(null)".
    if (value->is_null())
        return "<null>";
    return value->dump();
}

std::optional<std::string> string(const Json* value) {
    if (value == nullptr || !value->is_string())
        return std::nullopt;
    return value->get<std::string>();
}

const Json* firstValue(const Json* object) {
    if (object == nullptr || !object->is_object() || object->empty())
        return nullptr;
    return &object->front();
}

}  // namespace vlm::json::dict
