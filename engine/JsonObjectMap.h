#pragma once
// The object type of the game's JSON documents: members kept in insertion
// order in one vector, as nlohmann's ordered_map keeps them, plus, once an
// object has more than a few members, a hash index of their positions, so a
// look-up or an insert by key costs the same in an object of ten keys or of a
// hundred thousand (a plain ordered_map scans the members, and parsing a large
// object is quadratic). Small objects, the common case in saves and replies,
// keep the plain scan and carry no index at all.
//
// The index holds positions, not pointers, so copies and moves stay valid. It
// is kept up to date by every operation below; a change made through the
// vector itself (which nlohmann never makes) leaves the sizes apart, and look-ups
// then scan until the next change by key rebuilds the index.
//
// Threading: as any standard container; const look-ups never write.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <new>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine::Detail {

template <class Key, class T, class IgnoredLess = std::less<Key>,
          class Allocator = std::allocator<std::pair<const Key, T>>>
class JsonObjectMap : public std::vector<std::pair<const Key, T>, Allocator> {
public:
    using key_type = Key;
    using mapped_type = T;
    using Container = std::vector<std::pair<const Key, T>, Allocator>;
    using iterator = typename Container::iterator;
    using const_iterator = typename Container::const_iterator;
    using size_type = typename Container::size_type;
    using value_type = typename Container::value_type;
    using key_compare = std::equal_to<>;

    // Objects of fewer members are scanned; the index starts at this size.
    static constexpr size_type kIndexFrom = 16;

    JsonObjectMap() noexcept(noexcept(Container())) : Container{} {}
    explicit JsonObjectMap(const Allocator& alloc) noexcept(noexcept(Container(alloc))) : Container{alloc} {}
    template <class It>
    JsonObjectMap(It first, It last, const Allocator& alloc = Allocator()) : Container{first, last, alloc} {
        Reindex();
    }
    JsonObjectMap(std::initializer_list<value_type> init, const Allocator& alloc = Allocator())
        : Container{init, alloc} {
        Reindex();
    }

    template <class K, std::enable_if_t<std::is_convertible_v<const K&, std::string_view>, int> = 0>
    std::pair<iterator, bool> emplace(K&& key, T&& t) {
        const size_type at = Locate(key);
        if (at != npos)
            return {this->begin() + static_cast<std::ptrdiff_t>(at), false};
        MakeRoom();
        Container::emplace_back(std::forward<K>(key), std::forward<T>(t));
        Appended();
        return {std::prev(this->end()), true};
    }
    std::pair<iterator, bool> emplace(const key_type& key, T&& t) {
        return emplace<const key_type&>(key, std::move(t));
    }

    T& operator[](const key_type& key) { return emplace(key, T{}).first->second; }
    template <class K, std::enable_if_t<std::is_convertible_v<const K&, std::string_view>, int> = 0>
    T& operator[](K&& key) {
        return emplace(std::forward<K>(key), T{}).first->second;
    }
    const T& operator[](const key_type& key) const { return at(key); }
    template <class K, std::enable_if_t<std::is_convertible_v<const K&, std::string_view>, int> = 0>
    const T& operator[](K&& key) const {
        return at(key);
    }

    T& at(const key_type& key) { return AtOrThrow(key); }
    template <class K, std::enable_if_t<std::is_convertible_v<const K&, std::string_view>, int> = 0>
    T& at(K&& key) {
        return AtOrThrow(key);
    }
    const T& at(const key_type& key) const { return const_cast<JsonObjectMap*>(this)->AtOrThrow(key); }
    template <class K, std::enable_if_t<std::is_convertible_v<const K&, std::string_view>, int> = 0>
    const T& at(K&& key) const {
        return const_cast<JsonObjectMap*>(this)->AtOrThrow(key);
    }

    size_type erase(const key_type& key) { return EraseKey(key); }
    template <class K, std::enable_if_t<std::is_convertible_v<const K&, std::string_view>, int> = 0>
    size_type erase(K&& key) {
        return EraseKey(key);
    }
    iterator erase(iterator pos) { return erase(pos, std::next(pos)); }
    iterator erase(iterator first, iterator last) {
        if (first == last)
            return first;
        // The members are not assignable (their keys are const): each survivor is
        // moved down by destroying its new slot and building it in place.
        const auto removed = std::distance(first, last);
        const auto offset = std::distance(Container::begin(), first);
        for (auto it = first; std::next(it, removed) != Container::end(); ++it) {
            it->~value_type();
            new (&*it) value_type{std::move(*std::next(it, removed))};
        }
        Container::resize(this->size() - static_cast<size_type>(removed));
        Reindex();
        return Container::begin() + offset;
    }
    void clear() noexcept {
        Container::clear();
        DropIndex();
    }

    size_type count(const key_type& key) const { return Locate(key) == npos ? 0 : 1; }
    template <class K, std::enable_if_t<std::is_convertible_v<const K&, std::string_view>, int> = 0>
    size_type count(K&& key) const {
        return Locate(key) == npos ? 0 : 1;
    }
    bool contains(std::string_view key) const { return Locate(key) != npos; }

