// The host's triangle-mesh object: an object that is its mesh. Conversions
// to a mesh make one, and every pipeline that yields a mesh ends in one.
#pragma once

#include "host/geometry/Mesh.h"
#include "host/graphics/IObjectDisplay.h"
#include "host/graphics/RenderItemHandle.h"
#include "host/objects/Object.h"

class ClassDesc;

constexpr ULONG TRIOBJ_CLASS_ID = 0x0009;
constexpr Class_ID triObjectClassID(TRIOBJ_CLASS_ID, 0);

class HOST_API TriObject : public GeomObject, public TavloSDK::Graphics::IObjectDisplay {
public:
    TriObject();
    ~TriObject() override;

    Class_ID ClassID() override;
    BOOL IsSubClassOf(Class_ID classID) override;
    void GetClassName(WStr& s) const override;
    const wchar_t* GetObjectName() override;
    int IntersectRay(TimeValue t, Ray& ray, float& at, Point3& norm) override;
    using Object::HasUVW;
    int HasUVW() override;
    int IsMappable() override;
    // Channel 1 only: maps the mesh and tells the dependents.
    void ApplyUVWMap(int type, float utile, float vtile, float wtile, int uflip, int vflip, int wflip, int swapUV,
                     const Matrix3& tm, int channel = 1) override;
    int CanConvertToType(Class_ID obtype) override;
    Object* ConvertToType(TimeValue t, Class_ID obtype) override;
    // The object's own mesh; needDelete is set to 0.
    Mesh* GetRenderMesh(TimeValue t, INode* inode, View& view, BOOL& needDelete) override;
    ReferenceTarget* Clone(RemapDir& remap) override;

    // In the viewport (host/objects/TriObjectDisplay.cpp) the mesh shows and is hit
    // as its wireframe, or as its box in box mode; in the newer graphics
    // PrepareDisplay makes one render item of the wireframe, which
    // UpdatePerNodeItems hands to every node.
    bool PrepareDisplay(const TavloSDK::Graphics::UpdateDisplayContext& prepareDisplayContext) override;
    bool UpdatePerNodeItems(const TavloSDK::Graphics::UpdateDisplayContext& updateDisplayContext,
                            TavloSDK::Graphics::UpdateNodeContext& nodeContext,
                            TavloSDK::Graphics::IRenderItemContainer& targetRenderItemContainer) override;
    using Object::Display;
    using Object::HitTest;
    int HitTest(TimeValue t, INode* inode, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt) override;
    // Offers every vertex, placed by inode's object transform.
    void Snap(TimeValue t, INode* inode, SnapInfo* snap, IPoint2* p, ViewExp* vpt) override;
    int Display(TimeValue t, INode* inode, ViewExp* vpt, int flags) override;
    void GetLocalBoundBox(TimeValue t, INode* inode, ViewExp* vpt, Box3& box) override;
    void GetDeformBBox(TimeValue t, Box3& box, Matrix3* tm = nullptr, BOOL useSel = 0) override;
    BaseInterface* GetInterfaceByID(Interface_ID id) override;

    Mesh& GetMesh() { return mesh; }

    Mesh mesh;

private:
    TavloSDK::Graphics::RenderItemHandle renderItem_;
};

// A new, empty triangle-mesh object, owned by the caller.
HOST_API TriObject* CreateNewTriObject();
// Whether a triangle-mesh object converts to obtype.
HOST_API int CanConvertTriObject(Class_ID obtype);
// The class descriptor of triangle-mesh objects (registered with the ClassDirectory).
HOST_API ClassDesc* GetTriObjectDescriptor();
