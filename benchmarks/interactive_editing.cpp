// Interactive editing of a large composite: each step should cost what it
// changes, not the size of the composite. Each row times the operation and
// its baseline side by side in one run (the thread's processor time) and
// prints `ratio` beside `goal`:
// - one drag step (the transform box's RestoreTo, then Move) with one
//   selected component of 10^5, beside the same step in a composite of 10
//   (goal: at most 3 times);
// - the combined mesh, the local box and the component pick after one of
//   10^5 components moved, beside the same request on a composite of that
//   one component (goal: the mesh at most 50 times; the box and the pick
//   for information);
// - the node pick among 10^4 nodes beside among 10^2 (goal: at most 10);
// - the first SetMtlID (each component gets a pipeline with a material
//   modifier), 10^5 against 10^4 components (goal: at most 15);
// - undo and redo of N adds, and removing half the components one by one
//   inside a hold, 10^5 against 10^4 (goal: at most 15 each).
// Rows whose operation consumes its input build it afresh, untimed.
#include "BenchmarkPair.h"
#include "component/ComponentIterator.h"
#include "host/app/CoreInterface.h"
#include "host/app/NodeHitTest.h"
#include "host/graphics/DisplayFlags.h"
#include "host/objects/ModContext.h"
#include "host/objects/Primitives.h"
#include "host/objects/TriObject.h"
#include "host/refs/Hold.h"
#include "host/scene/Control.h"
#include "host/scene/INode.h"
#include "host/scene/Scene.h"
#include "host/scene/SetXFormPacket.h"
#include "host/viewport/ViewExp.h"
#include "simplecomposite/SimpleComposite.h"
#include "SteadyHeap.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace {

Scene& TheScene() { return GetCOREInterface()->GetScene(); }

void Clean() {
    theHold.Reset();
    TheScene().Clear();
}

Point3 GridPlace(int i, int rows) {
    return Point3(static_cast<float>(i % rows) * 3.0f, static_cast<float>(i / rows) * 3.0f, 0);
}

// A composite of n unit boxes on a grid, each with its own controller, shown
// by a node; component `selected` (when not -1) selected.
SimpleComposite* MakeBoxes(int n, int selected) {
    auto* composite = new SimpleComposite();
    TheScene().CreateNode(composite, L"Block");
    IComponent& parts = *composite;
    Matrix3 parent, oldParent;
    const WStr name(L"Part");
    for (int i = 0; i < n; ++i) {
        Matrix3 value = TransMatrix(GridPlace(i, 300));
        parts.Add(0, CreateBoxObject(1, 1, 1), name, value, parent, oldParent, nullptr);
    }
    if (selected >= 0) parts.SelectOp(selected, 1);
    theHold.Reset();
    return composite;
}

