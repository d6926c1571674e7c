/*
 * Reads parsed JSON through nodes that are bare pointers into the tree's own value, a null pointer
 * standing for anything absent. Each lookup checks the kind first and returns another node, so a
 * whole chain can be followed and tested once at its end. The readers then convert: integer()
 * falls back on number(), which hands texts to numericText(). Moving or destroying the tree leaves
 * its nodes dangling.
 */
#include "platform/json/tree.h"

#include <cmath>
#include <cstdlib>

namespace vlm::json {

namespace {

// A text that is wholly a number (blanks around it allowed).
std::optional<double> numericText(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    double value = std::strtod(begin, &end);
    // Nothing was read, as for "" or "abc"; without this test they would pass on strtod's 0.
    if (end == begin)
        return std::nullopt;
    while (*end == ' ' || *end == '\t' || *end == '\n')
        ++end;
    // "12 " gives 12, while "12abc" stops at the a and gives none. The finite test refuses "inf",
    // "nan" and overflow such as "1e999".
    if (*end != '\0' || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace

Tree::Tree(Json value) : value_(std::move(value)) {}

Tree Tree::parse(std::string_view text) {
    auto parsed = json::parse(text);
    return parsed ? Tree(std::move(*parsed)) : Tree();
}

Tree::Node Tree::root() const {
    return Node(value_ ? &*value_ : nullptr);
}

Tree::Node Tree::Node::operator[](std::string_view key) const {
    if (value_ == nullptr || !value_->is_object())
        return Node(nullptr);
    auto it = value_->find(key);
    return Node(it == value_->end() ? nullptr : &*it);
}

Tree::Node Tree::Node::operator[](std::size_t index) const {
    if (value_ == nullptr || !value_->is_array() || index >= value_->size())
        return Node(nullptr);
    return Node(&(*value_)[index]);
}

bool Tree::Node::isNull() const {
    return value_ == nullptr || value_->is_null();
}

std::size_t Tree::Node::count() const {
    if (value_ == nullptr || !(value_->is_array() || value_->is_object()))
        return 0;
    return value_->size();
}

std::optional<std::string> Tree::Node::string() const {
    if (value_ == nullptr || !value_->is_string())
        return std::nullopt;
    return value_->get<std::string>();
}

std::string Tree::Node::text() const {
    if (isNull())
        return "null";
    if (value_->is_string())
        return value_->get<std::string>();
    if (value_->is_number())
        return numberText(*value_);
    if (value_->is_boolean())
        return value_->get<bool>() ? "true" : "false";
    return value_->dump();
}

std::optional<long long> Tree::Node::integer() const {
    if (value_ == nullptr)
        return std::nullopt;
    // Read directly, since a double would lose digits above 2^53: 9007199254740993 would end in 2.
    if (value_->is_number_integer())
        return value_->get<long long>();
    if (value_->is_boolean())
        return value_->get<bool>() ? 1 : 0;
    auto value = number();
    // The bound lies just under 2^63, which keeps the cast below defined. The cast drops the
    // fraction: "12.9" gives 12.
    if (!value || std::fabs(*value) >= 9.2e18)
        return std::nullopt;
    return static_cast<long long>(*value);
}

std::optional<double> Tree::Node::number() const {
    if (value_ == nullptr)
        return std::nullopt;
    if (value_->is_number())
        return value_->get<double>();
    if (value_->is_boolean())
        return value_->get<bool>() ? 1.0 : 0.0;
    if (value_->is_string())
        return numericText(value_->get_ref<const std::string&>());
    return std::nullopt;
}

std::optional<bool> Tree::Node::boolean() const {
    if (value_ == nullptr || !value_->is_boolean())
        return std::nullopt;
    return value_->get<bool>();
}

}  // namespace vlm::json
