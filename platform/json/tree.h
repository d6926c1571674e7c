#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/json/json.h"

namespace vlm::json {

// The JSON tree reader of the newer screens. Reading a path never fails: an absent member,
// an index past the end or a member of another kind reads as an absent node (no text, a
// count of 0). A node refers into the tree it came from; keep the tree alive.
class Tree {
  public:
    Tree() = default;  // an absent (null) tree
    explicit Tree(Json value);

    // Parses text; an absent tree when it is not JSON.
    static Tree parse(std::string_view text);

    class Node {
      public:
        Node operator[](std::string_view key) const;
        Node operator[](std::size_t index) const;

        bool exists() const { return value_ != nullptr; }
        bool isNull() const;  // absent or JSON null
        // Number of elements of an array or members of an object; 0 otherwise.
        std::size_t count() const;
        // The text when the node is a text.
        std::optional<std::string> string() const;
        // The text form of the value: a text unchanged, a number or boolean written out,
        // "null" when the node is absent or null, JSON text for arrays and objects.
        std::string text() const;
        std::optional<long long> integer() const;  // a number (or a numeric text)
        std::optional<double> number() const;
        std::optional<bool> boolean() const;
        const Json* raw() const { return value_; }

      private:
        friend class Tree;
        explicit Node(const Json* value) : value_(value) {}
        const Json* value_ = nullptr;
    };

    Node root() const;
    Node operator[](std::string_view key) const { return root()[key]; }
    bool isNull() const { return !value_.has_value() || value_->is_null(); }
    const std::optional<Json>& value() const { return value_; }

  private:
    std::optional<Json> value_;
};

}  // namespace vlm::json
