// The cost of walking components with the iterator, beside a plain loop over
// two pointer arrays of the same size, and the cost of growing a composite
// one column at a time through the flat reference index.
#include "component/ComponentIterator.h"
#include "host/scene/Control.h"
#include "host/objects/Object.h"
#include "simplecomposite/SimpleComposite.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kComponents = 1000000;

// Column i holds the shared object at flat index 1 + 2i and the shared controller at 2 + 2i.
void Fill(SimpleComposite& composite, int columns, Object* object, Control* control) {
    for (int i = 0; i < columns; ++i) {
        composite.ReplaceReference(1 + 2 * i, object);
        composite.ReplaceReference(2 + 2 * i, control);
    }
}

void BM_IteratorWalk(benchmark::State& state) {
    auto* composite = new SimpleComposite();
    Fill(*composite, kComponents, new GeomObject(), new FixedMatrix3Control());
    for (auto _ : state) {
        ComponentIterator* it = composite->MakeIterator();
        for (it->First(); !it->IsDone(); it->Next()) benchmark::DoNotOptimize(it->GetComponentObject());
        it->DeleteThis();
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
    composite->DeleteThis();
}
BENCHMARK(BM_IteratorWalk)->Unit(benchmark::kMillisecond);

// The floor: what testing both entries of every component costs without the iterator.
void BM_PlainArrayWalk(benchmark::State& state) {
    auto* object = new GeomObject();
    auto* control = new FixedMatrix3Control();
    const std::vector<ReferenceTarget*> objects(kComponents, object);
    const std::vector<ReferenceTarget*> controls(kComponents, control);
    for (auto _ : state) {
        for (std::size_t i = 0; i < objects.size(); ++i)
            if (objects[i] && controls[i]) benchmark::DoNotOptimize(objects[i]);
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
    object->DeleteThis();
    control->DeleteThis();
}
BENCHMARK(BM_PlainArrayWalk)->Unit(benchmark::kMillisecond);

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
