// A derived object: a base object with a pipeline of modifiers on top. It
// references the base (reference 0) and its modifiers (1, 2, ... in the
// order they apply), and its Eval runs the pipeline: the base's state goes
// through each modifier in turn, converted to the modifier's input type
// first unless it takes any object (a modifier whose input does not convert
// is passed over). The result is cached until a time outside its validity is
// asked for or something in the pipeline changes; the derived object owns
// what the pipeline made.
#pragma once

#include "host/objects/Object.h"

#include <vector>

class Modifier;

// Stored in scene files: never change.
constexpr Class_ID derivedObjectClassID(GEN_DERIVOB_CLASS_ID, 0);

class HOST_API DerivedObject : public Object {
public:
    // Takes a reference to base, which may be null.
    explicit DerivedObject(Object* base = nullptr);
    ~DerivedObject() override;

    SClass_ID SuperClassID() override;
    Class_ID ClassID() override;
    void GetClassName(WStr& s) const override;
    const wchar_t* GetObjectName() override;
    int NumRefs() override;
    ReferenceTarget* GetReference(int i) override;
    // A pipeline shares the level of the object it is built on, so that
    // modifying a component does not deepen its chain; a pipeline over a
    // pipeline, or without a base, is a level of its own.
    int NestingLevel() override;
    RefResult NotifyRefChanged(const Interval& changeInt, RefTargetHandle hTarget, PartID& partID, RefMessage message,
                               BOOL propagate) override;
    // The base's own base object; this object while it has no base.
    Object* FindBaseObject() override;
    // The pipeline's result at t; an empty state without a base.
    ObjectState Eval(TimeValue t) override;
    // The validity of the pipeline's result around t.
    Interval ObjectValidity(TimeValue t) override;
    ReferenceTarget* Clone(RemapDir& remap) override;

    Object* GetObjRef() const { return base_; }
    // Changes to the pipeline tell the dependents. ReferenceObject answers
    // false when the reference cannot be taken (a reference loop).
    bool ReferenceObject(Object* base);
    int NumModifiers() const { return static_cast<int>(mods_.size()); }
    // Null for an index outside the pipeline.
    Modifier* GetModifier(int i) const;
    // Puts mod on top of the pipeline, applied after the others; answers
    // false for a null modifier or a reference loop.
    bool AddModifier(Modifier* mod);
    bool DeleteModifier(int i);

protected:
    void SetReference(int i, RefTargetHandle target) override;

private:
    void FreeResult();

    Object* base_ = nullptr;
    std::vector<Modifier*> mods_;
    Object* result_ = nullptr;  // the cached result
    bool resultOwned_ = false;  // made by the pipeline, not the base's own
    Interval resultValid_;
};

// A new derived object over obj (which may be null: the base is set later
// with ReferenceObject), owned by the caller until something refers to it.
HOST_API DerivedObject* CreateDerivedObject(Object* obj = nullptr);
