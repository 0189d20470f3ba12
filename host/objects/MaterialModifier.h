// The material modifier: gives everything that flows through it one material
// ID. Its setting lives in an older-kind parameter block (its reference 0)
// whose integer parameter 0 holds the ID plus 1, so the value 1 gives ID 0.
// It takes any object: a triangle mesh gets the ID on every face, a polygon
// mesh on every face, a patch mesh on every patch, a spline shape on every
// segment and a linear shape on every point; any other object that converts
// to a triangle mesh is converted and its faces get the ID; what does not is
// left as it is. It never changes the object given: the state is pointed at
// a new object carrying the ID.
#pragma once

#include "host/objects/Modifier.h"

class ClassDesc;
class IParamBlock;

constexpr ULONG MATERIAL_MODIFIER_CLASS_ID = 0x000F8612;
constexpr Class_ID materialModifierClassID(MATERIAL_MODIFIER_CLASS_ID, 0);

class HOST_API MaterialModifier : public Modifier {
public:
    // Without a block the modifier waits for one (as when loaded from a
    // file, which brings it) and gives ID 0 meanwhile.
    explicit MaterialModifier(bool makeBlock = true);
    ~MaterialModifier() override;

    Class_ID ClassID() override;
    void GetClassName(WStr& s) const override;
    int NumRefs() override;
    ReferenceTarget* GetReference(int i) override;
    RefResult NotifyRefChanged(const Interval& changeInt, RefTargetHandle hTarget, PartID& partID, RefMessage message,
                               BOOL propagate) override;
    ReferenceTarget* Clone(RemapDir& remap) override;
    Class_ID InputType() override;
    void ModifyObject(TimeValue t, ObjectState& os) override;
    IParamBlock* GetParamBlock() override;

    // The ID given at t: parameter 0 minus 1, taken as 16 bits.
    MtlID GetMtlID(TimeValue t);
    // Sets parameter 0 to id + 1 (undoable while holding).
    void SetMtlID(TimeValue t, MtlID id);

protected:
    void SetReference(int i, RefTargetHandle target) override;

private:
    IParamBlock* pblock_ = nullptr;
};

// The class descriptor of material modifiers (registered with the ClassDirectory).
HOST_API ClassDesc* GetMaterialModifierDescriptor();
