// Modifiers: the steps of an object's pipeline. A derived object hands each
// modifier the state that the steps below it yield, converted to the
// modifier's input type. A modifier leaves the object it is given untouched:
// it either lets the state's object stand or points the state at a new
// object of its own making, which the pipeline then owns.
#pragma once

#include "host/objects/ObjectState.h"
#include "host/refs/Reference.h"

class IParamBlock;

constexpr SClass_ID OSM_CLASS_ID = 0x810;
// The input type of a modifier that takes whatever object reaches it, as it is.
constexpr Class_ID anyObjectClassID(0x0000FFFF, 0xFFFF0000);

class HOST_API Modifier : public ReferenceTarget {
public:
    SClass_ID SuperClassID() override;
    RefResult NotifyRefChanged(const Interval& changeInt, RefTargetHandle hTarget, PartID& partID, RefMessage message,
                               BOOL propagate) override;

    // The object class the modifier works on; anyObjectClassID for any object.
    virtual Class_ID InputType() = 0;
    // The times around t over which the modifier's own effect holds; forever here.
    virtual Interval LocalValidity(TimeValue t);
    virtual void ModifyObject(TimeValue t, ObjectState& os) = 0;
    // The modifier's parameter block of the older kind, null when it keeps
    // its settings otherwise (the default).
    virtual IParamBlock* GetParamBlock();
};
