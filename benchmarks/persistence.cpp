// Saving and loading 10^5 named components, each beside its floor measured
// in the same run: a memcpy of the same number of bytes into a buffer
// allocated for it (what a save or a load has to produce at the least).
// Each benchmark prints the ratio and the goal it is held to:
//   composite save (its chunks into the chunk stream)    <= 5x the memcpy
//   composite load (from the chunk stream)               <= 8x
//   scene file save and load of that composite, its 10^5 controllers and
//   the references                                       within 2x of those
//   ratios (10x and 16x)
//   the same scene saved and loaded through SaveFile and LoadFile, with
//   the flush to disk                                     for information
// The names are measured both as made one by one (each its own allocation)
// and as a load leaves them (one block).
#include "host/foundation/ILoad.h"
#include "host/foundation/ISave.h"
#include "host/objects/Object.h"
#include "host/refs/ClassDesc.h"
#include "host/scene/Control.h"
#include "host/scene/Scene.h"
#include "host/scene/SceneFile.h"
#include "simplecomposite/SimpleComposite.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kComponents = 100000;

class Part : public GeomObject {
public:
    static constexpr Class_ID kClassID{0xBE4C0001, 1};
    Class_ID ClassID() override { return kClassID; }
};

class Block : public SimpleComposite {
public:
    static constexpr Class_ID kClassID{0xBE4C0002, 1};
    Class_ID ClassID() override { return kClassID; }
    void Fill(Object* object) {
        for (int i = 0; i < kComponents; ++i) {
            ReplaceReference(1 + 2 * i, object);
            ReplaceReference(2 + 2 * i, new FixedMatrix3Control());
            componentNames.AddName((L"Part " + std::to_wstring(i)).c_str());
        }
    }
    // The names as a load or a copy leaves them: in one block.
    void Compact() {
        NameTab copy(componentNames);
        componentNames = copy;
    }
};

template <class T, SClass_ID Super>
class Desc : public ClassDesc {
public:
    void* Create(BOOL) override { return static_cast<ReferenceTarget*>(new T()); }
    const wchar_t* ClassName() override { return L"bench"; }
    SClass_ID SuperClassID() override { return Super; }
    Class_ID ClassID() override { return T::kClassID; }
};

Block* MakeBlock(bool compact) {
    static Desc<Part, GEOMOBJECT_CLASS_ID> partDesc;
    static Desc<Block, SHAPE_CLASS_ID> blockDesc;
    ClassDirectory::Get().Register(&partDesc);
    ClassDirectory::Get().Register(&blockDesc);
    auto* block = new Block();
    block->Fill(new Part());
    if (compact) block->Compact();
    return block;
}

std::vector<unsigned char> SaveBlock(Block& block) {
    ISave isave;
    isave.BeginChunk(1);
    block.Save(&isave);
    isave.EndChunk();
    return isave.Bytes();
}

// The thread's own processor time: both sides of a pair are measured the
// same way, and a busy machine does not count against either.
struct Clock {
    using time_point = double;
    static double now() {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
    }
};

double Seconds(Clock::time_point from) { return Clock::now() - from; }

// The floor: a buffer of the size of bytes, allocated and filled by memcpy.
double TimeMemcpy(const std::vector<unsigned char>& bytes) {
    const auto start = Clock::now();
    std::unique_ptr<unsigned char[]> copy(new unsigned char[bytes.size()]);
    std::memcpy(copy.get(), bytes.data(), bytes.size());
    benchmark::DoNotOptimize(copy.get());
    benchmark::ClobberMemory();
    return Seconds(start);
}

// Reports the subject's time per iteration, the floor's and their ratio.
class Pair {
public:
    explicit Pair(double goal) : goal_(goal) {}
    void Subject(benchmark::State& state, double s) {
        subject_ += s;
        state.SetIterationTime(s);
    }
    void Floor(double s) { floor_ += s; }
    void Report(benchmark::State& state, std::size_t bytes) {
        const double n = static_cast<double>(state.iterations());
        state.counters["memcpy_ms"] = floor_ / n * 1e3;
        state.counters["ratio"] = floor_ > 0 ? subject_ / floor_ : 0;
        state.counters["goal"] = goal_;
        state.counters["MB"] = static_cast<double>(bytes) / 1e6;
        state.SetBytesProcessed(static_cast<long long>(state.iterations()) * static_cast<long long>(bytes));
    }

private:
    double goal_;
    double subject_ = 0;
    double floor_ = 0;
};

