// MeshedObject: a geometry object shown through a triangle mesh made from
// its own data (the polygon-mesh and patch objects). Display in both
// graphics, hit tests, boxes, ray hits, render meshes and the conversion to a
// triangle mesh all go through that mesh, so such an object combines, draws
// and is hit like a triangle-mesh object. The mesh is kept in a triangle-mesh
// object the object owns, made anew when the data's version changes.
#pragma once

#include "host/graphics/IObjectDisplay.h"
#include "host/objects/Object.h"

class TriObject;

class HOST_API MeshedObject : public GeomObject, public TavloSDK::Graphics::IObjectDisplay {
public:
    MeshedObject();
    ~MeshedObject() override;

    int IntersectRay(TimeValue t, Ray& ray, float& at, Point3& norm) override;
    // Its own class (the object itself) and a triangle mesh (a new one).
    int CanConvertToType(Class_ID obtype) override;
    Object* ConvertToType(TimeValue t, Class_ID obtype) override;

    bool PrepareDisplay(const TavloSDK::Graphics::UpdateDisplayContext& prepareDisplayContext) override;
    bool UpdatePerNodeItems(const TavloSDK::Graphics::UpdateDisplayContext& updateDisplayContext,
                            TavloSDK::Graphics::UpdateNodeContext& nodeContext,
                            TavloSDK::Graphics::IRenderItemContainer& targetRenderItemContainer) override;
    using Object::Display;
    using Object::HitTest;
    int HitTest(TimeValue t, INode* inode, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt) override;
    int Display(TimeValue t, INode* inode, ViewExp* vpt, int flags) override;
    void GetLocalBoundBox(TimeValue t, INode* inode, ViewExp* vpt, Box3& box) override;
    void GetDeformBBox(TimeValue t, Box3& box, Matrix3* tm = nullptr, BOOL useSel = 0) override;
    BaseInterface* GetInterfaceByID(Interface_ID id) override;

    // The triangle mesh the object shows; the reference holds until the data changes.
    const Mesh& GetTriMesh();

protected:
    // Changes whenever the data the mesh is made from changes.
    virtual unsigned long long DataVersion() const = 0;
    virtual void BuildTriMesh(Mesh& mesh) const = 0;

private:
    TriObject* Shown();

    TriObject* shown_ = nullptr;  // owned, never referenced
    unsigned long long shownVersion_ = 0;  // meaningful only while shown_ is set
};
