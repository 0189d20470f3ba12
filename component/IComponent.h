// IComponent: answered by an object that holds components (a composite, or a
// leaf that wraps one object), through GetInterface(I_COMPONENT). Everything
// that works over components walks them with the iterators made here.
#pragma once

#include "host/Types.h"

class ComponentIterator;

constexpr ULONG I_COMPONENT = 0x12A0;

class IComponent {
public:
    // Drops temporary data; a temporary container deletes itself here.
    virtual void DisposeTemporary() = 0;
    // A new forward iterator, owned by the caller; null when out of memory.
    virtual ComponentIterator* MakeIterator() = 0;
    // A new iterator that walks backwards, owned by the caller; null when out of memory.
    virtual ComponentIterator* MakeReverseIterator() = 0;
    // True for a one-object leaf, false for a composite.
    virtual bool IsLeaf() = 0;

protected:
    ~IComponent() = default;
};
