// Saving and loading a composite of 10^5 named components, beside writing
// and reading the same number of bytes as one buffer through the same
// streams; and the whole scene file of that composite (its references and
// controllers included).
#include "host/refs/ClassDesc.h"
#include "host/scene/Control.h"
#include "host/foundation/ILoad.h"
#include "host/foundation/ISave.h"
#include "host/objects/Object.h"
#include "host/scene/Scene.h"
#include "host/scene/SceneFile.h"
#include "simplecomposite/SimpleComposite.h"

#include <benchmark/benchmark.h>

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
};

template <class T, SClass_ID Super>
class Desc : public ClassDesc {
public:
    void* Create(BOOL) override { return static_cast<ReferenceTarget*>(new T()); }
    const wchar_t* ClassName() override { return L"bench"; }
    SClass_ID SuperClassID() override { return Super; }
    Class_ID ClassID() override { return T::kClassID; }
};

Block* MakeBlock() {
    static Desc<Part, GEOMOBJECT_CLASS_ID> partDesc;
    static Desc<Block, SHAPE_CLASS_ID> blockDesc;
    ClassDirectory::Get().Register(&partDesc);
    ClassDirectory::Get().Register(&blockDesc);
    auto* block = new Block();
    block->Fill(new Part());
    return block;
}

std::vector<unsigned char> SaveBlock(Block& block) {
    ISave isave;
    isave.BeginChunk(1);
    block.Save(&isave);
    isave.EndChunk();
    return isave.Bytes();
}

void BM_CompositeSave(benchmark::State& state) {
    Block* block = MakeBlock();
    std::size_t bytes = 0;
    for (auto _ : state) {
        ISave isave;
        isave.BeginChunk(1);
        benchmark::DoNotOptimize(block->Save(&isave));
        isave.EndChunk();
        bytes = isave.Bytes().size();
    }
    state.SetBytesProcessed(static_cast<long long>(state.iterations() * bytes));
    block->DeleteThis();
}
BENCHMARK(BM_CompositeSave)->Unit(benchmark::kMillisecond);

void BM_CompositeLoad(benchmark::State& state) {
    Block* block = MakeBlock();
    const std::vector<unsigned char> saved = SaveBlock(*block);
    block->DeleteThis();
    for (auto _ : state) {
        auto* loaded = new Block();
        ILoad iload(saved);
        iload.OpenChunk();
        benchmark::DoNotOptimize(loaded->Load(&iload));
        state.PauseTiming();
        loaded->DeleteThis();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<long long>(state.iterations() * saved.size()));
}
BENCHMARK(BM_CompositeLoad)->Unit(benchmark::kMillisecond);

// The floor: the same number of bytes written as one buffer.
void BM_BufferWrite(benchmark::State& state) {
    Block* block = MakeBlock();
    const std::vector<unsigned char> saved = SaveBlock(*block);
    block->DeleteThis();
    for (auto _ : state) {
        ISave isave;
        unsigned long n = 0;
        isave.BeginChunk(1);
        benchmark::DoNotOptimize(isave.Write(saved.data(), static_cast<unsigned long>(saved.size()), &n));
        isave.EndChunk();
    }
    state.SetBytesProcessed(static_cast<long long>(state.iterations() * saved.size()));
}
BENCHMARK(BM_BufferWrite)->Unit(benchmark::kMillisecond);

// The floor of a load: the same bytes read as one buffer.
void BM_BufferRead(benchmark::State& state) {
    Block* block = MakeBlock();
    const std::vector<unsigned char> saved = SaveBlock(*block);
    block->DeleteThis();
    std::vector<unsigned char> target(saved.size());
    for (auto _ : state) {
        ILoad iload(saved);
        iload.OpenChunk();
        unsigned long n = 0;
        benchmark::DoNotOptimize(iload.Read(target.data(), static_cast<unsigned long>(iload.RemainingInChunk()), &n));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<long long>(state.iterations() * saved.size()));
}
BENCHMARK(BM_BufferRead)->Unit(benchmark::kMillisecond);

// The whole scene file: the composite, its 10^5 controllers and the references.
void BM_SceneSaveAndLoad(benchmark::State& state) {
    Scene scene;
    scene.CreateNode(MakeBlock(), L"Block");
    std::size_t bytes = 0;
    for (auto _ : state) {
        ISave isave;
        SceneFile::Save(scene, isave);
        bytes = isave.Bytes().size();
        Scene loaded;
        ILoad iload(isave.Bytes());
        benchmark::DoNotOptimize(SceneFile::Load(iload, loaded));
        state.PauseTiming();
        loaded.Clear();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<long long>(state.iterations() * bytes));
}
BENCHMARK(BM_SceneSaveAndLoad)->Unit(benchmark::kMillisecond);

}  // namespace
