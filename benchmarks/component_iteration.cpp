// Walking the components of a composite of 10^6, each beside a plain loop
// over two pointer arrays of the same size (the floor: testing both entries
// of every component), in one run:
// - the public iterator (MakeIterator, First, IsDone, Next,
//   GetComponentObject through its virtual interface); goal: at most 8 times
//   the plain loop; the same with a controller of its own for every
//   component (goal: the same);
// - the walk the library makes inside itself (ComponentCursor over the
//   composite's storage), alone and inside a real operation (the local box
//   of a composite whose components are all hidden, so the walk is all it
//   does); goal: at most 2 times the plain loop.
// And growing a composite to 10^6 columns through the flat reference index
// (linear).
#include "BenchmarkPair.h"
#include "component/ComponentCursor.h"
#include "component/ComponentIterator.h"
#include "host/foundation/Box3.h"
#include "host/objects/Object.h"
#include "host/scene/Control.h"
#include "simplecomposite/SimpleComposite.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using tavlo::ComponentCursor;

namespace {

constexpr int kComponents = 1000000;

// A plug-in's composite, filled through its references; its own walks'
// view of the storage is shown to the benchmark.
class Assembly : public SimpleComposite {
public:
    Assembly(Object* object, Control* control) {
        // Column i holds the shared object at flat index 1 + 2i and the shared controller at 2 + 2i.
        for (int i = 0; i < kComponents; ++i) {
            ReplaceReference(1 + 2 * i, object);
            ReplaceReference(2 + 2 * i, control);
        }
    }
    // Column i's controller is controls[i].
    Assembly(Object* object, const std::vector<ReferenceTarget*>& controls) {
        for (int i = 0; i < kComponents; ++i) {
            ReplaceReference(1 + 2 * i, object);
            ReplaceReference(2 + 2 * i, controls[static_cast<std::size_t>(i)]);
        }
    }
    using SimpleComposite::Records;
    void HideAll() {
        hiddenBits.SetSize(kComponents);
        hiddenBits.SetAll();
    }
    void Reset() { Invalidate(PART_ALL); }
};

// The floor, over arrays of the same pointers.
struct PlainArrays {
    PlainArrays(Object* object, Control* control) : objects(kComponents, object), controls(kComponents, control) {}
    PlainArrays(Object* object, const std::vector<ReferenceTarget*>& each)
        : objects(kComponents, object), controls(each) {}
    void Walk() const {
        for (std::size_t i = 0; i < objects.size(); ++i)
            if (objects[i] && controls[i]) benchmark::DoNotOptimize(objects[i]);
    }
    const std::vector<ReferenceTarget*> objects;
    const std::vector<ReferenceTarget*> controls;
};

struct Fixture {
    Fixture() : plain(object, control), composite(new Assembly(object, control)) {}
    ~Fixture() { composite->DeleteThis(); }  // takes the object and controller with it
    Object* object = new GeomObject();
    Control* control = new FixedMatrix3Control();
    PlainArrays plain;
    Assembly* composite;
};

void BM_PublicIteratorWalk(benchmark::State& state) {
    Fixture f;
    RunBesideBaseline(
        state, 8.0,
        [&] {
            ComponentIterator* it = f.composite->MakeIterator();
            for (it->First(); !it->IsDone(); it->Next()) benchmark::DoNotOptimize(it->GetComponentObject());
            it->DeleteThis();
        },
        [&] { f.plain.Walk(); });
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_PublicIteratorWalk)->Unit(benchmark::kMillisecond)->UseManualTime();

// The same walk when every component has a controller of its own, as
// components added one by one do; the plain loop reads the same pointers.
struct DistinctControllers {
    DistinctControllers() {
        std::vector<ReferenceTarget*> controls;
        controls.reserve(kComponents);
        for (int i = 0; i < kComponents; ++i) controls.push_back(new FixedMatrix3Control());
        plain = std::make_unique<PlainArrays>(object, controls);
        composite = new Assembly(object, controls);
    }
    ~DistinctControllers() { composite->DeleteThis(); }
    Object* object = new GeomObject();
    std::unique_ptr<PlainArrays> plain;
    Assembly* composite;
};

void BM_PublicIteratorWalkDistinctControllers(benchmark::State& state) {
    DistinctControllers f;
    RunBesideBaseline(
        state, 8.0,
        [&] {
            ComponentIterator* it = f.composite->MakeIterator();
            for (it->First(); !it->IsDone(); it->Next()) benchmark::DoNotOptimize(it->GetComponentObject());
            it->DeleteThis();
        },
        [&] { f.plain->Walk(); });
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_PublicIteratorWalkDistinctControllers)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_LibraryWalk(benchmark::State& state) {
    Fixture f;
    RunBesideBaseline(
        state, 2.0,
        [&] {
            for (ComponentCursor walk(*f.composite, f.composite->Records()); !walk.Done(); walk.Next())
                benchmark::DoNotOptimize(walk.GetObject());
        },
        [&] { f.plain.Walk(); });
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_LibraryWalk)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_LocalBoxOfHiddenComponents(benchmark::State& state) {
    Fixture f;
    f.composite->HideAll();
    RunBesideBaseline(
        state, 2.0,
        [&] {
            f.composite->Reset();
            Box3 box;
            f.composite->GetLocalBoundBox(0, nullptr, nullptr, box);
            benchmark::DoNotOptimize(box);
        },
        [&] { f.plain.Walk(); });
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_LocalBoxOfHiddenComponents)->Unit(benchmark::kMillisecond)->UseManualTime();

// Each flat reference past the end grows the table by a column; n of them should cost O(n).
void BM_GrowByFlatIndex(benchmark::State& state) {
    const int columns = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto* composite = new SimpleComposite();
        auto* control = new FixedMatrix3Control();
        state.ResumeTiming();
        // Objects stay null: every column is one linked controller reference and one null slot.
        for (int i = 0; i < columns; ++i) {
            composite->ReplaceReference(1 + 2 * i, nullptr);
            composite->ReplaceReference(2 + 2 * i, control);
        }
        benchmark::DoNotOptimize(composite->NumRefCols());
        state.PauseTiming();
        composite->DeleteThis();  // takes the controller with it
        state.ResumeTiming();
    }
    state.SetComplexityN(columns);
}
BENCHMARK(BM_GrowByFlatIndex)
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
