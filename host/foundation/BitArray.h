// BitArray: a sized array of bits. Reading outside the array answers false and
// writing outside it changes nothing, so callers never need their own range
// test. Growth with save = true keeps the bits; the storage grows
// geometrically. In a file the array is its size in bits followed by the
// bits in 32-bit words, lowest bit first.
#pragma once

#include "host/foundation/HostExport.h"
#include "host/foundation/IOResult.h"

#include <cstdint>
#include <utility>
#include <vector>

class ILoad;
class ISave;

class HOST_API BitArrayCallback {
public:
    virtual ~BitArrayCallback();
    virtual void proc(int index) = 0;
};

class HOST_API BitArray {
public:
    BitArray() = default;
    explicit BitArray(int size) { SetSize(size); }
    // A copy shares the original's stamp (it holds the same bits); so does
    // the array moved to, and the emptied one is an empty array of stamp 0,
    // so that it keeps no stamp of bits it lost. Moves never throw: classes
    // holding bit arrays move without allocating.
    BitArray(const BitArray&) = default;
    BitArray& operator=(const BitArray&) = default;
    BitArray(BitArray&& o) noexcept : size_(o.size_), stamp_(o.stamp_), words_(std::move(o.words_)) { o.Empty(); }
    BitArray& operator=(BitArray&& o) noexcept {
        if (this != &o) {
            size_ = o.size_;
            stamp_ = o.stamp_;
            words_ = std::move(o.words_);
            o.Empty();
        }
        return *this;
    }

    int GetSize() const { return size_; }
    // Resizes to n bits; with save the bits below the new size are kept,
    // without it every bit is cleared.
    void SetSize(int n, bool save = false);

    // Inline: walks over many components read one bit a step.
    bool operator[](int i) const {
        if (i < 0 || i >= size_) return false;
        return ((words_[static_cast<std::size_t>(i) / 64] >> (static_cast<unsigned>(i) % 64)) & 1u) != 0;
    }
    void Set(int i);
    void Set(int i, bool value) { value ? Set(i) : Clear(i); }
    void Clear(int i);
    void SetAll();
    void ClearAll();
    int NumberSet() const;
    bool IsEmpty() const { return NumberSet() == 0; }
    bool AnyBitSet() const { return !IsEmpty(); }

    // The lowest set bit at or above from; -1 when there is none.
    int NextSet(int from) const;
    // Calls cb.proc(i) for every set bit, lowest first.
    void EnumSet(BitArrayCallback& cb) const;

    // Names the bits the array holds: every change gives it a stamp no array
    // had before, and a copy takes the original's. What is built from the
    // bits is still right while the stamp it was built at is the array's.
    // Every empty array made by the default constructor has stamp 0.
    std::uint64_t Stamp() const { return stamp_; }

    bool operator==(const BitArray& o) const;
    bool operator!=(const BitArray& o) const { return !(*this == o); }

    // Writes the array, with its current size, into the current chunk.
    IOResult Save(ISave* isave) const;
    // Replaces the array with the one in the current chunk. A size that the
    // chunk cannot hold fails before anything is allocated, and a failed load
    // leaves the array as it was.
    IOResult Load(ILoad* iload);

private:
    void MaskTail();
    void Restamp();
    void Empty() noexcept {
        size_ = 0;
        stamp_ = 0;
        words_.clear();
    }

    int size_ = 0;
    std::uint64_t stamp_ = 0;
    std::vector<std::uint64_t> words_;
};
