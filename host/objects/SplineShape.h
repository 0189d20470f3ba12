// The host's spline-shape object: a shape object that is its Bezier shape.
// Conversions to a shape make one. It converts to a triangle mesh by capping
// its closed splines, and renders as tubes when its rendering settings make
// it renderable, as its caps otherwise (host/geometry/ShapeMeshing.h). Both forms step
// the splines with their own step count, leaving straight segments whole.
#pragma once

#include "host/geometry/BezierShape.h"
#include "host/objects/Object.h"

class ClassDesc;

constexpr ULONG SPLINESHAPE_CLASS_ID = 0x000A;
constexpr Class_ID splineShapeClassID(SPLINESHAPE_CLASS_ID, 0);

class HOST_API SplineShape : public ShapeObject {
public:
    SplineShape();
    ~SplineShape() override;

    Class_ID ClassID() override;
    BOOL IsSubClassOf(Class_ID classID) override;
    void GetClassName(WStr& s) const override;
    const wchar_t* GetObjectName() override;
    // Mapping coordinates of a shape follow its generate-coordinates switch.
    using Object::HasUVW;
    using Object::SetGenUVW;
    int HasUVW() override;
    void SetGenUVW(BOOL sw) override;
    // A spline shape converts to itself and to a triangle mesh.
    int CanConvertToType(Class_ID obtype) override;
    Object* ConvertToType(TimeValue t, Class_ID obtype) override;
    // A new mesh (needDelete set): the renderable form or the caps.
    Mesh* GetRenderMesh(TimeValue t, INode* inode, View& view, BOOL& needDelete) override;
    ReferenceTarget* Clone(RemapDir& remap) override;

    // In the viewport (host/objects/SplineShapeDisplay.cpp) the shape shows and is
    // hit as its stepped lines, or as their box in box mode.
    using Object::Display;
    using Object::HitTest;
    int HitTest(TimeValue t, INode* inode, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt) override;
    int Display(TimeValue t, INode* inode, ViewExp* vpt, int flags) override;
    void GetLocalBoundBox(TimeValue t, INode* inode, ViewExp* vpt, Box3& box) override;
    void GetDeformBBox(TimeValue t, Box3& box, Matrix3* tm = nullptr, BOOL useSel = 0) override;

    // The curves are the Bezier shape's splines, and the pieces their
    // segments; a spline without segments has no point or tangent.
    int NumberOfCurves() override;
    int NumberOfVertices(TimeValue t, int curve = -1) override;
    int CurveClosed(TimeValue t, int curve) override;
    int NumberOfPieces(TimeValue t, int curve) override;
    Point3 InterpCurve3D(TimeValue t, int curve, float param, int ptype = PARAM_SIMPLE) override;
    Point3 TangentCurve3D(TimeValue t, int curve, float param, int ptype = PARAM_SIMPLE) override;
    Point3 InterpPiece3D(TimeValue t, int curve, int piece, float param, int ptype = PARAM_SIMPLE) override;
    Point3 TangentPiece3D(TimeValue t, int curve, int piece, float param, int ptype = PARAM_SIMPLE) override;
    float LengthOfCurve(TimeValue t, int curve) override;
    MtlID GetMatID(TimeValue t, int curve, int piece) override;
    int CanMakeBezier() override;
    void MakeBezier(TimeValue t, BezierShape& shape) override;
    void MakePolyShape(TimeValue t, PolyShape& shape, int steps = -1, BOOL optimize = 0) override;

    BezierShape& GetShape() { return shape; }
    // Fills mesh with the caps of the shape's closed splines.
    void MakeCapMesh(Mesh& mesh);

    BezierShape shape;

private:
    // Spline curve when it has a segment to be measured on, else null.
    const Spline3D* Curve(int curve) const;
    // The splines stepped for meshing.
    PolyShape Lines() const;
};

// Whether a spline-shape object converts to obtype.
HOST_API int CanConvertSplineShape(Class_ID obtype);
// The class descriptor of spline-shape objects (registered with the ClassDirectory).
HOST_API ClassDesc* GetSplineShapeDescriptor();
