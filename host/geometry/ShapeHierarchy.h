// The nesting of a shape's closed curves (which curve lies inside which) and
// whether each curve must be reversed to face the right way.
#pragma once

#include "host/foundation/BitArray.h"
#include "host/foundation/HeapOperators.h"

#include <vector>

// A forest of integer-tagged entries; an entry's parent is -1 at the top.
class HOST_API GenericHierarchy {
public:
    void New() { entries_.clear(); }
    // Adds an entry under parent (-1 for the top); answers its index.
    int AddEntry(int data, int parent = -1);
    int Count() const { return static_cast<int>(entries_.size()); }
    int GetData(int i) const { return Valid(i) ? entries_[static_cast<std::size_t>(i)].data : -1; }
    int GetParent(int i) const { return Valid(i) ? entries_[static_cast<std::size_t>(i)].parent : -1; }

private:
    struct Entry {
        int data;
        int parent;
    };
    bool Valid(int i) const { return i >= 0 && i < Count(); }
    std::vector<Entry> entries_;
};

class HOST_API ShapeHierarchy : public TavloHeapOperators {
public:
    GenericHierarchy hier;
    BitArray reverse;

    void New(int curves = 0) {
        hier.New();
        reverse.SetSize(curves);
    }
};
