// Adding components by scene node with names that clash (each one named like
// the last, so every name must be made unique) and extracting them all back
// into the scene, beside adding the same objects through the object form of
// Add, which has no names to check. Each run adds or extracts 10^4
// components. Adding by node with names that never clash shows what the node
// form costs apart from the naming (it makes one undo entry per node).
#include "component/ComponentIterator.h"
#include "host/app/CoreInterface.h"
#include "host/refs/Hold.h"
#include "host/scene/INode.h"
#include "host/app/IObjParam.h"
#include "host/objects/Object.h"
#include "host/scene/Scene.h"
#include "simplecomposite/SimpleComposite.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kComponents = 10000;

class Part : public GeomObject {};

Scene& TheScene() { return GetCOREInterface()->GetScene(); }

void Clean() {
    theHold.Reset();
    TheScene().Clear();
    SimpleComposite::ip = nullptr;
}

// A composite shown by a node, and kComponents scene nodes all named "Part"
// (or each named differently).
struct Setup {
    SimpleComposite* composite = new SimpleComposite();
    INode* compositeNode = TheScene().CreateNode(composite, L"Block");
    std::vector<INode*> nodes;
    explicit Setup(bool clashing = true) {
        nodes.reserve(kComponents);
        WStr name(L"Part");
        for (int i = 0; i < kComponents; ++i) {
            if (!clashing) name.printf(L"Part%d", i);
            nodes.push_back(TheScene().CreateNode(new Part(), name));
        }
    }
};

void AddByNode(benchmark::State& state, bool clashing) {
    for (auto _ : state) {
        state.PauseTiming();
        Clean();
        Setup setup(clashing);
        Matrix3 tm = setup.compositeNode->GetObjectTM(0);
        state.ResumeTiming();
        for (INode* node : setup.nodes) setup.composite->Add(0, node, tm, false);
        state.PauseTiming();
        benchmark::DoNotOptimize(setup.composite->NumRefCols());
        Clean();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
}

void BM_AddByNodeWithClashingNames(benchmark::State& state) { AddByNode(state, true); }
void BM_AddByNodeWithDistinctNames(benchmark::State& state) { AddByNode(state, false); }

void BM_AddByObject(benchmark::State& state) {
    std::vector<WStr> names(kComponents);
    for (int i = 0; i < kComponents; ++i) names[static_cast<std::size_t>(i)].printf(L"Part%d", i);
    for (auto _ : state) {
        state.PauseTiming();
        Clean();
        auto* composite = new SimpleComposite();
        INode* compositeNode = TheScene().CreateNode(composite, L"Block");
        std::vector<Object*> objects;
        objects.reserve(kComponents);
        for (int i = 0; i < kComponents; ++i) objects.push_back(new Part());
        Matrix3 tm = compositeNode->GetObjectTM(0);
        Matrix3 world;
        Matrix3 oldParent;
        IComponent& parts = *composite;
        state.ResumeTiming();
        for (int i = 0; i < kComponents; ++i)
            parts.Add(0, objects[static_cast<std::size_t>(i)], names[static_cast<std::size_t>(i)], world, tm,
                      oldParent, nullptr);
        state.PauseTiming();
        benchmark::DoNotOptimize(composite->NumRefCols());
        Clean();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
}

void BM_ExtractAll(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Clean();
        Setup setup;
        Matrix3 tm = setup.compositeNode->GetObjectTM(0);
        // Last first: a consumed node then leaves from the scene's end.
        for (auto it = setup.nodes.rbegin(); it != setup.nodes.rend(); ++it) setup.composite->Add(0, *it, tm, true);
        theHold.Reset();
        for (int i = 0; i < kComponents; ++i) setup.composite->SelectOp(i, 1);
        SimpleComposite::ip = GetEditingInterface();
        state.ResumeTiming();
        setup.composite->ExtractOperands(0, setup.compositeNode, false, false);
        state.PauseTiming();
        benchmark::DoNotOptimize(TheScene().NodeCount());
        Clean();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
}

}  // namespace

BENCHMARK(BM_AddByNodeWithClashingNames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddByNodeWithDistinctNames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddByObject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtractAll)->Unit(benchmark::kMillisecond);
