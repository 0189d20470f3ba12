/*
 * Defines how sample objects clone, save and load, registers the sample classes, and builds fixed
 * scenes that cover awkward cases of the file format. BuildSampleScene registers the classes
 * itself, then fills the given scene with one of five variants. SaveSceneBytes turns a scene into
 * bytes, so that tests can load or compare them. Components go in through flat references, with
 * the object at 1 + 2i and its controller at 2 + 2i.
 */
#include "support/SceneSamples.h"

#include "host/foundation/ILoad.h"
#include "host/foundation/ISave.h"
#include "host/objects/DerivedObject.h"
#include "host/objects/ExtrudeModifier.h"
#include "host/objects/LinearShape.h"
#include "host/objects/PatchObject.h"
#include "host/objects/PolyObject.h"
#include "host/objects/Primitives.h"
#include "host/objects/TriObject.h"
#include "host/refs/ClassDesc.h"
#include "host/refs/RemapDir.h"
#include "host/scene/Control.h"
#include "host/scene/INode.h"
#include "host/scene/KeyedMatrix3Control.h"
#include "host/scene/Scene.h"
#include "host/scene/SceneFile.h"
#include "leaf/SimpleLeaf.h"

#include <cstdint>

namespace samples {

namespace {
// Save and Load must agree on this id. Load passes over a chunk with another id, and the size then
// keeps the value the object was constructed with.
constexpr USHORT kSizeChunk = 0x0A00;

template <class T, SClass_ID Super>
class SampleDesc : public ClassDesc {
public:
    // The conversion to ReferenceTarget comes before the one to void, because a base part may sit
    // at a different address from the whole object. Whoever receives the pointer must cast it back
    // to ReferenceTarget.
    void* Create(BOOL) override { return static_cast<ReferenceTarget*>(new T()); }
    const wchar_t* ClassName() override { return L"sample"; }
    SClass_ID SuperClassID() override { return Super; }
    Class_ID ClassID() override { return T::kClassID; }
};

// SimpleLeaf keeps its class id under another member name than the samples do, so the template
// above cannot serve it.
class LeafDesc : public ClassDesc {
public:
    void* Create(BOOL) override { return static_cast<ReferenceTarget*>(new SimpleLeaf()); }
    const wchar_t* ClassName() override { return L"SimpleLeaf"; }
    SClass_ID SuperClassID() override { return SHAPE_CLASS_ID; }
    Class_ID ClassID() override { return SimpleLeaf::m_classid; }
};
}  // namespace

SampleObject::~SampleObject() { DeleteAllRefsFromMe(); }

ReferenceTarget* SampleObject::Clone(RemapDir& remap) {
    auto* clone = new SampleObject(size_);
    // The inner object is cloned through the remap directory, which remembers what it has cloned.
    // An object shared by several originals is therefore still shared among their clones.
    if (inner_) clone->ReplaceReference(0, remap.CloneRef(inner_));
    BaseClone(this, clone, remap);
    return clone;
}

IOResult SampleObject::Save(ISave* isave) {
    // Copied to a fixed-width integer so that the chunk has the same four bytes that Load reads
    // back.
    const std::int32_t size = size_;
    return isave->WriteChunk(kSizeChunk, size);
}

// Reads chunks until the host reports the end. Chunks with an unknown id are closed without being
// read, which skips their contents, and a failure in reading or closing is returned at once.
IOResult SampleObject::Load(ILoad* iload) {
    IOResult res;
    while ((res = iload->OpenChunk()) == IO_OK) {
        if (iload->CurChunkID() == kSizeChunk) {
            std::int32_t size = 0;
            unsigned long read = 0;
            res = iload->Read(&size, sizeof size, &read);
            if (res != IO_OK) return res;
            size_ = size;
        }
        if ((res = iload->CloseChunk()) != IO_OK) return res;
    }
    // Running out of chunks is the normal way to finish, so it counts as success; another result
    // that ended the loop is passed on.
    return res == IO_END ? IO_OK : res;
}

void RegisterSampleClasses() {
    // The descriptors are registered by address, so they are static and outlive the call. Repeated
    // calls hand over the same objects.
    static SampleDesc<SampleObject, GEOMOBJECT_CLASS_ID> objectDesc;
    static SampleDesc<SampleComposite, SHAPE_CLASS_ID> compositeDesc;
    ClassDirectory::Get().Register(&objectDesc);
    static LeafDesc leafDesc;
    ClassDirectory::Get().Register(&compositeDesc);
    ClassDirectory::Get().Register(&leafDesc);
}

int AppendComponent(SimpleComposite& composite, Object* object, float x, const wchar_t* name) {
    // Taken before the references are set, so it is the index of the new column: with two columns
    // present the object goes to reference 5 and the controller to 6.
    const int i = composite.NumRefCols();
    composite.ReplaceReference(1 + 2 * i, object);
    composite.ReplaceReference(2 + 2 * i, new FixedMatrix3Control(TransMatrix(Point3(x, 0, 0))));
    composite.SetOpName(i, name);
    return i;
}

namespace {
void NameColumn(SampleComposite& c, int i, const wchar_t* name) {
    // The name list can be shorter than the columns, so it grows until entry i exists. With one
    // name and i = 2 it becomes three long.
    if (c.Names().Count() <= i) c.Names().SetSize(i + 1);
    c.SetOpName(i, name);
}

int Append(SampleComposite& c, Object* object, float x, const wchar_t* name) {
    const int i = AppendComponent(c, object, x, nullptr);
    NameColumn(c, i, name);
    return i;
}
}  // namespace

// Adds to the scene without clearing it first. Variants 0 to 3 have cases of their own, and any
// other number builds the material scene.
void BuildSampleScene(Scene& scene, int variant) {
    RegisterSampleClasses();
    // Made for every variant. Variants 0, 1 and 2 put it into the scene; the others have no use
    // for it and must delete it themselves.
    auto* shared = new SampleObject(7);
    switch (variant) {
        case 0: {
            // A composite with a hole, a null name, a hidden component and a
            // material ID; the shared object is also a node of its own.
            auto* block = new SampleComposite();
            Append(*block, new SampleObject(1), 0.0f, L"Wheel");
            Append(*block, shared, 1.0f, nullptr);
            Append(*block, new SampleObject(3), 2.0f, L"Body");
            // Flat reference 5 is the object of column 2; this call does not name that column's
            // controller, reference 6.
            block->DeleteReference(1 + 2 * 2);  // component 2 becomes a hole
            block->Hidden().Set(1);
            block->OperandFlags() = 0x5;
            block->AssignedMtlID() = 4;
            block->SetGenUVs(true);
            scene.CreateNode(block, L"Block");
            // The same instance is already component 1 of the block, so a loaded scene must again
            // have one object in both places, not two copies.
            scene.CreateNode(shared, L"Shared");
            break;
        }
        case 1: {
            // Nested composites under a node hierarchy, with shape settings
            // and an object that refers to another.
            auto* inner = new SampleComposite();
            Append(*inner, new SampleObject(11), 0.5f, L"Inner part");
            auto* outer = new SampleComposite();
            Append(*outer, inner, 3.0f, L"Inner");
            auto* wrapped = new SampleObject(12);
            // The wrapped object is the only way to reach shared in this variant, so it is saved
            // only if references of references are followed.
            wrapped->Refer(shared);
            // The name holds a letter beyond ASCII and a character beyond 16 bits, which takes two
            // wchar_t units on Windows.
            Append(*outer, wrapped, 4.0f, L"W\u00e4hlbar \U0001F600");
            outer->MakeRenderParams()->thickness = 2.5f;
            INode* parent = scene.CreateNode(outer, L"Outer");
            INode* child = scene.CreateNode(new SampleObject(13), L"Child");
            parent->AttachChild(child);
            child->SetSelected(true);
            // The object offset is kept apart from the node's own transform, so both have to
            // survive a save.
            child->SetObjOffsetTM(TransMatrix(Point3(0, 1, 0)));
            auto* keyed = new KeyedMatrix3Control();
            // The two keys take the child from x = 1 at time 0 to x = 4 at time 30, so a value
            // read at a single time would not show the whole controller.
            keyed->SetKey(0, TransMatrix(Point3(1, 0, 0)));
            keyed->SetKey(30, TransMatrix(Point3(4, 0, 0)));
            child->SetTMController(keyed);
            break;
        }
        case 2: {
            // Leaves: one with a material ID of its own among the components,
            // one around a composite, one without an object, one that is a
            // node's object.
            auto* block = new SampleComposite();
            auto* tagged = new SimpleLeaf(new SampleObject(31), false);
            tagged->SetSelFaceMtlID(nullptr, 6, 0);
            Append(*block, tagged, 0.0f, L"Tagged leaf");
            auto* inner = new SampleComposite();
            Append(*inner, shared, 1.0f, L"Shared");
            Append(*block, new SimpleLeaf(inner, false), 1.0f, L"Leaf of a block");
            Append(*block, new SimpleLeaf(), 2.0f, L"Empty leaf");
            scene.CreateNode(block, L"Leaves");
            // Here shared is wrapped by a leaf directly, while the block reaches it through a leaf
            // around the inner composite.
            scene.CreateNode(new SimpleLeaf(shared, false), L"Leaf node");
            break;
        }
        case 3: {
            // An empty composite, one whose every column is a hole, and a
            // node without an object.
            scene.CreateNode(new SampleComposite(), L"Empty");
            auto* holes = new SampleComposite();
            Append(*holes, new SampleObject(21), 0.0f, L"Gone");
            // This form takes row and column: row 0 is the object and row 1 the controller, so
            // column 0 loses both.
            holes->DeleteReference(0, 0);
            holes->DeleteReference(1, 0);
            scene.CreateNode(holes, L"Holes");
            scene.CreateNode(nullptr, L"Nothing");
            // Nothing refers to shared in this variant, so no owner would ever delete it.
            shared->DeleteThis();
            // Host geometry: a mesh with mapping, and an extruded circle
            // inside a composite.
            TriObject* box = CreateBoxObject(1, 2, 3);
            box->ApplyUVWMap(0, 1, 1, 1, 0, 0, 0, 0, Matrix3());
            auto* geometry = new SampleComposite();
            Append(*geometry, box, 0.0f, L"Box");
            auto* tube = new DerivedObject(CreateRectangleShape(1, 2));
            // The modifier sits on top of the rectangle, so the component is a pipeline and its
            // solid exists only once evaluated.
            tube->AddModifier(new ExtrudeModifier(1.5f, true, true));
            Append(*geometry, tube, 3.0f, L"Tube");
            scene.CreateNode(geometry, L"Geometry");
            break;
        }
        default: {
            // Material IDs: a mesh, a polygon mesh, a patch and a linear
            // shape, each given its ID through a material modifier by the
            // composite, which keeps an ID of its own.
            shared->DeleteThis();
            auto* poly = new PolyObject();
            for (int v = 0; v < 5; ++v)
                poly->mm.NewVert(Point3(static_cast<float>(v % 3), static_cast<float>(v / 3), 0));
            // The loop lays out vertices 0 to 2 at y = 0 and 3 and 4 at y = 1. The quad is the
            // unit square, and the triangle (1, 2, 4) shares its edge from 1 to 4.
            poly->mm.NewFace({0, 1, 4, 3}, 2);
            poly->mm.NewFace({1, 2, 4}, 9);
            auto* patch = new PatchObject();
            std::array<std::uint32_t, 16> cp{};
            // The control points form a 4 by 4 grid in rows of four. Point 5, at (1, 1), is raised
            // by one so that the patch is not flat.
            for (int k = 0; k < 16; ++k)
                cp[static_cast<std::size_t>(k)] = static_cast<std::uint32_t>(patch->patch.AddVert(
                    Point3(static_cast<float>(k % 4), static_cast<float>(k / 4), k == 5 ? 1.0f : 0.0f)));
            patch->patch.AddPatch(cp, 4);
            patch->patch.SetMeshSteps(2);
            auto* outline = new LinearShape();
            PolyLine& line = outline->shape.NewLine();
            line.Append(PolyPt(Point3(0, 0, 0), 1));
            line.Append(PolyPt(Point3(1, 0, 0), 2));
            line.Append(PolyPt(Point3(0, 1, 0), 3));
            // Closing adds the segment from (0, 1, 0) back to the origin, so three points bound a
            // triangle.
            line.Close();
            auto* block = new SampleComposite();
            Append(*block, CreateBoxObject(1, 1, 1), 0.0f, L"Box");
            Append(*block, poly, 2.0f, L"Poly");
            Append(*block, patch, 4.0f, L"Patch");
            Append(*block, outline, 6.0f, L"Outline");
            // The interface comes back as an untyped pointer, so the cast must name the very type
            // that belongs to this id.
            auto* ids = static_cast<ICompositeSubMtlAPI*>(block->GetInterface(I_COMPOSITE_SUBMTL));
            ids->SetMtlID(nullptr, 5);
            // Components 0 and 2, the box and the patch, are selected before SetSelFaceMtlID is
            // called; the polygon mesh and the outline are not selected here.
            block->SelectOp(0, 1);
            block->SelectOp(2, 1);
            ids->SetSelFaceMtlID(nullptr, 3, 1);
            scene.CreateNode(block, L"Materials");
            break;
        }
    }
}

std::vector<unsigned char> SaveSceneBytes(Scene& scene) {
    ISave isave;
    // A failed save gives an empty vector, not the bytes written so far.
    if (SceneFile::Save(scene, isave) != IO_OK) return {};
    return isave.Bytes();
}

}  // namespace samples
