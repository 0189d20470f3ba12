// Fuzz target for the scene loader. Each input is loaded as a scene file
// into a scene that already holds a node. A failed load must leave that
// scene as it was. A successful one gives a scene that is used the way a
// host uses it: every node's object is evaluated, converted, combined (mesh
// and shape), bounded, drawn, hit-tested (as an object and at the Component
// level) and cloned; then the scene is saved, that file must load, and what
// loads must save to the same bytes again. Crashes, leaks, excessive
// allocation and hangs are caught by libFuzzer and the sanitizers; a broken
// round trip aborts. The work per input stays bounded: the load's
// allocation budget bounds what a file can make, the nesting bound how
// deep the walks go, and the viewport is small.
#include "component/ComponentIterator.h"
#include "host/foundation/ILoad.h"
#include "host/geometry/BezierShape.h"
#include "host/geometry/Mesh.h"
#include "host/graphics/DisplayFlags.h"
#include "host/graphics/GraphicsWindow.h"
#include "host/graphics/HitRegion.h"
#include "host/objects/ObjectState.h"
#include "host/objects/SplineShape.h"
#include "host/objects/TriObject.h"
#include "host/refs/Hold.h"
#include "host/refs/RemapDir.h"
#include "host/scene/INode.h"
#include "host/scene/Scene.h"
#include "host/scene/SceneFile.h"
#include "host/viewport/ViewExp.h"
#include "support/SceneSamples.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// What a loaded composite offers beyond any object: its combined mesh and
// shape and every valid component's object, name and transform.
void WalkComponents(SimpleComposite& composite) {
    Mesh mesh;
    composite.CombineComponentMeshes(0, mesh);
    BezierShape shape;
    composite.CombineComponentShapes(0, shape);
    (void)composite.HasOnlyShapeOperands(0);
    ComponentIterator* it = composite.MakeIterator();
    if (!it) return;
    for (it->First(); !it->IsDone(); it->Next()) {
        Object* component = it->GetComponentObject();
        WStr kind(component->GetObjectName());  // null for an empty leaf
        WStr name = it->GetComponentName();
        Matrix3 tm;
        composite.GetOpTM(0, it->SubObjIndex(), tm, nullptr);
        (void)it->Hidden();
    }
    it->DeleteThis();
}

void Convert(Object* object, Class_ID type) {
    if (!object->CanConvertToType(type)) return;
    Object* converted = object->ConvertToType(0, type);
    if (converted && converted != object) converted->DeleteMe();
}

// The object of node, used as the host uses it.
void Use(INode* node) {
    Object* object = node->GetObjectRef();
    if (!object) return;
    (void)object->Eval(0);
    (void)object->SuperClassID();
    (void)object->ObjectValidity(0);
    Convert(object, triObjectClassID);
    Convert(object, splineShapeClassID);
    Box3 box;
    object->GetLocalBoundBox(0, node, nullptr, box);
    ViewExp viewport(32, 32);
    viewport.getGW()->setView(TransMatrix(Point3(0, 0, -100)));
    viewport.getGW()->setOrthographic(1.0f);
    object->GetWorldBoundBox(0, node, &viewport, box);
    object->Display(0, node, &viewport, 0);
    object->Display(0, node, &viewport, DISP_SUBOBJECT);
    IPoint2 centre{16, 16};
    (void)object->HitTest(0, node, POINT_RGN, 0, 0, &centre, &viewport);
    if (auto* composite = dynamic_cast<SimpleComposite*>(object)) {
        (void)composite->HitTest(0, node, POINT_RGN, 0, HIT_ABORTONHIT, &centre, &viewport, nullptr);
        WalkComponents(*composite);
    }
    RemapDir* remap = NewRemapDir();
    if (ReferenceTarget* clone = remap->CloneRef(object)) {
        remap->Backpatch();
        clone->DeleteMe();
    }
    remap->DeleteThis();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    samples::RegisterSampleClasses();
    Scene scene;
    auto* before = new samples::SampleObject(1);
    scene.CreateNode(before, L"Before");

    ILoad iload(data, size);
    WStr message;
    if (SceneFile::Load(iload, scene, &message) != IO_OK) {
        if (message.isNull() || scene.NodeCount() != 1 || scene.GetNode(0)->GetObjectRef() != before) std::abort();
        theHold.Reset();
        return 0;
    }
    for (int i = 0; i < scene.NodeCount(); ++i) Use(scene.GetNode(i));
    theHold.Reset();
    // What loaded saves, loads again and saves to the same bytes.
    const std::vector<unsigned char> saved = samples::SaveSceneBytes(scene);
    if (saved.empty()) std::abort();
    Scene again;
    ILoad reload(saved);
    if (SceneFile::Load(reload, again) != IO_OK || again.NodeCount() != scene.NodeCount()) std::abort();
    if (samples::SaveSceneBytes(again) != saved) std::abort();
    theHold.Reset();
    return 0;
}
