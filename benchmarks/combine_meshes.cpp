// The combined mesh of a composite, in time linear in its output.
//
// - CombineComponentMeshes over 1,000 and 10,000 components of one
//   500-vertex, 1,000-face mesh, each with its own transform, while the
//   caller still holds the previous combined mesh (so the result needs new
//   storage), beside a memcpy of the same number of bytes into freshly
//   allocated memory, in one run (goal: at most 2 times the copy).
// - The same combination into the mesh the caller passed last time (the
//   cache's storage is reused), beside a memcpy of as many bytes into a
//   buffer already in use, in one run (goal: within 2.5 times the copy);
//   at 1,000 components also against the
//   naive build that combines the result so far with each component in turn;
//   and, when assimp is installed, against its SceneCombiner::MergeMeshes of
//   the same meshes transformed by the same matrices (goal: at least 2 times
//   faster).
// - A second CombineComponentMeshes inside the cached interval, against a
//   plain copy of the cached mesh. Mesh copies share their storage until
//   written, so both cost a few nanoseconds whatever the mesh's size.
#include "BenchmarkPair.h"
#include "component/ComponentIterator.h"
#include "host/objects/TriObject.h"
#include "host/scene/Control.h"
#include "simplecomposite/SimpleComposite.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#if defined(TC_HAVE_ASSIMP)
#include <assimp/mesh.h>
#include <assimp/SceneCombiner.h>
#endif

namespace {

constexpr int kVerts = 500;
constexpr int kFaces = 1000;

// 500 points on a sphere, joined into 1,000 triangles.
TriObject* MakePart() {
    TriObject* tri = CreateNewTriObject();
    Mesh& m = tri->mesh;
    m.setNumVerts(kVerts);
    for (int i = 0; i < kVerts; ++i) {
        const float z = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / kVerts;
        const float r = std::sqrt(1.0f - z * z), a = 2.39996323f * static_cast<float>(i);
        m.setVert(i, Point3(r * std::cos(a), r * std::sin(a), z));
    }
    m.setNumFaces(kFaces);
    for (int f = 0; f < kFaces; ++f) {
        const auto v = static_cast<std::uint32_t>(f % kVerts);
        m.setFaceVerts(f, v, (v + 1) % kVerts, (v + 2 + static_cast<std::uint32_t>(f / kVerts)) % kVerts);
        m.setFaceMtlIndex(f, static_cast<MtlID>(f % 4));
    }
    return tri;
}

Matrix3 PlacementOf(int i) {
    Matrix3 tm = RotateZMatrix(0.01f * static_cast<float>(i));
    tm.SetTrans(Point3(static_cast<float>(i % 100) * 3.0f, static_cast<float>(i / 100) * 3.0f, 0.0f));
    return tm;
}

// A plug-in's composite, filled through its references; every component is
// an instance of the same mesh object.
class Assembly : public SimpleComposite {
public:
    explicit Assembly(int components) {
        TriObject* part = MakePart();
        for (int i = 0; i < components; ++i) {
            ReplaceReference(1 + 2 * i, part);
            ReplaceReference(2 + 2 * i, new FixedMatrix3Control(PlacementOf(i)));
            componentNames.AddName(L"part");
        }
    }
    void Reset() { Invalidate(PART_ALL); }
};

std::size_t OutputBytes(const Mesh& m) {
    return static_cast<std::size_t>(m.getNumVerts()) * sizeof(Point3) +
           static_cast<std::size_t>(m.getNumFaces()) * sizeof(Face);
}

std::size_t OutputBytesOf(int components) {
    return static_cast<std::size_t>(components) * (kVerts * sizeof(Point3) + kFaces * sizeof(Face));
}

void BM_CombineWhileThePreviousIsHeld(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Assembly composite(n);
    Mesh out;
    composite.CombineComponentMeshes(0, out);
    Mesh held = out;
    const std::size_t bytes = OutputBytesOf(n);
    std::vector<char> from(bytes, 1);
    std::unique_ptr<char[]> fresh;
    RunBesideBaseline(
        state, 2.0,
        [&] {
            composite.Reset();
            composite.CombineComponentMeshes(0, out);
            benchmark::DoNotOptimize(out);
            // Held through the next round, as a caller keeps what it asked
            // for; the result before it goes here.
            held = out;
        },
        [&] {
            // The buffer of the round before goes here, as the mesh's does.
            fresh.reset(new char[bytes]);
            std::memcpy(fresh.get(), from.data(), bytes);
            benchmark::ClobberMemory();
        });
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * OutputBytes(out)));
    state.counters["faces"] = out.getNumFaces();
}

