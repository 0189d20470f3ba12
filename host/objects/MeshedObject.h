// MeshedObject: a geometry object shown through a triangle mesh made from
// its own data (the polygon-mesh and patch objects). Display in both
// graphics, hit tests, boxes, ray hits, render meshes and the conversion to a
// triangle mesh all go through that mesh, so such an object combines, draws
// and is hit like a triangle-mesh object. The mesh is kept in a triangle-mesh
// object the object owns, made anew when the data's version changes.
//
// The class is the one base of such objects: its kind (class ID, names and
// the one chunk its data is saved in) makes its class, its copies and its
// files, and a class adds only how its data is written, read and meshed.
#pragma once

#include "host/graphics/IObjectDisplay.h"
#include "host/objects/Object.h"

namespace tavlo {
class ByteReader;
class ByteWriter;
}  // namespace tavlo
class TriObject;

class HOST_API MeshedObject : public GeomObject, public TavloSDK::Graphics::IObjectDisplay {
public:
    // What sets one class of meshed objects apart; lives as long as the class.
    struct Kind {
        Class_ID classID;
        const wchar_t* className;   // GetClassName
        const wchar_t* objectName;  // GetObjectName
        USHORT dataChunk;           // the chunk that holds the data (stored: never renumber)
        const wchar_t* damaged;     // the load's message for data that does not make the class's data
    };

    ~MeshedObject() override;

    Class_ID ClassID() override;
    BOOL IsSubClassOf(Class_ID classID) override;
    void GetClassName(WStr& s) const override;
    const wchar_t* GetObjectName() override;
    // A new object of the same class with the same data.
    ReferenceTarget* Clone(RemapDir& remap) override;
    // The data in its one chunk. Data that does not make the class's data
    // fails the load and leaves the object as it was.
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;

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
    explicit MeshedObject(const Kind& kind);

    // An object of the same class with a copy of this one's data.
    virtual MeshedObject* CopyData() const = 0;
    virtual void WriteData(tavlo::ByteWriter& out) const = 0;
    // Replaces the data with what in holds, all or nothing; false for bytes
    // that do not make the class's data.
    virtual bool ReadData(tavlo::ByteReader& in) = 0;
    // Changes whenever the data the mesh is made from changes.
    virtual unsigned long long DataVersion() const = 0;
    virtual void BuildTriMesh(Mesh& mesh) const = 0;

private:
    TriObject* Shown();

    const Kind& kind_;
    TriObject* shown_ = nullptr;           // owned, never referenced
    unsigned long long shownVersion_ = 0;  // meaningful only while shown_ is set
};
