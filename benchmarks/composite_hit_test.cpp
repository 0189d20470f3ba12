// Picking one component of a composite of 10,000 components of one
// 500-vertex mesh, beside the same pick on a composite holding only that
// component, in one run; the pick placed on the first, a middle and the
// last component, at the component level and at object level. Goal: the
// large composite's pick costs at most 10 times the one-component pick. The
// components' boxes are kept in a tree built at the first pick; the first
// pick after a change, which rebuilds it, is shown too (for information).
#include "BenchmarkPair.h"
#include "host/graphics/DisplayFlags.h"
#include "host/objects/ModContext.h"
#include "host/objects/TriObject.h"
#include "host/scene/Control.h"
#include "host/scene/INode.h"
#include "host/viewport/ViewExp.h"
#include "simplecomposite/SimpleComposite.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kComponents = 10000;
constexpr int kRows = 100;
constexpr float kSpacing = 3.0f;
constexpr int kRings = 20;
constexpr int kSegments = 25;  // 20 x 25 = 500 vertices, 950 faces

// A unit sphere of rings of points, joined into triangles between rings.
TriObject* MakePart() {
    TriObject* tri = CreateNewTriObject();
    Mesh& m = tri->mesh;
    m.setNumVerts(kRings * kSegments);
    for (int r = 0; r < kRings; ++r) {
        const float polar = 3.14159265f * (static_cast<float>(r) + 0.5f) / kRings;
        for (int s = 0; s < kSegments; ++s) {
            const float around = 6.2831853f * static_cast<float>(s) / kSegments;
            m.setVert(r * kSegments + s,
                      Point3(std::sin(polar) * std::cos(around), std::sin(polar) * std::sin(around), std::cos(polar)));
        }
    }
    m.setNumFaces((kRings - 1) * kSegments * 2);
    int f = 0;
    for (int r = 0; r + 1 < kRings; ++r) {
        for (int s = 0; s < kSegments; ++s) {
            const auto a = static_cast<std::uint32_t>(r * kSegments + s);
            const auto b = static_cast<std::uint32_t>(r * kSegments + (s + 1) % kSegments);
            const auto c = a + kSegments, d = b + kSegments;
            m.setFaceVerts(f++, a, b, d);
            m.setFaceVerts(f++, a, d, c);
        }
    }
    return tri;
}

Point3 PlaceOf(int i) {
    return Point3(static_cast<float>(i % kRows) * kSpacing, static_cast<float>(i / kRows) * kSpacing, 0);
}

// A plug-in's composite, filled through its references; every component is
// an instance of the same mesh object. Holds the components listed.
class Assembly : public SimpleComposite {
public:
    explicit Assembly(const std::vector<int>& places) {
        TriObject* part = MakePart();
        int column = 0;
        for (const int i : places) {
            ReplaceReference(1 + 2 * column, part);
            ReplaceReference(2 + 2 * column, new FixedMatrix3Control(TransMatrix(PlaceOf(i))));
            componentNames.AddName(L"part");
            ++column;
        }
    }
    void Reset() { Invalidate(PART_ALL); }
};

std::vector<int> AllPlaces() {
    std::vector<int> places(kComponents);
    for (int i = 0; i < kComponents; ++i) places[static_cast<std::size_t>(i)] = i;
    return places;
}

// The whole grid seen from above in a 1000 x 1000 viewport.
struct Scene {
    Scene() {
        GraphicsWindow* gw = vpt.getGW();
        gw->setView(TransMatrix(Point3(-150, -150, -100)));
        gw->setOrthographic(3.0f);
    }
    // The pixel of component i's centre.
    IPoint2 PixelOf(int i) {
        Point3 pixel;
        vpt.getGW()->transPoint(PlaceOf(i), pixel);
        return IPoint2{static_cast<int>(pixel.x), static_cast<int>(pixel.y)};
    }
    ViewExp vpt{1000, 1000};
    INode node;
    ModContext mc;
};

// Which component the pick is placed on: the first, a middle one, the last.
int Target(const benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    return which == 0 ? 0 : which == 1 ? kComponents / 2 + kRows / 2 : kComponents - 1;
}

void ComponentPick(benchmark::State& state, Scene& scene, SimpleComposite& composite, IPoint2& point) {
    scene.vpt.ClearSubObjHitList();
    const int hits = composite.HitTest(0, &scene.node, POINT_RGN, 0, 0, &point, &scene.vpt, &scene.mc);
    benchmark::DoNotOptimize(hits);
    if (hits != 1) state.SkipWithError("the point should hit exactly one component");
}

void ObjectPick(benchmark::State& state, Scene& scene, SimpleComposite& composite, IPoint2& point) {
    const int hit = composite.HitTest(0, &scene.node, POINT_RGN, 0, HIT_ABORTONHIT, &point, &scene.vpt);
    benchmark::DoNotOptimize(hit);
    if (hit != 1) state.SkipWithError("the point should hit the composite");
}

template <class Pick>
void PickBesideOneComponent(benchmark::State& state, Pick pick) {
    Scene scene;
    const int target = Target(state);
    auto* all = new Assembly(AllPlaces());
    auto* one = new Assembly({target});
    IPoint2 point = scene.PixelOf(target);
    RunBesideBaseline(
        state, 10.0, [&] { pick(state, scene, *all, point); }, [&] { pick(state, scene, *one, point); });
    state.counters["components"] = kComponents;
    all->DeleteThis();
    one->DeleteThis();
}

void BM_ComponentPickBesideOneComponent(benchmark::State& state) { PickBesideOneComponent(state, ComponentPick); }
BENCHMARK(BM_ComponentPickBesideOneComponent)
    ->ArgName("first_middle_last")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime();

void BM_ObjectPickBesideOneComponent(benchmark::State& state) { PickBesideOneComponent(state, ObjectPick); }
BENCHMARK(BM_ObjectPickBesideOneComponent)
    ->ArgName("first_middle_last")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime();

// The first pick after a change rebuilds the tree of boxes: shown beside
// the pick with the tree kept, for information.
void BM_FirstPickAfterAChange(benchmark::State& state) {
    Scene scene;
    const int target = Target(state);
    auto* all = new Assembly(AllPlaces());
    IPoint2 point = scene.PixelOf(target);
    RunBesideBaseline(
        state, 0.0,
        [&] {
            all->Reset();
            ComponentPick(state, scene, *all, point);
        },
        [&] { ComponentPick(state, scene, *all, point); });
    all->DeleteThis();
}
BENCHMARK(BM_FirstPickAfterAChange)
    ->ArgName("first_middle_last")
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace
