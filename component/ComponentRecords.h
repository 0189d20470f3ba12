// ComponentRecords: a direct view of a container's component storage.
#pragma once

#include "component/CompositeIteratorBase.h"
#include "host/foundation/BitArray.h"
#include "host/foundation/Interval.h"
#include "host/foundation/Tab.h"
#include "host/objects/Object.h"
#include "host/refs/Animatable.h"
#include "host/scene/Control.h"

namespace tavlo {

/// A direct view of a container's component storage, for the walks the
/// library makes inside itself, which must cost little more than a loop
/// over the storage. Component i is column i: its object and its transform
/// controller in two rows, its selected and hidden flags in two bit arrays.
/// The rows are read anew at every call, so the view stays right while the
/// container grows; it must not outlive the container. Made by the
/// container only (CompositeIteratorBase::Records).
/// @ingroup component
class COMPOSITE_API ComponentRecords {
public:
    /// The columns of the table, valid or not: the shorter row's length.
    int Columns() const { return objects_.Count() < controls_.Count() ? objects_.Count() : controls_.Count(); }
    /// Whether the container is locked (A_COMPONENT_LOCK); while locked its
    /// iterators find no components.
    bool Locked() const { return owner_.TestAFlag(A_COMPONENT_LOCK); }
    /// Whether column i holds a component: an object and a controller, not a
    /// hole. i must lie in [0, Columns()): not checked, these are the hot reads.
    bool Valid(int i) const { return objects_.begin()[i] != nullptr && controls_.begin()[i] != nullptr; }
    /// Column i's object, null at a hole; i as for Valid.
    Object* GetObject(int i) const { return static_cast<Object*>(objects_.begin()[i]); }
    /// Column i's transform controller, null at a hole; i as for Valid.
    Control* GetControl(int i) const { return static_cast<Control*>(controls_.begin()[i]); }
    /// Column i's selected flag; bits outside the array read as clear.
    bool Selected(int i) const { return selected_[i]; }
    /// Column i's hidden flag; bits outside the array read as clear.
    bool Hidden(int i) const { return hidden_[i]; }
    /// The objects' row, a column per component.
    const Tab<ReferenceTarget*>& ObjectRow() const { return objects_; }
    /// The controllers' row, a column per component.
    const Tab<ReferenceTarget*>& ControlRow() const { return controls_; }
    /// The container whose storage this is.
    const Animatable& Owner() const { return owner_; }
    /// The hidden flags, a bit per column.
    const BitArray& HiddenBits() const { return hidden_; }
    /// Composes component i's transform relative to the container at t onto
    /// tm; valid (when given) is narrowed to the time that transform holds.
    virtual void Place(TimeValue t, int i, Matrix3& tm, Interval* valid) const = 0;

protected:
    /// A view of the container owner's rows and flags, which it keeps.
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

}  // namespace tavlo
