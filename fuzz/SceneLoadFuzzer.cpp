// Fuzz target for the scene loader. Each input is loaded as a scene file
// into a scene that already holds a node. A failed load must leave that
// scene as it was; a successful one must give a scene that can be walked,
// saved and loaded again. Crashes, leaks, excessive allocation and hangs are
// caught by libFuzzer and the sanitizers.
#include "component/ComponentIterator.h"
#include "host/refs/Hold.h"
#include "host/foundation/ILoad.h"
#include "host/scene/INode.h"
#include "host/geometry/Mesh.h"
#include "host/objects/ObjectState.h"
#include "host/scene/Scene.h"
#include "host/scene/SceneFile.h"
#include "support/SceneSamples.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// Walks what a loaded object offers: its evaluation and, for a composite,
// its combined mesh and every valid component's object, name and transform.
void Walk(Object* object) {
    if (!object) return;
    (void)object->Eval(0);
    auto* composite = dynamic_cast<SimpleComposite*>(object);
    if (!composite) return;
    Mesh combined;
    composite->CombineComponentMeshes(0, combined);
    ComponentIterator* it = composite->MakeIterator();
    if (!it) return;
    for (it->First(); !it->IsDone(); it->Next()) {
        Object* component = it->GetComponentObject();
        WStr kind(component->GetObjectName());  // null for an empty leaf
        WStr name = it->GetComponentName();
        Matrix3 tm;
        composite->GetOpTM(0, it->SubObjIndex(), tm, nullptr);
        (void)it->Hidden();
        Walk(component);
    }
    it->DeleteThis();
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
    for (int i = 0; i < scene.NodeCount(); ++i) Walk(scene.GetNode(i)->GetObjectRef());
    // What loaded must save and load again.
    const std::vector<unsigned char> saved = samples::SaveSceneBytes(scene);
    if (saved.empty()) std::abort();
    Scene again;
    ILoad reload(saved);
    if (SceneFile::Load(reload, again) != IO_OK || again.NodeCount() != scene.NodeCount()) std::abort();
    theHold.Reset();
    return 0;
}
