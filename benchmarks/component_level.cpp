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

// Times run(composite) on a fresh composite from prepare(n) in every
// iteration, everything else untimed.
template <class Prepare, class Run>
void TimeOnFresh(benchmark::State& state, Prepare prepare, Run run) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Clean();
        SimpleComposite* composite = prepare(n);
        state.ResumeTiming();
        run(*composite);
        state.PauseTiming();
        benchmark::DoNotOptimize(composite->NumRefCols());
        Clean();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}

void BM_CloneSelectedAsInstances(benchmark::State& state) {
    TimeOnFresh(state, MakeSelected, [](SimpleComposite& c) { c.CloneSelSubComponents(0); });
}

void BM_CloneSelectedAsCopies(benchmark::State& state) {
    auto prepare = [](int n) {
        SimpleComposite* composite = MakeSelected(n);
        DialogScript::QueueClick(IDC_CLONE_COPY);
        DialogScript::QueueClick(IDOK);
        return composite;
    };
    TimeOnFresh(state, prepare, [](SimpleComposite& c) {
        c.CloneSelSubComponents(0);
        c.AcceptCloneSelSubComponents(0);
    });
}

void BM_AddObjects(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto prepare = [](int) {
        auto* composite = new SimpleComposite();
        GetCOREInterface()->GetScene().CreateNode(composite, L"Block");
        return composite;
    };
    TimeOnFresh(state, prepare, [n](SimpleComposite& c) {
        IComponent& parts = c;
        Matrix3 value, parent, oldParent;
        for (int i = 0; i < n; ++i) parts.Add(0, new Part(), WStr(L"Part"), value, parent, oldParent, nullptr);
    });
}

void BM_SelectAllHits(benchmark::State& state) {
    HitLog log;
    for (int i = 0; i < state.range(0); ++i) log.LogHit(nullptr, nullptr, 0, static_cast<ULONG>(i));
    auto prepare = [](int n) {
        SimpleComposite* composite = MakeSelected(n);
        composite->ClearSelection();
        theHold.Reset();
        return composite;
    };
    TimeOnFresh(state, prepare, [&log](SimpleComposite& c) { c.SelectSubComponent(log.First(), 1, 1); });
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

BENCHMARK(BM_CloneSelectedAsInstances)
    ->RangeMultiplier(4)
    ->Range(625, 10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_CloneSelectedAsCopies)->RangeMultiplier(4)->Range(625, 10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_AddObjects)->RangeMultiplier(4)->Range(625, 10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_SelectAllHits)->RangeMultiplier(4)->Range(625, 10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_MoveSelected)->RangeMultiplier(4)->Range(625, 10000)->Unit(benchmark::kMillisecond)->Complexity();