void BM_CompositeSave(benchmark::State& state) {
    Block* block = MakeBlock(state.range(0) != 0);
    const std::vector<unsigned char> saved = SaveBlock(*block);
    Pair pair(5);
    for (auto _ : state) {
        pair.Floor(TimeMemcpy(saved));
        const auto start = Clock::now();
        {
            ISave isave;
            isave.BeginChunk(1);
            benchmark::DoNotOptimize(block->Save(&isave));
            isave.EndChunk();
            pair.Subject(state, Seconds(start));
        }
    }
    pair.Report(state, saved.size());
    block->DeleteThis();
}
BENCHMARK(BM_CompositeSave)
    ->ArgName("names_in_one_block")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_CompositeLoad(benchmark::State& state) {
    Block* block = MakeBlock(false);
    const std::vector<unsigned char> saved = SaveBlock(*block);
    block->DeleteThis();
    Pair pair(8);
    for (auto _ : state) {
        pair.Floor(TimeMemcpy(saved));
        auto* loaded = new Block();
        const auto start = Clock::now();
        ILoad iload(saved);
        iload.OpenChunk();
        benchmark::DoNotOptimize(loaded->Load(&iload));
        pair.Subject(state, Seconds(start));
        loaded->DeleteThis();
    }
    pair.Report(state, saved.size());
}
BENCHMARK(BM_CompositeLoad)->UseManualTime()->Unit(benchmark::kMillisecond);

// What BM_CompositeLoad leaves out: deleting the loaded composite (its name
// table, rows and reference slots). No goal; watched so that a faster load
// does not make the deletion slower.
void BM_CompositeDeleteLoaded(benchmark::State& state) {
    Block* block = MakeBlock(false);
    const std::vector<unsigned char> saved = SaveBlock(*block);
    block->DeleteThis();
    for (auto _ : state) {
        auto* loaded = new Block();
        ILoad iload(saved);
        iload.OpenChunk();
        benchmark::DoNotOptimize(loaded->Load(&iload));
        const auto start = Clock::now();
        loaded->DeleteThis();
        state.SetIterationTime(Seconds(start));
    }
}
BENCHMARK(BM_CompositeDeleteLoaded)->UseManualTime()->Unit(benchmark::kMillisecond);

// The whole scene file: the composite, its 10^5 controllers and the
// references, against 2x the composite's own goals.
void BM_SceneFileSave(benchmark::State& state) {
    Scene scene;
    scene.CreateNode(MakeBlock(false), L"Block");
    ISave first;
    SceneFile::Save(scene, first);
    const std::vector<unsigned char> saved = first.Bytes();
    Pair pair(2 * 5);
    for (auto _ : state) {
        pair.Floor(TimeMemcpy(saved));
        const auto start = Clock::now();
        {
            ISave isave;
            benchmark::DoNotOptimize(SceneFile::Save(scene, isave));
            pair.Subject(state, Seconds(start));
        }
    }
    pair.Report(state, saved.size());
}
BENCHMARK(BM_SceneFileSave)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SceneFileLoad(benchmark::State& state) {
    std::vector<unsigned char> saved;
    {
        Scene scene;
        scene.CreateNode(MakeBlock(false), L"Block");
        ISave isave;
        SceneFile::Save(scene, isave);
        saved = isave.Bytes();
    }
    Pair pair(2 * 8);
    for (auto _ : state) {
        pair.Floor(TimeMemcpy(saved));
        Scene loaded;
        const auto start = Clock::now();
        ILoad iload(saved);
        benchmark::DoNotOptimize(SceneFile::Load(iload, loaded));
        pair.Subject(state, Seconds(start));
    }
    pair.Report(state, saved.size());
}
BENCHMARK(BM_SceneFileLoad)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same scene through a file: SaveFile writes it beside its path and
// renames it only once it is on disk, LoadFile reads it back. Beside the
// same memcpy floor, for information (no goal): the disk's flush is in it.
std::string ScenePath() {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/benchmark_persistence_scene.bin";
}

void BM_SceneFileSaveToDisk(benchmark::State& state) {
    Scene scene;
    scene.CreateNode(MakeBlock(false), L"Block");
    ISave first;
    SceneFile::Save(scene, first);
    const std::vector<unsigned char> saved = first.Bytes();
    const std::string path = ScenePath();
    Pair pair(0);
    for (auto _ : state) {
        pair.Floor(TimeMemcpy(saved));
        const auto start = Clock::now();
        const IOResult res = SceneFile::SaveFile(scene, path.c_str());
        pair.Subject(state, Seconds(start));
        if (res != IO_OK) state.SkipWithError("the scene file could not be written");
    }
    pair.Report(state, saved.size());
    std::remove(path.c_str());
}
BENCHMARK(BM_SceneFileSaveToDisk)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SceneFileLoadFromDisk(benchmark::State& state) {
    const std::string path = ScenePath();
    std::size_t bytes = 0;
    std::vector<unsigned char> saved;
    {
        Scene scene;
        scene.CreateNode(MakeBlock(false), L"Block");
        ISave isave;
        SceneFile::Save(scene, isave);
        saved = isave.Bytes();
        bytes = saved.size();
        if (SceneFile::SaveFile(scene, path.c_str()) != IO_OK)
            state.SkipWithError("the scene file could not be written");
    }
    Pair pair(0);
    for (auto _ : state) {
        pair.Floor(TimeMemcpy(saved));
        Scene loaded;
        const auto start = Clock::now();
        const IOResult res = SceneFile::LoadFile(path.c_str(), loaded);
        pair.Subject(state, Seconds(start));
        if (res != IO_OK) state.SkipWithError("the scene file could not be read");
    }
    pair.Report(state, bytes);
    std::remove(path.c_str());
}
BENCHMARK(BM_SceneFileLoadFromDisk)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
