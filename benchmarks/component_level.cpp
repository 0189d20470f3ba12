// The Component level over many components: cloning n selected components
// (instances, then turned into copies by the scripted user's "Copy") beside
// adding n objects through Add, which cloning does once per clone; selecting
// n components by one hit list with all set; and one drag step moving n
// selected components. Each should grow linearly with n.
#include "host/app/CoreInterface.h"
#include "host/objects/Object.h"
#include "host/refs/Hold.h"
#include "host/scene/Scene.h"
#include "host/viewport/HitLog.h"
#include "host/windows/DialogScript.h"
#include "resources/resource.h"
#include "simplecomposite/SimpleComposite.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

class Part : public GeomObject {
public:
    ReferenceTarget* Clone(RemapDir& remap) override {
        auto* part = new Part();
        BaseClone(this, part, remap);
        return part;
    }
};

void Clean() {
    theHold.Reset();
    GetCOREInterface()->GetScene().Clear();
    DialogScript::Reset();
}

// A composite of n components shown by a node, every component selected.
SimpleComposite* MakeSelected(int n) {
    auto* composite = new SimpleComposite();
    GetCOREInterface()->GetScene().CreateNode(composite, L"Block");
    IComponent& parts = *composite;
    Matrix3 value, parent, oldParent;
    for (int i = 0; i < n; ++i) parts.Add(0, new Part(), WStr(L"Part"), value, parent, oldParent, nullptr);
    for (int i = 0; i < n; ++i) parts.SelectOp(i, 1);
    theHold.Reset();
    return composite;
}

void BM_CloneSelectedAsInstances(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Clean();
        SimpleComposite* composite = MakeSelected(n);
        state.ResumeTiming();
        composite->CloneSelSubComponents(0);
        state.PauseTiming();
        benchmark::DoNotOptimize(composite->NumRefCols());
        Clean();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}

void BM_CloneSelectedAsCopies(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Clean();
        SimpleComposite* composite = MakeSelected(n);
        DialogScript::QueueClick(IDC_CLONE_COPY);
        DialogScript::QueueClick(IDOK);
        state.ResumeTiming();
        composite->CloneSelSubComponents(0);
        composite->AcceptCloneSelSubComponents(0);
        state.PauseTiming();
        benchmark::DoNotOptimize(composite->NumRefCols());
        Clean();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}

void BM_AddObjects(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Clean();
        auto* composite = new SimpleComposite();
        GetCOREInterface()->GetScene().CreateNode(composite, L"Block");
        IComponent& parts = *composite;
        Matrix3 value, parent, oldParent;
        state.ResumeTiming();
        for (int i = 0; i < n; ++i) parts.Add(0, new Part(), WStr(L"Part"), value, parent, oldParent, nullptr);
        state.PauseTiming();
        benchmark::DoNotOptimize(composite->NumRefCols());
        Clean();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}

void BM_SelectAllHits(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Clean();
        SimpleComposite* composite = MakeSelected(n);
        composite->ClearSelection();
        HitLog log;
        for (int i = 0; i < n; ++i) log.LogHit(nullptr, nullptr, 0, static_cast<ULONG>(i));
        state.ResumeTiming();
        composite->SelectSubComponent(log.First(), 1, 1);
        state.PauseTiming();
        benchmark::DoNotOptimize(composite->GetSubSelectionCount());
        Clean();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}

void BM_MoveSelected(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Clean();
    SimpleComposite* composite = MakeSelected(n);
    composite->TransformStart(0);
    Matrix3 parent, axes;
    Point3 offset(0.01f, 0, 0);
    for (auto _ : state) composite->Move(0, parent, axes, offset);
    Clean();
    state.SetComplexityN(n);
}

}  // namespace

BENCHMARK(BM_CloneSelectedAsInstances)->RangeMultiplier(4)->Range(625, 10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_CloneSelectedAsCopies)->RangeMultiplier(4)->Range(625, 10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_AddObjects)->RangeMultiplier(4)->Range(625, 10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_SelectAllHits)->RangeMultiplier(4)->Range(625, 10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_MoveSelected)->RangeMultiplier(4)->Range(625, 10000)->Unit(benchmark::kMillisecond)->Complexity();