    iterator find(const key_type& key) { return IteratorAt(Locate(key)); }
    template <class K, std::enable_if_t<std::is_convertible_v<const K&, std::string_view>, int> = 0>
    iterator find(K&& key) {
        return IteratorAt(Locate(key));
    }
    const_iterator find(const key_type& key) const {
        return const_cast<JsonObjectMap*>(this)->IteratorAt(Locate(key));
    }
    template <class K, std::enable_if_t<std::is_convertible_v<const K&, std::string_view>, int> = 0>
    const_iterator find(K&& key) const {
        return const_cast<JsonObjectMap*>(this)->IteratorAt(Locate(key));
    }

    std::pair<iterator, bool> insert(value_type&& value) {
        return emplace(value.first, std::move(value.second));
    }
    std::pair<iterator, bool> insert(const value_type& value) {
        const size_type at = Locate(value.first);
        if (at != npos)
            return {IteratorAt(at), false};
        MakeRoom();
        Container::push_back(value);
        Appended();
        return {std::prev(this->end()), true};
    }
    template <typename InputIt>
    using require_input_iter =
        std::enable_if_t<std::is_convertible_v<typename std::iterator_traits<InputIt>::iterator_category,
                                               std::input_iterator_tag>>;
    template <typename InputIt, typename = require_input_iter<InputIt>>
    void insert(InputIt first, InputIt last) {
        for (auto it = first; it != last; ++it)
            insert(*it);
    }

private:
    static constexpr size_type npos = static_cast<size_type>(-1);

    // The vector's own growth would copy every member whole, values and all:
    // a pair with a const key has no move that cannot throw. Here the keys are
    // copied and the values moved, so a growing object never copies a subtree.
    void MakeRoom() {
        if (this->size() < this->capacity())
            return;
        Container grown(this->get_allocator());
        grown.reserve(this->capacity() < 4 ? 4 : 2 * this->capacity());
        for (value_type& member : *this)
            grown.emplace_back(member.first, std::move(member.second));
        Container::swap(grown);
    }

    const value_type& Member(size_type at) const { return Container::operator[](at); }
    value_type& Member(size_type at) { return Container::operator[](at); }
    static size_t Hash(std::string_view key) { return std::hash<std::string_view>{}(key); }
    bool Indexed() const { return !slots_.empty() && indexed_ == this->size(); }

    iterator IteratorAt(size_type at) {
        return at == npos ? Container::end() : Container::begin() + static_cast<std::ptrdiff_t>(at);
    }
    T& AtOrThrow(std::string_view key) {
        const size_type at = Locate(key);
        if (at == npos)
            throw std::out_of_range("key not found");
        return Member(at).second;
    }
    size_type EraseKey(std::string_view key) {
        const size_type at = Locate(key);
        if (at == npos)
            return 0;
        erase(IteratorAt(at));
        return 1;
    }

    size_type Locate(std::string_view key) const {
        if (Indexed())
            return Probe(key);
        for (size_type i = 0, n = this->size(); i < n; ++i)
            if (std::string_view(Member(i).first) == key)
                return i;
        return npos;
    }

    size_type Probe(std::string_view key) const {
        const size_t mask = slots_.size() - 1;
        for (size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
            const uint32_t slot = slots_[i];
            if (slot == 0)
                return npos;
            if (std::string_view(Member(slot - 1).first) == key)
                return slot - 1;
        }
    }

    // Records the member just appended.
    void Appended() {
        const size_type n = this->size();
        if (!slots_.empty() && indexed_ + 1 == n && n * 2 <= slots_.size()) {
            Place(n - 1);
            indexed_ = n;
        } else if (n >= kIndexFrom) {
            Reindex();
        }
    }
    void Place(size_type position) {
        const size_t mask = slots_.size() - 1;
        size_t i = Hash(Member(position).first) & mask;
        while (slots_[i] != 0)
            i = (i + 1) & mask;
        slots_[i] = static_cast<uint32_t>(position + 1);
    }
    void Reindex() {
        const size_type n = this->size();
        if (n < kIndexFrom) {
            DropIndex();
            return;
        }
        size_t capacity = 64;
        while (capacity < n * 4)
            capacity *= 2;
        slots_.assign(capacity, 0);
        indexed_ = 0;
        for (size_type i = 0; i < n; ++i) {
            // A repeated key (only a range build can bring one) keeps its first member.
            if (Probe(Member(i).first) == npos)
                Place(i);
        }
        indexed_ = n;
    }
    void DropIndex() noexcept {
        slots_.clear();
        slots_.shrink_to_fit();
        indexed_ = 0;
    }

    std::vector<uint32_t> slots_;  // member position + 1, 0 for a free slot; a power of two long
    size_type indexed_ = 0;        // how many members the slots cover
};

}  // namespace Engine::Detail
