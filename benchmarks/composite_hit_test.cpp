// A component-level point hit test over a composite of 10,000 components of
// one 500-vertex mesh, beside the same hit test over their combined mesh as
// one object, in one run. Goal: the composite costs at most 2 times the
// single mesh. The point lies on the last component, so both tests go
// through (nearly) every face.
#include "host/scene/Control.h"
#include "host/scene/INode.h"
#include "host/objects/ModContext.h"
#include "host/objects/TriObject.h"
#include "host/viewport/ViewExp.h"
#include "simplecomposite/SimpleComposite.h"

#include <benchmark/benchmark.h>

#include <cmath>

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
            m.setVert(r * kSegments + s, Point3(std::sin(polar) * std::cos(around), std::sin(polar) * std::sin(around),
                                                std::cos(polar)));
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

Point3 PlaceOf(int i) { return Point3(static_cast<float>(i % kRows) * kSpacing, static_cast<float>(i / kRows) * kSpacing, 0); }

// A plug-in's composite, filled through its references; every component is
// an instance of the same mesh object.
class Assembly : public SimpleComposite {
public:
    Assembly() {
        TriObject* part = MakePart();
        for (int i = 0; i < kComponents; ++i) {
            ReplaceReference(1 + 2 * i, part);
            ReplaceReference(2 + 2 * i, new FixedMatrix3Control(TransMatrix(PlaceOf(i))));
            componentNames.AddName(L"part");
        }
    }
};

// The whole grid seen from above in a 1000 x 1000 viewport, and the pixel
// of the last component's centre.
struct Scene {
    Scene() {
        GraphicsWindow* gw = vpt.getGW();
        gw->setView(TransMatrix(Point3(-150, -150, -100)));
        gw->setOrthographic(3.0f);
        Point3 pixel;
        gw->transPoint(PlaceOf(kComponents - 1), pixel);
        point = IPoint2{static_cast<int>(pixel.x), static_cast<int>(pixel.y)};
    }
    ViewExp vpt{1000, 1000};
    INode node;
    ModContext mc;
    IPoint2 point;
};

void BM_CompositeComponentHitTest(benchmark::State& state) {
    Scene scene;
    auto* composite = new Assembly();
    for (auto _ : state) {
        scene.vpt.ClearSubObjHitList();
        const int hits = composite->HitTest(0, &scene.node, POINT_RGN, 0, 0, &scene.point, &scene.vpt, &scene.mc);
        benchmark::DoNotOptimize(hits);
        if (hits != 1) state.SkipWithError("the point should hit exactly one component");
    }
    state.counters["components"] = kComponents;
    composite->DeleteThis();
}
BENCHMARK(BM_CompositeComponentHitTest)->Unit(benchmark::kMillisecond);

void BM_CombinedMeshHitTest(benchmark::State& state) {
    Scene scene;
    auto* composite = new Assembly();
    TriObject* combined = CreateNewTriObject();
    composite->CombineComponentMeshes(0, combined->mesh);
    composite->DeleteThis();
    for (auto _ : state) {
        const int hit = combined->HitTest(0, &scene.node, POINT_RGN, 0, 0, &scene.point, &scene.vpt);
        benchmark::DoNotOptimize(hit);
        if (hit != 1) state.SkipWithError("the point should hit the mesh");
    }
    state.counters["faces"] = combined->mesh.getNumFaces();
    combined->DeleteThis();
}
BENCHMARK(BM_CombinedMeshHitTest)->Unit(benchmark::kMillisecond);

}  // namespace
