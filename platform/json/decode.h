#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/json.h"

// Strict typed decoding of records: a missing required key or a value of another type
// fails the decoding. Record types provide `static T decode(const Json&)` built from the
// helpers below; decodeRecord() runs it and logs a failure instead of throwing it.
namespace vlm::json {

struct DecodeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Required member of the given type (std::string, long long, int, double, bool, a record
// type with decode(), or std::vector of those).
template <class T>
T required(const Json& object, std::string_view key);
// Optional member: absent or null gives none; present with another type fails.
template <class T>
std::optional<T> optional(const Json& object, std::string_view key);
// A value of type T.
template <class T>
T value(const Json& node, std::string_view context);

// Decodes a record; logs the failure (without the reply text) and returns none.
template <class T>
std::optional<T> decodeRecord(const Json& node, std::string_view what);

void logDecodeFailure(std::string_view what, std::string_view reason);

// --- implementation ---

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
}  // namespace detail

template <class T>
T value(const Json& node, std::string_view context) {
    auto fail = [&](const char* expected) {
        throw DecodeError(std::string(context) + ": expected " + expected);
    };
    if constexpr (std::is_same_v<T, std::string>) {
        if (!node.is_string())
            fail("a text");
        return node.get<std::string>();
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!node.is_boolean())
            fail("a boolean");
        return node.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        if (!node.is_number_integer())
            fail("an integer");
        return node.get<T>();
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!node.is_number())
            fail("a number");
        return node.get<T>();
    } else if constexpr (detail::IsVector<T>::value) {
        if (!node.is_array())
            fail("an array");
        T out;
        for (const auto& element : node)
            out.push_back(value<typename T::value_type>(element, context));
        return out;
    } else {
        if (!node.is_object())
            fail("an object");
        return T::decode(node);
    }
}

template <class T>
T required(const Json& object, std::string_view key) {
    if (!object.is_object())
        throw DecodeError(std::string(key) + ": parent is not an object");
    auto it = object.find(key);
    if (it == object.end())
        throw DecodeError(std::string(key) + ": missing");
    return value<T>(*it, key);
}

template <class T>
std::optional<T> optional(const Json& object, std::string_view key) {
    if (!object.is_object())
        throw DecodeError(std::string(key) + ": parent is not an object");
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return std::nullopt;
    return value<T>(*it, key);
}

template <class T>
std::optional<T> decodeRecord(const Json& node, std::string_view what) {
    try {
        return value<T>(node, what);
    } catch (const DecodeError& error) {
        logDecodeFailure(what, error.what());
    } catch (const Json::exception& error) {
        logDecodeFailure(what, error.what());
    }
    return std::nullopt;
}

}  // namespace vlm::json
