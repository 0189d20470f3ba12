/*
 * Stores transforms at times and blends between them to answer a value at any time. ValueAt does
 * the lookup, and both GetValue and SetValue start from it. Every edit builds a complete new key
 * list and hands it to ChangeKeys, which records the old and new lists for undo and installs the
 * new one through RestoreValue, the same step undo and redo use. The keys stay sorted by time with
 * no time twice, which the binary searches rely on.
 */
#include "host/scene/KeyedMatrix3Control.h"

#include "host/foundation/Quat.h"
#include "host/refs/Hold.h"
#include "host/refs/RemapDir.h"
#include "host/refs/ValueRestore.h"
#include "host/scene/SetXFormPacket.h"

#include <algorithm>

namespace {

// A transform taken apart into scale, rotation and translation (no shear).
struct Parts {
    Point3 scale;
    Quat rotation;
    Point3 translation;
};

Parts Decompose(const Matrix3& tm) {
    // The axes are the matrix rows, so the length of a row is the scale along that axis.
    return {Point3(tm.GetRow(0).Length(), tm.GetRow(1).Length(), tm.GetRow(2).Length()), Quat(tm), tm.GetTrans()};
}

// Scale comes first and translation last; in another order the scale or the rotation would also
// act on the translation.
Matrix3 Compose(const Parts& p) { return ScaleMatrix(p.scale) * p.rotation.ToMatrix() * TransMatrix(p.translation); }

Matrix3 Interpolate(const Matrix3& a, const Matrix3& b, float f) {
    const Parts pa = Decompose(a);
    const Parts pb = Decompose(b);
    return Compose({pa.scale + (pb.scale - pa.scale) * f, Slerp(pa.rotation, pb.rotation, f),
                    pa.translation + (pb.translation - pa.translation) * f});
}

}  // namespace

Class_ID KeyedMatrix3Control::ClassID() { return keyedMatrix3ControlClassID; }

void KeyedMatrix3Control::GetClassName(WStr& s) const { s = L"Keyed Transform"; }

Matrix3 KeyedMatrix3Control::ValueAt(TimeValue t) const {
    if (keys_.empty()) return Matrix3();
    // These two tests leave only times strictly between the first and last key, so the search
    // below always finds a key on either side and the span is never zero.
    if (t <= keys_.front().first) return keys_.front().second;
    if (t >= keys_.back().first) return keys_.back().second;
    const auto after =
        std::upper_bound(keys_.begin(), keys_.end(), t, [](TimeValue time, const Key& k) { return time < k.first; });
    const auto before = after - 1;
    // The subtraction is done in double so that keys far apart cannot overflow TimeValue. With
    // keys at 0 and 100, t = 25 gives f = 0.25.
    const double span = static_cast<double>(after->first) - static_cast<double>(before->first);
    const float f = static_cast<float>((static_cast<double>(t) - static_cast<double>(before->first)) / span);
    return Interpolate(before->second, after->second, f);
}

void KeyedMatrix3Control::GetValue(TimeValue t, void* val, Interval& valid, GetSetMethod method) {
    if (!val) return;
    Matrix3& m = *static_cast<Matrix3*>(val);
    const Matrix3 value = ValueAt(t);
    // For a relative request m comes in as the parent's transform, and the key value applies
    // before it.
    m = method == CTRL_RELATIVE ? value * m : value;
    if (keys_.size() <= 1)
        valid &= FOREVER;
    else if (t <= keys_.front().first)
        valid &= Interval(TIME_NegInfinity, keys_.front().first);
    else if (t >= keys_.back().first)
        valid &= Interval(keys_.back().first, TIME_PosInfinity);
    else
        valid &= Interval(t, t);
}

void KeyedMatrix3Control::SetValue(TimeValue t, void* val, int, GetSetMethod) {
    if (!val) return;
    const Matrix3 before = ValueAt(t);
    const Matrix3 after = static_cast<const SetXFormPacket*>(val)->Apply(before);
    if (Animating() || keys_.empty()) {
        SetKey(t, after);
        return;
    }
    // The change at t, applied after every key.
    const Matrix3 change = Inverse(before) * after;
    std::vector<Key> keys = keys_;
    for (Key& k : keys) k.second = k.second * change;
    ChangeKeys(std::move(keys));
}

void KeyedMatrix3Control::SetKey(TimeValue t, const Matrix3& tm) {
    std::vector<Key> keys = keys_;
    // Finds the first key not earlier than t. It is either the key to replace or the one to insert
    // in front of, which keeps the order and stops a time from appearing twice.
    auto at =
        std::lower_bound(keys.begin(), keys.end(), t, [](const Key& k, TimeValue time) { return k.first < time; });
    if (at != keys.end() && at->first == t)
        at->second = tm;
    else
        keys.insert(at, Key(t, tm));
    ChangeKeys(std::move(keys));
}

void KeyedMatrix3Control::ChangeKeys(std::vector<Key> keys) {
    // The record is made while keys_ still holds the old list, so it must come before
    // RestoreValue.
    if (theHold.Holding()) theHold.Put(new ValueRestore<KeyedMatrix3Control, std::vector<Key>>(this, keys_, keys));
    RestoreValue(keys);
}

void KeyedMatrix3Control::RestoreValue(const std::vector<Key>& keys) {
    // The copy is made before anything changes; an undo or redo that fails
    // changes nothing.
    std::vector<Key> next(keys);
    keys_.swap(next);
    try {
        NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    } catch (...) {
        // After the first swap next holds the old keys, so swapping again brings them back without
        // allocating.
        keys_.swap(next);
        throw;
    }
}

ReferenceTarget* KeyedMatrix3Control::Clone(RemapDir& remap) {
    auto* c = new KeyedMatrix3Control();
    try {
        c->keys_ = keys_;
        BaseClone(this, c, remap);
    } catch (...) {
        c->DeleteThis();  // nothing refers to the clone yet
        throw;
    }
    return c;
}