void BM_CombineIntoTheSameMesh(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Assembly composite(n);
    Mesh out;
    composite.CombineComponentMeshes(0, out);  // warm: the storage exists
    const std::size_t bytes = OutputBytesOf(n);
    std::vector<char> from(bytes, 1), to(bytes, 2);  // both in use already
    RunBesideBaseline(
        state, 2.5,
        [&] {
            composite.Reset();
            composite.CombineComponentMeshes(0, out);
            benchmark::DoNotOptimize(out);
        },
        [&] {
            std::memcpy(to.data(), from.data(), bytes);
            benchmark::ClobberMemory();
        });
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * OutputBytes(out)));
    state.counters["faces"] = out.getNumFaces();
}

// The build that combines the result so far with each component in turn:
// every step copies everything gathered before it.
void BM_NaivePairwiseAccumulation(benchmark::State& state) {
    Assembly composite(static_cast<int>(state.range(0)));
    Mesh out;
    for (auto _ : state) {
        Mesh accumulated;
        ComponentIterator* it = composite.MakeIterator();
        for (it->First(); !it->IsDone(); it->Next()) {
            if (it->Hidden()) continue;
            Object* evaluated = composite.EvalPipeObj(0, it->GetComponentObject()).obj;
            Matrix3 tm;
            composite.GetOpTM(0, it->SubObjIndex(), tm, nullptr);
            Object* tri = evaluated->ConvertToType(0, triObjectClassID);
            if (!tri) continue;
            Mesh tmp;
            CombineMeshes(tmp, accumulated, static_cast<TriObject*>(tri)->mesh, nullptr, &tm, 0);
            if (tri != evaluated) tri->DeleteMe();
            accumulated = tmp;
        }
        it->DeleteThis();
        out = accumulated;
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * OutputBytes(out)));
}

void BM_SecondCombineInsideTheCachedInterval(benchmark::State& state) {
    Assembly composite(static_cast<int>(state.range(0)));
    Mesh out;
    composite.CombineComponentMeshes(0, out);
    for (auto _ : state) {
        composite.CombineComponentMeshes(0, out);
        benchmark::DoNotOptimize(out);
    }
}

void BM_PlainCopyOfTheCachedMesh(benchmark::State& state) {
    Assembly composite(static_cast<int>(state.range(0)));
    Mesh cached, out;
    composite.CombineComponentMeshes(0, cached);
    out = cached;
    for (auto _ : state) {
        out = cached;
        benchmark::DoNotOptimize(out);
    }
}

#if defined(TC_HAVE_ASSIMP)
// The same meshes transformed by the same matrices, then merged by assimp.
// MergeMeshes takes its input meshes over (it deletes them), so each round
// makes fresh ones with the part's faces first, outside the timing; the
// timing covers the transform into them and the merge.
void BM_AssimpMergeMeshes(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::unique_ptr<TriObject, void (*)(TriObject*)> part(MakePart(), [](TriObject* t) { t->DeleteMe(); });
    const Mesh& source = part->mesh;
    std::size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<aiMesh*> meshes;
        for (int i = 0; i < n; ++i) {
            auto* m = new aiMesh();
            m->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
            m->mNumVertices = kVerts;
            m->mVertices = new aiVector3D[kVerts];
            m->mNumFaces = kFaces;
            m->mFaces = new aiFace[kFaces];
            for (int f = 0; f < kFaces; ++f) {
                aiFace& face = m->mFaces[f];
                face.mNumIndices = 3;
                face.mIndices = new unsigned int[3];
                for (int k = 0; k < 3; ++k) face.mIndices[k] = source.getFace(f).v[k];
            }
            meshes.push_back(m);
        }
        state.ResumeTiming();
        for (int i = 0; i < n; ++i) {
            const Matrix3 tm = PlacementOf(i);
            aiVector3D* out = meshes[static_cast<std::size_t>(i)]->mVertices;
            for (int v = 0; v < kVerts; ++v) {
                const Point3 p = source.getVert(v) * tm;
                out[v] = aiVector3D(p.x, p.y, p.z);
            }
        }
        aiMesh* merged = nullptr;
        Assimp::SceneCombiner::MergeMeshes(&merged, 0, meshes.begin(), meshes.end());
        bytes = merged->mNumVertices * sizeof(aiVector3D) + merged->mNumFaces * (sizeof(aiFace) + 3 * sizeof(unsigned));
        delete merged;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
#endif

// Each pair in one run, side by side.
BENCHMARK(BM_CombineWhileThePreviousIsHeld)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_CombineIntoTheSameMesh)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_NaivePairwiseAccumulation)->Arg(1000)->Unit(benchmark::kMillisecond);
#if defined(TC_HAVE_ASSIMP)
BENCHMARK(BM_AssimpMergeMeshes)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_AssimpMergeMeshes)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(5);
#endif
BENCHMARK(BM_SecondCombineInsideTheCachedInterval)->Arg(1000)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_PlainCopyOfTheCachedMesh)->Arg(1000)->Unit(benchmark::kNanosecond);

}  // namespace
