// KeyedMatrix3Control: an animated transform controller. It holds keys, each
// a transform at a time; between two keys the translation and the scale move
// linearly and the rotation turns along the shorter arc; before the first key
// and after the last the nearest key holds. With no key the value is the
// identity. It does not re-parent itself (ChangeParents answers 0).
#pragma once

#include "host/scene/Control.h"

#include <utility>
#include <vector>

// Stored in scene files: never change.
constexpr Class_ID keyedMatrix3ControlClassID(0x5ab1e004, 0);

class HOST_API KeyedMatrix3Control : public Control {
public:
    using Key = std::pair<TimeValue, Matrix3>;

    Class_ID ClassID() override;
    void GetClassName(WStr& s) const override;
    // Valid forever with at most one key; otherwise at the time asked only,
    // or up to (from) the first (last) key outside the keys.
    void GetValue(TimeValue t, void* val, Interval& valid, GetSetMethod method = CTRL_ABSOLUTE) override;
    // val is a SetXFormPacket applied to the value at t. While animating the
    // result becomes a key at t; otherwise the same change is applied to
    // every key (a controller without keys gets its first key at t).
    void SetValue(TimeValue t, void* val, int commit = 1, GetSetMethod method = CTRL_ABSOLUTE) override;
    ReferenceTarget* Clone(RemapDir& remap) override;

    // Makes tm the key at t, replacing a key already there.
    void SetKey(TimeValue t, const Matrix3& tm);
    int NumKeys() const { return static_cast<int>(keys_.size()); }
    // The keys in time order.
    const std::vector<Key>& Keys() const { return keys_; }

private:
    friend class ValueRestore<KeyedMatrix3Control, std::vector<Key>>;
    Matrix3 ValueAt(TimeValue t) const;
    void ChangeKeys(std::vector<Key> keys);
    // Undo and redo: the keys without a new record.
    void RestoreValue(const std::vector<Key>& keys);

    std::vector<Key> keys_;
};
