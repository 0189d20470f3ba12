// ComponentRecords: a direct view of a container's component storage, for
// the walks the library makes inside itself, which must cost little more
// than a loop over the storage. Component i is column i: its object and its
// transform controller in two rows, its selected and hidden flags in two bit
// arrays. The rows are read anew at every call, so the view stays right
// while the container grows; it must not outlive the container.
#pragma once

#include "component/CompositeIteratorBase.h"
#include "host/foundation/BitArray.h"
#include "host/foundation/Interval.h"
#include "host/foundation/Tab.h"
#include "host/objects/Object.h"
#include "host/refs/Animatable.h"
#include "host/scene/Control.h"

class COMPOSITE_API ComponentRecords {
public:
    // The columns of the table, valid or not.
    int Columns() const { return objects_.Count() < controls_.Count() ? objects_.Count() : controls_.Count(); }
    // While locked the container looks empty (A_COMPONENT_LOCK).
    bool Locked() const { return owner_.TestAFlag(A_COMPONENT_LOCK); }
    // i must lie in [0, Columns()): not checked, these are the hot reads.
    bool Valid(int i) const { return objects_.begin()[i] != nullptr && controls_.begin()[i] != nullptr; }
    Object* GetObject(int i) const { return static_cast<Object*>(objects_.begin()[i]); }
    Control* GetControl(int i) const { return static_cast<Control*>(controls_.begin()[i]); }
    // Bits outside the arrays read as clear.
    bool Selected(int i) const { return selected_[i]; }
    bool Hidden(int i) const { return hidden_[i]; }
    const Tab<ReferenceTarget*>& ObjectRow() const { return objects_; }
    const Tab<ReferenceTarget*>& ControlRow() const { return controls_; }
    const Animatable& Owner() const { return owner_; }
    const BitArray& HiddenBits() const { return hidden_; }
    // Composes component i's transform relative to the container at t onto
    // tm; valid (when given) is narrowed to the time that transform holds.
    virtual void Place(TimeValue t, int i, Matrix3& tm, Interval* valid) const = 0;

protected:
    ComponentRecords(const Animatable& owner, const Tab<ReferenceTarget*>& objects,
                     const Tab<ReferenceTarget*>& controls, const BitArray& selected, const BitArray& hidden)
        : owner_(owner), objects_(objects), controls_(controls), selected_(selected), hidden_(hidden) {}
    ComponentRecords(const ComponentRecords&) = delete;
    ComponentRecords& operator=(const ComponentRecords&) = delete;
    ~ComponentRecords() = default;

private:
    const Animatable& owner_;
    const Tab<ReferenceTarget*>& objects_;
    const Tab<ReferenceTarget*>& controls_;
    const BitArray& selected_;
    const BitArray& hidden_;
};
