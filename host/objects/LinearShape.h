// The host's linear shape: a shape object that is its poly-shape, lines of
// straight segments whose points carry the material IDs of the segments they
// start. It shows and is hit as its lines, converts to a spline shape of
// corner knots (same lines, same segment IDs) and to a triangle mesh of the
// caps of its closed lines (host/geometry/ShapeMeshing.h).
#pragma once

#include "host/geometry/PolyShape.h"
#include "host/objects/Object.h"

class ClassDesc;

constexpr ULONG LINEARSHAPE_CLASS_ID = 0x5ab1e022;
constexpr Class_ID linearShapeClassID(LINEARSHAPE_CLASS_ID, 0);

class HOST_API LinearShape : public ShapeObject {
public:
    LinearShape();
    ~LinearShape() override;

    Class_ID ClassID() override;
    BOOL IsSubClassOf(Class_ID classID) override;
    void GetClassName(WStr& s) const override;
    const wchar_t* GetObjectName() override;
    // Itself, a spline shape or a triangle mesh (both new).
    int CanConvertToType(Class_ID obtype) override;
    Object* ConvertToType(TimeValue t, Class_ID obtype) override;
    // A new mesh (needDelete set): the tubes of the lines when the rendering
    // settings make the shape renderable, else the caps.
    Mesh* GetRenderMesh(TimeValue t, INode* inode, View& view, BOOL& needDelete) override;
    ReferenceTarget* Clone(RemapDir& remap) override;
    // The shape base data, then chunk 0x0620: int32 lines; a line int32
    // closed, int32 points, per point 3 floats and uint16 material. Data
    // that does not make lines fails the load and leaves the shape as it was.
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;

    // In the viewport (host/objects/LinearShapeDisplay.cpp) the shape shows
    // and is hit as its lines, or as their box in box mode.
    using Object::Display;
    using Object::HitTest;
    int HitTest(TimeValue t, INode* inode, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt) override;
    int Display(TimeValue t, INode* inode, ViewExp* vpt, int flags) override;
    void GetLocalBoundBox(TimeValue t, INode* inode, ViewExp* vpt, Box3& box) override;
    void GetDeformBBox(TimeValue t, Box3& box, Matrix3* tm = nullptr, BOOL useSel = 0) override;

    PolyShape& GetShape() { return shape; }

    PolyShape shape;
};

// The class descriptor of linear shapes (registered with the ClassDirectory).
HOST_API ClassDesc* GetLinearShapeDescriptor();
