// The classification of a composite's components as shapes or meshes, over
// 100,000 components: one that stops early, as soon as every kind has been
// seen (a shape and a mesh come first), beside one that must look at every
// component (shapes only).
#include "host/objects/Primitives.h"
#include "host/scene/Control.h"
#include "simplecomposite/SimpleComposite.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kComponents = 100000;

// A plug-in's composite, filled through its references with instances of
// one circle, after a first component of its own.
class Layout : public SimpleComposite {
public:
    explicit Layout(Object* first) {
        AddShared(first);
        SplineShape* circle = CreateCircleShape(1.0f);
        for (int i = 1; i < kComponents; ++i) AddShared(circle);
    }
    void Reset() { Invalidate(PART_ALL); }

private:
    void AddShared(Object* object) {
        const int i = NumRefCols();
        ReplaceReference(1 + 2 * i, object);
        ReplaceReference(2 + 2 * i, new FixedMatrix3Control(TransMatrix(Point3(static_cast<float>(i), 0, 0))));
        componentNames.AddName(nullptr);
    }
};

void Classify(benchmark::State& state, Object* first) {
    Layout composite(first);
    for (auto _ : state) {
        composite.Reset();
        benchmark::DoNotOptimize(composite.HasOnlyShapeOperands(0));
    }
}

// A mesh among shapes: the walk stops at the second component.
void BM_ClassificationStoppingEarly(benchmark::State& state) { Classify(state, CreateBoxObject(1, 1, 1)); }

// Shapes only: every component is looked at.
void BM_ClassificationOfEveryComponent(benchmark::State& state) { Classify(state, CreateRectangleShape(1, 1)); }

BENCHMARK(BM_ClassificationStoppingEarly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClassificationOfEveryComponent)->Unit(benchmark::kMicrosecond);

}  // namespace
