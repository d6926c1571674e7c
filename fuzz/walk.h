/*
 * Views raw bytes as text and walks a parsed JSON tree depth-first over a stack on the heap, so
 * deep nesting cannot exhaust the call stack.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/json/json.h"

namespace vlm::fuzz {

// The view borrows data, so the bytes must outlive it.
inline std::string_view textOf(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Calls visit on every value of a parsed reply, without recursion.
template <class Visit>
void forEachValue(const json::Json& root, Visit visit) {
    std::vector<const json::Json*> pending{&root};
    while (!pending.empty()) {
        const json::Json* value = pending.back();
        pending.pop_back();
        visit(*value);
        if (value->is_structured()) {
            for (const auto& element : *value)
                pending.push_back(&element);
        }
    }
}

}  // namespace vlm::fuzz
