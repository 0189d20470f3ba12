// DependentList: the makers that refer to one target, as the reference system
// keeps them. Most targets have one or two dependents (a controller its
// composite or node; an object its node and whatever holds it), so the first
// two are held in the list itself: making the first link to a target costs
// no allocation. Past two it grows geometrically like a vector. Copies are
// whole copies.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <memory>

class ReferenceMaker;

class DependentList {
public:
    DependentList() = default;
    DependentList(const DependentList& o) { *this = o; }
    DependentList& operator=(const DependentList& o) {
        if (this == &o) return *this;
        size_ = 0;
        Reserve(o.size_);
        std::copy(o.begin(), o.end(), data_);
        size_ = o.size_;
        return *this;
    }
    ~DependentList() = default;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    ReferenceMaker*& operator[](std::size_t i) {
        assert(i < size_);
        return data_[i];
    }
    ReferenceMaker* operator[](std::size_t i) const {
        assert(i < size_);
        return data_[i];
    }
    ReferenceMaker*& back() { return (*this)[size_ - 1]; }
    ReferenceMaker** begin() { return data_; }
    ReferenceMaker** end() { return data_ + size_; }
    ReferenceMaker* const* begin() const { return data_; }
    ReferenceMaker* const* end() const { return data_ + size_; }

    // May throw std::bad_alloc, leaving the list as it was.
    void push_back(ReferenceMaker* maker) {
        if (size_ == capacity_) Reserve(2 * capacity_);
        data_[size_++] = maker;
    }
    void pop_back() {
        assert(size_ > 0);
        --size_;
    }
    // Only shortens the list.
    void shrink_to(std::size_t n) {
        assert(n <= size_);
        size_ = n;
    }

private:
    static constexpr std::size_t kInline = 2;

    void Reserve(std::size_t capacity) {
        if (capacity <= capacity_) return;
        std::unique_ptr<ReferenceMaker*[]> grown(new ReferenceMaker*[capacity]);
        std::copy(begin(), end(), grown.get());
        heap_ = std::move(grown);
        data_ = heap_.get();
        capacity_ = capacity;
    }

    ReferenceMaker* inline_[kInline] = {nullptr, nullptr};
    std::unique_ptr<ReferenceMaker*[]> heap_;
    ReferenceMaker** data_ = inline_;
    std::size_t size_ = 0;
    std::size_t capacity_ = kInline;
};
