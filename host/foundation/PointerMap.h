// PointerMap: a map from object addresses to small values, in one array with
// open addressing. The host keeps such maps where one can hold hundreds of
// thousands of entries and every edit looks one up (a maker's links, a
// clone's originals): a look up reads one or two cache lines, where a
// node-based hash map follows a chain of separately allocated nodes. An
// empty map holds no storage; a map emptied by erasing gives its storage
// back.
//
// Costs: Find, Insert and Erase are O(1) on average; growing rehashes the
// whole array (amortised O(1) per insert). Insert may throw std::bad_alloc,
// leaving the map as it was. Pointers to values stay valid until the next
// Insert or Erase.
#pragma once

#include "host/foundation/PrefetchLine.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace tavlo {

template <class Key, class Value>
class PointerMap {
public:
    PointerMap() = default;
    PointerMap(const PointerMap&) = delete;
    PointerMap& operator=(const PointerMap&) = delete;

    // Exchanges the contents with o's; allocates nothing.
    void Swap(PointerMap& o) noexcept {
        entries_.swap(o.entries_);
        std::swap(mask_, o.mask_);
        std::swap(size_, o.size_);
        std::swap(shift_, o.shift_);
    }

    // The value of key, or null when it is absent (a null key is never present).
    Value* Find(const Key* key) const {
        if (size_ == 0 || !key) return nullptr;
        for (std::size_t i = Home(key);; i = (i + 1) & mask_) {
            Entry& e = entries_[i];
            if (e.key == key) return &e.value;
            if (!e.key) return nullptr;
        }
    }

    // The value of key (not null), added as fresh when absent; inserted
    // tells which.
    Value& Insert(Key* key, const Value& fresh, bool& inserted) {
        assert(key);
        // One probe run finds the key or the free place it goes to.
        std::size_t i = 0;
        if (entries_) {
            for (i = Home(key); entries_[i].key; i = (i + 1) & mask_) {
                if (entries_[i].key == key) {
                    inserted = false;
                    return entries_[i].value;
                }
            }
        }
        // At most half full, so that probe runs stay short; growing moves
        // every entry, so the place is found again.
        if (!entries_ || 2 * (size_ + 1) > mask_ + 1) {
            Grow();
            i = Home(key);
            while (entries_[i].key) i = (i + 1) & mask_;
        }
        entries_[i].key = key;
        entries_[i].value = fresh;
        ++size_;
        inserted = true;
        return entries_[i].value;
    }

    // Forgets key; nothing happens when it is absent.
    void Erase(const Key* key) {
        if (size_ == 0 || !key) return;
        std::size_t i = Home(key);
        while (entries_[i].key != key) {
            if (!entries_[i].key) return;
            i = (i + 1) & mask_;
        }
        if (--size_ == 0) {
            Clear();
            return;
        }
        // Backward shift: each entry after the hole that may move into it
        // does, so that no look up stops early at the hole.
        for (std::size_t j = (i + 1) & mask_; entries_[j].key; j = (j + 1) & mask_) {
            const std::size_t home = Home(entries_[j].key);
            // j stays when its home lies cyclically in (i, j].
            const bool stays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
            if (stays) continue;
            entries_[i] = entries_[j];
            i = j;
        }
        entries_[i] = Entry();
    }

    // Room for keys entries in all, so that inserting up to that many does
    // not grow the array (for a caller that knows how many are coming). May
    // throw std::bad_alloc, leaving the map as it was.
    void Reserve(std::size_t keys) {
        std::size_t capacity = entries_ ? mask_ + 1 : 4;
        while (2 * keys > capacity) capacity *= 2;
        if (!entries_ || capacity > mask_ + 1) Grow(capacity);
    }

    // Asks for the place of key ahead of a look up that will follow soon,
    // so that a run of look ups at scattered places overlaps their waits for
    // memory. Only a hint: it changes nothing.
    void Prefetch(const Key* key) const {
#if defined(__GNUC__) || defined(__clang__)
        if (entries_) PrefetchLine(&entries_[Home(key)]);
#else
        (void)key;
#endif
    }

    void Clear() {
        entries_.reset();
        mask_ = 0;
        size_ = 0;
        shift_ = 64;
    }

    std::size_t Size() const { return size_; }
    bool Empty() const { return size_ == 0; }
    // Every key, in no particular order.
    std::vector<Key*> Keys() const {
        std::vector<Key*> keys;
        keys.reserve(size_);
        for (std::size_t i = 0; size_ > 0 && i <= mask_; ++i)
            if (entries_[i].key) keys.push_back(entries_[i].key);
        return keys;
    }

    // Calls visit(key, value) for every entry, in no particular order;
    // visit must not change the map.
    template <typename Visit>
    void ForEach(Visit&& visit) const {
        for (std::size_t i = 0; size_ > 0 && i <= mask_; ++i)
            if (entries_[i].key) visit(entries_[i].key, static_cast<const Value&>(entries_[i].value));
    }

private:
    struct Entry {
        Key* key = nullptr;  // null: a free place
        Value value{};
    };

    std::size_t Home(const Key* key) const {
        // Fibonacci hashing: the high bits of the product mix every bit of
        // the address, so aligned addresses spread over the array.
        const auto k = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
        return static_cast<std::size_t>((k * 0x9E3779B97F4A7C15ull) >> shift_) & mask_;
    }

    // Doubles the array (the first holds four), or makes it capacity (a
    // power of two) when given; the entries move over.
    void Grow(std::size_t capacity = 0) {
        if (capacity == 0) capacity = entries_ ? 2 * (mask_ + 1) : 4;
        std::unique_ptr<Entry[]> old(new Entry[capacity]);
        old.swap(entries_);
        const std::size_t oldCapacity = old ? mask_ + 1 : 0;
        mask_ = capacity - 1;
        unsigned bits = 0;
        while ((std::size_t(1) << bits) < capacity) ++bits;
        shift_ = 64 - bits;
        for (std::size_t j = 0; j < oldCapacity; ++j) {
            if (!old[j].key) continue;
            std::size_t i = Home(old[j].key);
            while (entries_[i].key) i = (i + 1) & mask_;
            entries_[i] = old[j];
        }
    }

    std::unique_ptr<Entry[]> entries_;
    std::size_t mask_ = 0;  // capacity - 1; the capacity is a power of two
    std::size_t size_ = 0;
    unsigned shift_ = 64;  // 64 - log2(capacity)
};

}  // namespace tavlo