// Times operation and baseline side by side, each after its own untimed
// preparation; prints the ratio beside goal.
void RunPrepared(benchmark::State& state, double goal, const std::function<void()>& prepareOperation,
                 const std::function<void()>& operation, const std::function<void()>& prepareBaseline,
                 const std::function<void()>& baseline) {
    double operationSeconds = 0.0, baselineSeconds = 0.0;
    for (auto _ : state) {
        prepareOperation();
        const double start = benchmark_pair::Now();
        operation();
        const double middle = benchmark_pair::Now();
        prepareBaseline();
        const double baseStart = benchmark_pair::Now();
        baseline();
        const double end = benchmark_pair::Now();
        state.SetIterationTime(middle - start);
        operationSeconds += middle - start;
        baselineSeconds += end - baseStart;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["baseline_us"] = n > 0 ? 1e6 * baselineSeconds / n : 0.0;
    state.counters["ratio"] = baselineSeconds > 0 ? operationSeconds / baselineSeconds : 0.0;
    state.counters["goal"] = goal;
}

// The transform box's drag: a hold opened at the start, each step undoing
// the records after the start (the other composite's last step, when two
// are dragged in turn) before moving again.
struct Drag {
    Drag(SimpleComposite& a, SimpleComposite& b) {
        a.TransformStart(0);
        b.TransformStart(0);
        theHold.Begin();
        mark = theHold.NumOpenRecords();
    }
    ~Drag() { theHold.Cancel(); }
    void Step(SimpleComposite& composite) {
        theHold.RestoreTo(mark);
        offset.x += 0.01f;
        composite.Move(0, partm, axes, offset);
    }
    int mark = 0;
    Matrix3 partm, axes;
    Point3 offset{0, 0, 0};
};

void BM_DragStepOneSelected(benchmark::State& state) {
    Clean();
    SimpleComposite* large = MakeBoxes(100000, 50000);
    SimpleComposite* small = MakeBoxes(10, 5);
    {
        Drag drag(*large, *small);
        RunBesideBaseline(
            state, 3.0, [&] { drag.Step(*large); }, [&] { drag.Step(*small); });
    }
    Clean();
}
BENCHMARK(BM_DragStepOneSelected)->Unit(benchmark::kMicrosecond)->UseManualTime();

// What is asked of the composite after one component moved.
using Request = std::function<void(SimpleComposite&)>;

void CombinedMesh(SimpleComposite& c) {
    Mesh mesh;  // the caller keeps no earlier result, as in a drag
    c.CombineComponentMeshes(0, mesh);
    benchmark::DoNotOptimize(mesh.getNumVerts());
}

void LocalBox(SimpleComposite& c) {
    Box3 box;
    c.GetLocalBoundBox(0, nullptr, nullptr, box);
    benchmark::DoNotOptimize(box);
}

// A pick at the moved component's place, seen from above.
struct Pick {
    Pick() {
        GraphicsWindow* gw = vpt.getGW();
        gw->setView(TransMatrix(Point3(-450, -500, -100)));
        gw->setOrthographic(1.0f);
    }
    void At(SimpleComposite& c, const Point3& place) {
        Point3 pixel;
        vpt.getGW()->transPoint(place, pixel);
        IPoint2 p{static_cast<int>(pixel.x), static_cast<int>(pixel.y)};
        vpt.ClearSubObjHitList();
        benchmark::DoNotOptimize(c.HitTest(0, &node, POINT_RGN, 0, 0, &p, &vpt, &mc));
    }
    ViewExp vpt{1000, 1000};
    INode node;
    ModContext mc;
};

void AfterOneMoved(benchmark::State& state, double goal, const Request& request) {
    Clean();
    constexpr int kLarge = 100000, kMoved = 50000;
    SimpleComposite* large = MakeBoxes(kLarge, kMoved);
    SimpleComposite* one = MakeBoxes(1, 0);
    request(*large);
    request(*one);
    {
        Drag drag(*large, *one);
        // The baseline combines its one component afresh.
        RunPrepared(
            state, goal, [&] { drag.Step(*large); }, [&] { request(*large); },
            [&] {
                drag.Step(*one);
                one->Invalidate(PART_ALL);
            },
            [&] { request(*one); });
    }
    Clean();
}

void BM_CombinedMeshAfterOneMoved(benchmark::State& state) { AfterOneMoved(state, 50.0, CombinedMesh); }
BENCHMARK(BM_CombinedMeshAfterOneMoved)->Unit(benchmark::kMicrosecond)->UseManualTime();

void BM_LocalBoxAfterOneMoved(benchmark::State& state) { AfterOneMoved(state, 0.0, LocalBox); }
BENCHMARK(BM_LocalBoxAfterOneMoved)->Unit(benchmark::kMicrosecond)->UseManualTime();

void BM_ComponentPickAfterOneMoved(benchmark::State& state) {
    Pick large, one;
    AfterOneMoved(state, 0.0, [&](SimpleComposite& c) {
        (c.NumRefCols() > 1 ? large : one).At(c, c.NumRefCols() > 1 ? GridPlace(50000, 300) : GridPlace(0, 300));
    });
}
BENCHMARK(BM_ComponentPickAfterOneMoved)->Unit(benchmark::kMicrosecond)->UseManualTime();

// n unit-box nodes on a square grid, in a scene of their own.
void FillScene(Scene& scene, int n, int rows) {
    for (int i = 0; i < n; ++i) {
        INode* node = scene.CreateNode(CreateBoxObject(1, 1, 1), L"Box");
        SetXFormPacket set(Matrix3(), TransMatrix(GridPlace(i, rows)));
        node->GetTMController()->SetValue(0, &set);
    }
}

void BM_NodePick10kBeside100(benchmark::State& state) {
    Clean();
    {
        Scene many, few;
        FillScene(many, 10000, 100);
        FillScene(few, 100, 10);
        ViewExp vpt{1000, 1000};
        GraphicsWindow* gw = vpt.getGW();
        gw->setView(TransMatrix(Point3(-15, -15, -100)));
        gw->setOrthographic(30.0f);
        Point3 pixel;
        gw->transPoint(GridPlace(55, 10), pixel);
        const IPoint2 p{static_cast<int>(pixel.x), static_cast<int>(pixel.y)};
        RunBesideBaseline(
            state, 10.0, [&] { benchmark::DoNotOptimize(NodeHitTest::HitNodes(vpt, many, 0, p)); },
            [&] { benchmark::DoNotOptimize(NodeHitTest::HitNodes(vpt, few, 0, p)); });
    }
    Clean();
}
BENCHMARK(BM_NodePick10kBeside100)->Unit(benchmark::kMicrosecond)->UseManualTime();

// Operations that consume their composite: a fresh one of each size for
// every iteration, built untimed.
void Grown(benchmark::State& state, const std::function<SimpleComposite*(int)>& prepare,
           const std::function<void(SimpleComposite&)>& operation) {
    SimpleComposite* composite = nullptr;
    RunPrepared(
        state, 15.0,
        [&] {
            Clean();
            composite = prepare(100000);
        },
        [&] { operation(*composite); },
        [&] {
            Clean();
            composite = prepare(10000);
        },
        [&] { operation(*composite); });
    Clean();
}

SimpleComposite* Plain(int n) { return MakeBoxes(n, -1); }

void BM_FirstSetMtlID100kBeside10k(benchmark::State& state) {
    Grown(state, Plain, [](SimpleComposite& c) { static_cast<ICompositeSubMtlAPI&>(c).SetMtlID(nullptr, 3); });
}
BENCHMARK(BM_FirstSetMtlID100kBeside10k)->Iterations(3)->Unit(benchmark::kMillisecond)->UseManualTime();

// n adds as one undo entry.
SimpleComposite* Added(int n) {
    auto* composite = new SimpleComposite();
    TheScene().CreateNode(composite, L"Block");
    theHold.Begin();
    IComponent& parts = *composite;
    Matrix3 value, parent, oldParent;
    const WStr name(L"Part");
    for (int i = 0; i < n; ++i) parts.Add(0, CreateBoxObject(1, 1, 1), name, value, parent, oldParent, nullptr);
    theHold.Accept(L"Attach");
    return composite;
}

void BM_UndoRedoOfAdds100kBeside10k(benchmark::State& state) {
    Grown(state, Added, [](SimpleComposite&) {
        theHold.Undo();
        theHold.Redo();
    });
}
BENCHMARK(BM_UndoRedoOfAdds100kBeside10k)->Iterations(3)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_RemoveHalfInHold100kBeside10k(benchmark::State& state) {
    Grown(state, Plain, [](SimpleComposite& c) {
        theHold.Begin();
        ComponentIterator* it = c.MakeIterator();
        bool remove = true;
        for (it->First(); !it->IsDone(); it->Next()) {
            if (remove) c.Remove(*it);
            remove = !remove;
        }
        it->DeleteThis();
        theHold.Accept(L"Delete Component");
    });
}
BENCHMARK(BM_RemoveHalfInHold100kBeside10k)->Iterations(3)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
