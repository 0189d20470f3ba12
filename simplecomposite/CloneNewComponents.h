// CloneNewComponents: turns the components a clone made into copies. Given
// to BitArray::EnumSet over the cloned components' bits, it gives each such
// component a copy of its object (with everything the object refers to) in
// place of the object it shared with its source.
#pragma once

#include "export/CompositeExport.h"
#include "host/foundation/BitArray.h"

class SimpleComposite;

class COMPOSITE_API CloneNewComponents : public BitArrayCallback {
public:
    explicit CloneNewComponents(SimpleComposite* owner) : composite(owner) {}
    // A column outside the composite, or one without an object, is left alone.
    void proc(int index) override;

private:
    SimpleComposite* composite;
};
