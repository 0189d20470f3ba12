// Scene objects: Object is anything that can sit at the bottom of a node's
// pipeline or inside one; GeomObject is renderable geometry; ShapeObject is a
// shape made of curves, with the shape's own rendering settings.
#pragma once

#include "host/Reference.h"

class INode;

class HOST_API Object : public ReferenceTarget {
public:
    Object();
    ~Object() override;

    RefResult NotifyRefChanged(const Interval& changeInt, RefTargetHandle hTarget, PartID& partID,
                               RefMessage message, BOOL propagate) override;
    // The object at the bottom of this object's modifier pipeline; an object
    // without a pipeline answers itself.
    virtual Object* FindBaseObject();
    virtual BOOL IsShapeObject();
    // The name shown for objects of this class, and the name given to a new node.
    virtual const wchar_t* GetObjectName();
    virtual void InitNodeName(WStr& s);
    // The node standing for pipeline branch i of this object; node itself here.
    virtual INode* GetBranchINode(TimeValue t, INode* node, int i, bool selectedOnly = true);

    // Mapping coordinates. Channel 1 is the one a generate-coordinates switch controls.
    virtual int HasUVW();
    virtual int HasUVW(int mapChannel);
    virtual void SetGenUVW(BOOL sw);
    virtual void SetGenUVW(int mapChannel, BOOL sw);
    virtual int IsMappable();
    virtual int NumMapChannels();
    virtual int NumMapsUsed();
};

class HOST_API GeomObject : public Object {
public:
    SClass_ID SuperClassID() override;
};

// The shape's rendering settings, held by a shape as its reference 0 so that
// instanced shapes can share them.
class HOST_API ShapeRenderParams : public ReferenceTarget {
public:
    bool renderable = false;
    float thickness = 1.0f;
    int sides = 12;

    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage, BOOL) override;
    ReferenceTarget* Clone(RemapDir& remap) override;
    Class_ID ClassID() override;
};

class HOST_API ShapeObject : public GeomObject {
public:
    ShapeObject();
    ~ShapeObject() override;

    SClass_ID SuperClassID() override;
    BOOL IsShapeObject() override;
    int NumRefs() override;
    ReferenceTarget* GetReference(int i) override;
    int NumSubs() override;
    Animatable* SubAnim(int i) override;
    WStr SubAnimName(int i) override;

    bool GetGenUVs() const { return genUVs_; }
    void SetGenUVs(bool on) { genUVs_ = on; }
    // Null until rendering settings are given.
    ShapeRenderParams* GetRenderParams() const { return renderParams_; }
    // Gives the shape its own rendering settings (through its reference 0).
    ShapeRenderParams* MakeRenderParams();
    // Copies the shape settings that are not references.
    void CopyBaseData(ShapeObject& from);
    // The shape settings that are not references, as chunk 0x2800; Load reads
    // only that chunk and leaves whatever follows it to the caller.
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;

protected:
    void SetReference(int i, RefTargetHandle target) override;

private:
    ShapeRenderParams* renderParams_ = nullptr;
    bool genUVs_ = false;
};
