// TavloSDK::Array<T>: the host's growable array with a growth step. The
// storage grows by at least the growth step and by half of what it holds, so
// appends stay O(1) amortised. Indexing is checked and throws
// OutOfRangeException.
#pragma once

#include "host/foundation/Exceptions.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace TavloSDK {

template <class T>
class Array {
public:
    explicit Array(std::size_t growthStep = 8) : growthStep_(std::max<std::size_t>(growthStep, 1)) {}

    std::size_t length() const { return items_.size(); }
    bool isEmpty() const { return items_.empty(); }
    std::size_t lengthReserved() const { return items_.capacity(); }
    std::size_t growthStep() const { return growthStep_; }

    T& operator[](std::size_t i) { return items_[Check(i)]; }
    const T& operator[](std::size_t i) const { return items_[Check(i)]; }

    // value and fill may be elements of this array: copied before the storage moves.
    Array& append(const T& value) {
        if (items_.size() < items_.capacity()) {
            items_.push_back(value);
            return *this;
        }
        T copy(value);
        Grow(items_.size() + 1);
        items_.push_back(std::move(copy));
        return *this;
    }
    // Sets the used length; new entries are copies of fill.
    void setLengthUsed(std::size_t n, const T& fill = T()) {
        if (n <= items_.capacity()) {
            items_.resize(n, fill);
            return;
        }
        T copy(fill);
        Grow(n);
        items_.resize(n, copy);
    }
    bool removeAt(std::size_t i) {
        if (i >= items_.size()) return false;
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
    }
    void removeAll() { items_.clear(); }

private:
    std::size_t Check(std::size_t i) const {
        if (i >= items_.size()) throw OutOfRangeException(tavlo::kArrayOutOfRangeMessage);
        return i;
    }
    void Grow(std::size_t need) {
        if (need <= items_.capacity()) return;
        items_.reserve((std::max)(need, items_.capacity() + (std::max)(growthStep_, items_.capacity() / 2)));
    }

    std::size_t growthStep_;
    std::vector<T> items_;
};

}  // namespace TavloSDK
