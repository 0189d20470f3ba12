// BitArray: a sized array of bits. Reading outside the array answers false and
// writing outside it changes nothing, so callers never need their own range
// test. Growth with save = true keeps the bits; the storage grows
// geometrically.
#pragma once

#include "host/HostExport.h"

#include <cstdint>
#include <vector>

class HOST_API BitArrayCallback {
public:
    virtual ~BitArrayCallback();
    virtual void proc(int index) = 0;
};

class HOST_API BitArray {
public:
    BitArray() = default;
    explicit BitArray(int size) { SetSize(size); }

    int GetSize() const { return size_; }
    // Resizes to n bits; with save the bits below the new size are kept,
    // without it every bit is cleared.
    void SetSize(int n, bool save = false);

    bool operator[](int i) const;
    void Set(int i);
    void Set(int i, bool value) { value ? Set(i) : Clear(i); }
    void Clear(int i);
    void SetAll();
    void ClearAll();
    int NumberSet() const;
    bool IsEmpty() const { return NumberSet() == 0; }
    bool AnyBitSet() const { return !IsEmpty(); }

    // Calls cb.proc(i) for every set bit, lowest first.
    void EnumSet(BitArrayCallback& cb) const;

    bool operator==(const BitArray& o) const;
    bool operator!=(const BitArray& o) const { return !(*this == o); }

private:
    void MaskTail();

    int size_ = 0;
    std::vector<std::uint64_t> words_;
};
