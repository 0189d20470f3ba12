// Tab<T>: the host's table of plain values. Indexing is checked: a table that
// was never allocated, or an index outside [0, Count()), throws
// TabOutOfRangeException. Appending grows the storage geometrically, so n
// appends cost O(n).
#pragma once

#include "host/foundation/Exceptions.h"

#include <algorithm>
#include <functional>
#include <vector>

template <class T>
class Tab {
public:
    Tab() = default;

    int Count() const { return static_cast<int>(items_.size()); }
    bool IsEmpty() const { return items_.empty(); }
    // Whether the table has storage at all (a table that never held an item has none).
    bool HasTable() const { return items_.capacity() > 0; }

    T& operator[](int i) { return items_[Check(i)]; }
    const T& operator[](int i) const { return items_[Check(i)]; }
    T* Addr(int i) { return &items_[Check(i)]; }

    // New entries are value-initialised (null for pointers).
    void SetCount(int n) {
        if (n < 0) n = 0;
        Reserve(n);
        items_.resize(static_cast<std::size_t>(n));
    }
    void ZeroCount() { items_.clear(); }
    void Resize(int capacity) {
        if (capacity > Count()) items_.reserve(static_cast<std::size_t>(capacity));
    }
    void Shrink() { items_.shrink_to_fit(); }
    // Makes room for n items, growing geometrically, so that growing the
    // count up to n allocates nothing more.
    void Reserve(int n) {
        const std::size_t need = n < 0 ? 0 : static_cast<std::size_t>(n);
        if (need > items_.capacity()) items_.reserve((std::max)(need, items_.capacity() * 2));
    }

    // Appends num items copied from el (or value-initialised when el is null);
    // answers the index of the first one.
    int Append(int num, const T* el, int allocExtra = 0) {
        const int at = Count();
        if (num <= 0) return at;
        if (Inside(el)) {  // from this table, whose storage may move
            const std::vector<T> copy(el, el + num);
            return Append(num, copy.data(), allocExtra);
        }
        Reserve(at + num + (std::max)(allocExtra, 0));
        if (el)
            items_.insert(items_.end(), el, el + num);
        else
            items_.resize(items_.size() + static_cast<std::size_t>(num));
        return at;
    }
    int Insert(int at, int num, const T* el) {
        if (at < 0 || at > Count()) throw TabOutOfRangeException();
        if (num <= 0) return at;
        if (Inside(el)) {
            const std::vector<T> copy(el, el + num);
            return Insert(at, num, copy.data());
        }
        Reserve(Count() + num);
        if (el)
            items_.insert(items_.begin() + at, el, el + num);
        else
            items_.insert(items_.begin() + at, static_cast<std::size_t>(num), T());
        return at;
    }
    // Deletes num items from start on; answers the new count.
    int Delete(int start, int num) {
        if (start < 0 || start >= Count() || num <= 0) return Count();
        const int end = num >= Count() - start ? Count() : start + num;
        items_.erase(items_.begin() + start, items_.begin() + end);
        return Count();
    }

    T* begin() { return items_.data(); }
    T* end() { return items_.data() + items_.size(); }
    const T* begin() const { return items_.data(); }
    const T* end() const { return items_.data() + items_.size(); }

private:
    std::size_t Check(int i) const {
        if (!HasTable() || i < 0 || i >= Count()) throw TabOutOfRangeException();
        return static_cast<std::size_t>(i);
    }
    bool Inside(const T* p) const {
        std::less<const T*> before;
        return p && !items_.empty() && !before(p, items_.data()) && before(p, items_.data() + items_.size());
    }

    std::vector<T> items_;
};
