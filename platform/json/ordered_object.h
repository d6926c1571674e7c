#pragma once

#include <tsl/ordered_map.h>

#include <cstddef>
#include <functional>
#include <iterator>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace vlm::json::detail {

// Hashes any text form of a key, so members are found by std::string_view without a copy.
struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept {
        return std::hash<std::string_view>{}(key);
    }
};

// The object type of json::Json: members in insertion order (the reply's order) with a
// hash index, so building an object of n members and finding a member are linear and
// constant time. Erasing keeps the order of the remaining members.
//
// It adapts tsl::ordered_map to what nlohmann::basic_json expects of an object type: the
// JSON library writes values through the map's iterators, which tsl::ordered_map only
// gives as const. The stored pairs are not const objects, so the iterator hands them out
// writable; a key must never be changed through it (the JSON library never does).
// The comparator and allocator parameters of the JSON library are ignored.
template <class Key, class T, class IgnoredLess = void, class IgnoredAllocator = void>
class OrderedObject {
    using Map = tsl::ordered_map<Key, T, KeyHash, std::equal_to<>,
                                 std::allocator<std::pair<Key, T>>, std::vector<std::pair<Key, T>>>;

    template <bool IsConst>
    class Iterator {
      public:
        using Base =
            std::conditional_t<IsConst, typename Map::const_iterator, typename Map::iterator>;
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = std::pair<Key, T>;
        using difference_type = std::ptrdiff_t;
        using reference = std::conditional_t<IsConst, const value_type&, value_type&>;
        using pointer = std::conditional_t<IsConst, const value_type*, value_type*>;

        Iterator() = default;
        explicit Iterator(Base base) : base_(base) {}
        // Implicit, as from iterator to const_iterator of a standard container.
        template <bool OtherConst, class = std::enable_if_t<IsConst && !OtherConst>>
        Iterator(const Iterator<OtherConst>& other) : base_(other.base()) {}

        reference operator*() const { return const_cast<reference>(*base_); }
        pointer operator->() const { return &**this; }
        Iterator& operator++() {
            ++base_;
            return *this;
        }
        Iterator operator++(int) {
            auto before = *this;
            ++base_;
            return before;
        }
        Iterator& operator--() {
            --base_;
            return *this;
        }
        Iterator operator--(int) {
            auto before = *this;
            --base_;
            return before;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.base_ == b.base_; }
        friend bool operator!=(const Iterator& a, const Iterator& b) { return a.base_ != b.base_; }
        Base base() const { return base_; }

      private:
        Base base_{};
    };

  public:
    using key_type = Key;
    using mapped_type = T;
    using value_type = std::pair<Key, T>;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using key_compare = std::equal_to<>;
    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;

    OrderedObject() = default;
    template <class InputIt>
    OrderedObject(InputIt first, InputIt last) {
        insert(first, last);
    }
    OrderedObject(std::initializer_list<value_type> members) : map_(members) {}

    iterator begin() noexcept { return iterator(map_.begin()); }
    iterator end() noexcept { return iterator(map_.end()); }
    const_iterator begin() const noexcept { return const_iterator(map_.begin()); }
    const_iterator end() const noexcept { return const_iterator(map_.end()); }
    const_iterator cbegin() const noexcept { return begin(); }
    const_iterator cend() const noexcept { return end(); }

    bool empty() const noexcept { return map_.empty(); }
    size_type size() const noexcept { return map_.size(); }
    size_type max_size() const noexcept { return map_.max_size(); }
    void clear() noexcept { map_.clear(); }
    void reserve(size_type count) { map_.reserve(count); }

    template <class K>
    iterator find(const K& key) {
        return iterator(map_.find(key));
    }
    template <class K>
    const_iterator find(const K& key) const {
        return const_iterator(map_.find(key));
    }
    template <class K>
    size_type count(const K& key) const {
        return map_.count(key);
    }
    template <class K>
    T& at(const K& key) {
        return map_.at(key);
    }
    template <class K>
    const T& at(const K& key) const {
        return map_.at(key);
    }
    T& operator[](const Key& key) { return map_[key]; }
    T& operator[](Key&& key) { return map_[std::move(key)]; }
    template <class K, class = std::enable_if_t<!std::is_convertible_v<K, const Key&>>>
    T& operator[](const K& key) {
        return map_.try_emplace(Key(key)).first.value();
    }

    template <class... Args>
    std::pair<iterator, bool> emplace(Args&&... args) {
        auto [at, inserted] = map_.emplace(std::forward<Args>(args)...);
        return {iterator(at), inserted};
    }
    std::pair<iterator, bool> insert(const value_type& member) {
        auto [at, inserted] = map_.insert(member);
        return {iterator(at), inserted};
    }
    template <class InputIt>
    void insert(InputIt first, InputIt last) {
        for (; first != last; ++first)
            map_.insert(*first);
    }

    // Erasing keeps the order of the remaining members (linear in the members after it).
    iterator erase(const_iterator position) { return iterator(map_.erase(position.base())); }
    iterator erase(iterator position) { return erase(const_iterator(position)); }
    iterator erase(const_iterator first, const_iterator last) {
        return iterator(map_.erase(first.base(), last.base()));
    }
    template <class K, class = std::enable_if_t<!std::is_convertible_v<K, const_iterator>>>
    size_type erase(const K& key) {
        return map_.erase(key);
    }

    friend bool operator==(const OrderedObject& a, const OrderedObject& b) {
        return a.map_ == b.map_;
    }
    friend bool operator!=(const OrderedObject& a, const OrderedObject& b) { return !(a == b); }
    friend bool operator<(const OrderedObject& a, const OrderedObject& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
    }

  private:
    Map map_;
};

}  // namespace vlm::json::detail
