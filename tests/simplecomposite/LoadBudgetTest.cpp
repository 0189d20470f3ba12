// One allocation budget per load: whatever the counts in a file claim, no
// load allocates more than 64 bytes per byte of input plus 1 MiB. The heap
// is measured from outside: this test program counts every allocation
// through the global operators (the host's heap goes through them too) and
// keeps the peak.
#include "host/foundation/ILoad.h"
#include "host/refs/Hold.h"
#include "host/scene/INode.h"
#include "host/scene/Scene.h"
#include "host/scene/SceneFile.h"
#include "support/SceneSamples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <vector>

namespace {
// Each block is preceded by its size.
constexpr std::size_t kHeader = 16;
std::size_t liveBytes = 0;
std::size_t peakBytes = 0;

void* CountedAlloc(std::size_t n) noexcept {
    auto* p = static_cast<unsigned char*>(std::malloc(n + kHeader));
    if (!p) return nullptr;
    std::memcpy(p, &n, sizeof n);
    liveBytes += n;
    peakBytes = std::max(peakBytes, liveBytes);
    return p + kHeader;
}

void CountedFree(void* q) noexcept {
    if (!q) return;
    unsigned char* p = static_cast<unsigned char*>(q) - kHeader;
    std::size_t n;
    std::memcpy(&n, p, sizeof n);
    liveBytes -= n;
    std::free(p);
}

void* CountedOrThrow(std::size_t n) {
    void* p = CountedAlloc(n);
    if (!p) throw std::bad_alloc();
    return p;
}
}  // namespace

void* operator new(std::size_t n) { return CountedOrThrow(n); }
void* operator new[](std::size_t n) { return CountedOrThrow(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return CountedAlloc(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return CountedAlloc(n); }
void operator delete(void* p) noexcept { CountedFree(p); }
void operator delete[](void* p) noexcept { CountedFree(p); }
void operator delete(void* p, std::size_t) noexcept { CountedFree(p); }
void operator delete[](void* p, std::size_t) noexcept { CountedFree(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { CountedFree(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { CountedFree(p); }

namespace {

using samples::SampleComposite;
using samples::SampleObject;

constexpr std::size_t kPerByte = 64;
constexpr std::size_t kBase = 1 << 20;

struct Measured {
    IOResult result;
    std::size_t peak;  // above what was live before the load
};

Measured MeasureLoad(const std::vector<unsigned char>& bytes) {
    Scene scene;
    const std::size_t before = liveBytes;
    peakBytes = liveBytes;
    ILoad iload(bytes);
    WStr message;
    const IOResult res = SceneFile::Load(iload, scene, &message);
    const std::size_t peak = peakBytes - before;
    if (res != IO_OK) {
        EXPECT_FALSE(message.isNull());
    }
    theHold.Reset();
    return {res, peak};
}

// Sets every composite column count in the file to count.
void ClaimColumns(std::vector<unsigned char>& bytes, std::uint32_t count) {
    const unsigned char header[] = {0xE8, 0x03, 4, 0, 0, 0};
    for (auto at = bytes.begin();
         (at = std::search(at, bytes.end(), std::begin(header), std::end(header))) != bytes.end(); at += 6)
        std::memcpy(&*(at + 6), &count, 4);
}

std::vector<unsigned char> Composites(int composites, int components, const wchar_t* name) {
    Scene scene;
    for (int c = 0; c < composites; ++c) {
        auto* block = new SampleComposite();
        for (int i = 0; i < components; ++i) samples::AppendComponent(*block, new SampleObject(i), 0, name);
        scene.CreateNode(block, L"Block");
    }
    return samples::SaveSceneBytes(scene);
}

}  // namespace

TEST(LoadBudgetTest, NoFileMakesTheLoadAllocateBeyondItsBudget) {
    samples::RegisterSampleClasses();
    struct Case {
        const char* what;
        std::function<std::vector<unsigned char>()> file;
        bool loads;
    };
    const Case cases[] = {
        {"50 composites, each claiming as many columns as the file has bytes",
         [] {
             std::vector<unsigned char> bytes = Composites(50, 2, L"Part");
             ClaimColumns(bytes, static_cast<std::uint32_t>(bytes.size()));
             return bytes;
         },
         false},
        {"50 composites, each claiming a sixteenth of that",
         [] {
             std::vector<unsigned char> bytes = Composites(50, 2, L"Part");
             ClaimColumns(bytes, static_cast<std::uint32_t>(bytes.size() / 16));
             return bytes;
         },
         false},
        {"a composite of 10^4 named components", [] { return Composites(1, 10000, L"Component"); }, true},
        {"a composite of 10^4 empty names", [] { return Composites(1, 10000, L""); }, true},
        {"2000 empty composites", [] { return Composites(2000, 0, nullptr); }, true},
    };
    for (const Case& c : cases) {
        const std::vector<unsigned char> bytes = c.file();
        const Measured m = MeasureLoad(bytes);
        EXPECT_EQ(m.result == IO_OK, c.loads) << c.what;
        EXPECT_LE(m.peak, kPerByte * bytes.size() + kBase)
            << c.what << ": " << m.peak << " bytes at the peak for a file of " << bytes.size();
    }
}

// The budget is exact: a load given just what its counts claim succeeds,
// and one byte less fails with the reason, leaving the scene it would have
// replaced as it was. The last claim of a load is made when the references
// are put back (room for each maker's links), so that is the one refused.
TEST(LoadBudgetTest, ABudgetOneByteShortFailsAtTheReferenceLinksAndKeepsTheScene) {
    samples::RegisterSampleClasses();
    const std::vector<unsigned char> bytes = Composites(2, 1000, L"Part");
    const auto loads = [&](std::size_t budget, Scene& scene, WStr& message) {
        ILoad iload(bytes);
        iload.SetBudget(budget);
        const IOResult res = SceneFile::Load(iload, scene, &message);
        theHold.Reset();
        return res == IO_OK;
    };
    // The least budget that loads: loading needs a fixed amount, so success
    // grows with the budget.
    std::size_t low = 0, high = ILoad::kBudgetPerByte * bytes.size() + ILoad::kBudgetBase;
    {
        Scene scene;
        WStr message;
        ASSERT_TRUE(loads(high, scene, message)) << message.data();
    }
    while (low + 1 < high) {
        const std::size_t mid = low + (high - low) / 2;
        Scene scene;
        WStr message;
        (loads(mid, scene, message) ? high : low) = mid;
    }
    Scene scene;
    scene.CreateNode(new SampleObject(7), L"Before");
    WStr message;
    EXPECT_FALSE(loads(high - 1, scene, message));
    EXPECT_NE(std::wstring(message.data()).find(L"the reference links"), std::wstring::npos) << message.data();
    ASSERT_EQ(scene.NodeCount(), 1);
    EXPECT_NE(scene.FindNode(L"Before"), nullptr);
    EXPECT_TRUE(loads(high, scene, message)) << message.data();
    EXPECT_EQ(scene.NodeCount(), 2);
}
