// Controllers: animatable values. A transform controller yields a Matrix3.
// Asked for its value in the relative form (CTRL_RELATIVE), a transform
// controller composes its own transform onto the matrix passed in (its
// transform first, then the one given); in the absolute form it overwrites it.
// A transform controller's SetValue takes a SetXFormPacket, which says what
// changes; the method argument is not needed by a transform request.
//
// Every value change made while the hold is holding puts a record of the
// value before and after, so undo and redo bring the value back.
#pragma once

#include "host/foundation/Matrix3.h"
#include "host/refs/Reference.h"

#include <cstddef>

template <class Controller, class Value>
class ValueRestore;

enum GetSetMethod { CTRL_RELATIVE = 0, CTRL_ABSOLUTE = 1 };

class HOST_API Control : public ReferenceTarget {
public:
    SClass_ID SuperClassID() override;
    RefResult NotifyRefChanged(const Interval& changeInt, RefTargetHandle hTarget, PartID& partID, RefMessage message,
                               BOOL propagate) override;
    // The controller's parent changes from oldParent to newParent while its
    // value in world space should stay tm. Answers non-zero when the
    // controller took care of that itself; 0 (the default) leaves it to the
    // caller, typically by setting the value relative to the new parent.
    virtual BOOL ChangeParents(TimeValue t, const Matrix3& oldParent, const Matrix3& newParent, const Matrix3& tm);
    // val points at the value type of the controller (a Matrix3 here); valid
    // is narrowed to the time over which the answer holds.
    virtual void GetValue(TimeValue t, void* val, Interval& valid, GetSetMethod method = CTRL_ABSOLUTE) = 0;
    virtual void SetValue(TimeValue t, void* val, int commit = 1, GetSetMethod method = CTRL_ABSOLUTE) = 0;
};

// Stored in scene files: never change.
constexpr Class_ID fixedMatrix3ControlClassID(0x5ab1e002, 0);

// A transform controller with one value for all time. It cannot re-parent
// itself: ChangeParents answers 0.
class HOST_API FixedMatrix3Control : public Control {
public:
    // User-provided, so that new FixedMatrix3Control() does not clear the
    // whole object before the constructors fill it.
    FixedMatrix3Control() {}  // the identity
    explicit FixedMatrix3Control(const Matrix3& tm) : tm_(tm) {}

    Class_ID ClassID() override;
    void GetClassName(WStr& s) const override;
    void GetValue(TimeValue t, void* val, Interval& valid, GetSetMethod method = CTRL_ABSOLUTE) override;
    // val is a SetXFormPacket; a null val changes nothing.
    void SetValue(TimeValue t, void* val, int commit = 1, GetSetMethod method = CTRL_ABSOLUTE) override;
    ReferenceTarget* Clone(RemapDir& remap) override;

    const Matrix3& Value() const { return tm_; }
    // The value read from a file, set before anything refers to the
    // controller: no undo record, no notification.
    void SetLoadedValue(const Matrix3& tm);
    // The same from the value as a scene file stores it: 12 floats, row by
    // row, in the host's byte order, at any alignment.
    static constexpr std::size_t kStoredValueSize = 48;
    void SetLoadedValue(const unsigned char* stored);

protected:
    // Makes tm the value: records the change when holding and tells the dependents.
    void ChangeValue(const Matrix3& tm);

private:
    friend class ValueRestore<FixedMatrix3Control, Matrix3>;
    // Undo and redo: the value without a new record.
    void RestoreValue(const Matrix3& tm);

    Matrix3 tm_;
};

// The controller the host gives a new transform: one value for all time, and
// it re-parents itself. The caller owns it until something refers to it.
// Defined beside the class it makes (DefaultMatrix3Control.cpp), so that the
// controller base knows none of its derived classes.
HOST_API Control* NewDefaultMatrix3Controller();

// The animate switch: while it is on, a controller with keys that is given a
// value makes a key at that time; while off, it changes its whole animation.
HOST_API void AnimateOn();
HOST_API void AnimateOff();
HOST_API BOOL Animating();
// Keeps the switch's state until the matching ResumeAnimate; pairs nest.
HOST_API void SuspendAnimate();
HOST_API void ResumeAnimate();
