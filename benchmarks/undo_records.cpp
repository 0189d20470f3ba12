// The cost of undo records as a composite grows. Each benchmark measures its
// pair at 10^3, 10^4 and 10^5 components in one run and prints the ratios
// (counters, each the best of a few runs):
// - selection: N selection changes of a composite of N components, one undo
//   entry each. Goal: t(10N)/t(N) <= 15, and a record whose size does not
//   grow with N (a few dozen bytes);
// - undo and redo of those N entries. Goal: t(10N)/t(N) <= 15 each way;
// - removing every other component one by one inside a hold, beside the same
//   removals without a hold. Goal: within 3x, and memory per removal that
//   does not grow with N.
// The record's size is shown both as sizeof and as measured on the process
// heap (with its place in the hold). Memory is counted through the host's heap operators (every record is
// allocated there) and, for everything else the entries hold, through the
// process heap's own figures.
#include "component/ComponentIterator.h"
#include "host/app/CoreInterface.h"
#include "host/foundation/HeapOperators.h"
#include "host/objects/Object.h"
#include "host/refs/Hold.h"
#include "host/scene/INode.h"
#include "host/scene/Scene.h"
#include "simplecomposite/OpSelectionRestore.h"
#include "simplecomposite/SimpleComposite.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>

namespace {

class Part : public GeomObject {};

// The entry's marker, as a pick puts one before its selection records (the
// library's own marker class is not exported).
class Marker : public RestoreObj {
public:
    void Restore(int) override {}
    void Redo() override {}
};

Scene& TheScene() { return GetCOREInterface()->GetScene(); }

void Clean() {
    theHold.Reset();
    TheScene().Clear();
}

// Bytes in use on the process heap, the host heap's included.
long long HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);
}

// A composite of n components, shown by a node.
SimpleComposite* MakeComposite(int n) {
    auto* composite = new SimpleComposite();
    TheScene().CreateNode(composite, L"Block");
    Matrix3 value, parent, old;
    const WStr name(L"Part");
    for (int i = 0; i < n; ++i)
        static_cast<IComponent*>(composite)->Add(0, new Part(), name, value, parent, old, nullptr);
    return composite;
}

double Seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

constexpr int kSizes[] = {1000, 10000, 100000};
constexpr int kRuns = 3;

struct Selection {
    double select = 0, undo = 0, redo = 0;
    double hostBytesPerEntry = 0, heapBytesPerEntry = 0;
};

Selection MeasureSelection(int n) {
    Selection best{1e30, 1e30, 1e30, 0, 0};
    // Every one of the n entries is kept, to be undone and redone.
    const int levels = theHold.MaxLevels();
    theHold.SetMaxLevels(n);
    for (int run = 0; run < kRuns; ++run) {
        Clean();
        SimpleComposite* composite = MakeComposite(n);
        const long long host = TavloHeap::LiveBytes();
        const long long heap = HeapInUse();
        const double select = Seconds([&] {
            for (int i = 0; i < n; ++i) {
                theHold.Begin();
                theHold.Put(new Marker());
                composite->SelectOp(i, 1);
                theHold.Accept(L"Select Component");
            }
        });
        best.hostBytesPerEntry = static_cast<double>(TavloHeap::LiveBytes() - host) / n;
        best.heapBytesPerEntry = static_cast<double>(HeapInUse() - heap) / n;
        const double undo = Seconds([] {
            while (theHold.Undo()) {}
        });
        const double redo = Seconds([] {
            while (theHold.Redo()) {}
        });
        best.select = std::min(best.select, select);
        best.undo = std::min(best.undo, undo);
        best.redo = std::min(best.redo, redo);
    }
    Clean();
    theHold.SetMaxLevels(levels);
    return best;
}

// One selection record as the heap gives it out: the bytes in use grow by
// its block, the heap's own bookkeeping of it (which sizeof leaves out) and
// its place in the open hold. n selections inside one hold, one record each.
double RecordHeapBytes(int n) {
    Clean();
    SimpleComposite* composite = MakeComposite(n);
    theHold.Begin();
    const long long before = HeapInUse();
    for (int i = 0; i < n; ++i) composite->SelectOp(i, 1);
    const long long after = HeapInUse();
    theHold.Cancel();
    Clean();
    return static_cast<double>(after - before) / n;
}

std::string Size(int n) { return n == 1000 ? "1e3" : n == 10000 ? "1e4" : "1e5"; }

void BM_SelectionEntries(benchmark::State& state) {
    for (auto _ : state) {
        Selection at[3];
        for (int k = 0; k < 3; ++k) at[k] = MeasureSelection(kSizes[k]);
        for (int k = 0; k < 3; ++k) {
            const std::string n = Size(kSizes[k]);
            state.counters["select ms@" + n] = at[k].select * 1e3;
            state.counters["record B@" + n] = sizeof(OpSelectionRestore);
            state.counters["record heap B@" + n] = RecordHeapBytes(kSizes[k]);
            state.counters["host B/entry@" + n] = at[k].hostBytesPerEntry;
            state.counters["heap B/entry@" + n] = at[k].heapBytesPerEntry;
        }
        for (int k = 1; k < 3; ++k) {
            const std::string ratio = Size(kSizes[k]) + "/" + Size(kSizes[k - 1]);
            state.counters["select " + ratio] = at[k].select / at[k - 1].select;
            state.counters["undo " + ratio] = at[k].undo / at[k - 1].undo;
            state.counters["redo " + ratio] = at[k].redo / at[k - 1].redo;
        }
    }
}

struct Removal {
    double held = 0, plain = 0;
    double heapBytesPerRemoval = 0;
};

// Removes every other component; answers the time taken.
double RemoveHalf(SimpleComposite& composite) {
    return Seconds([&] {
        ComponentIterator* it = composite.MakeIterator();
        bool remove = true;
        for (it->First(); !it->IsDone(); it->Next()) {
            if (remove) composite.Remove(*it);
            remove = !remove;
        }
        it->DeleteThis();
    });
}

Removal MeasureRemoval(int n) {
    Removal best{1e30, 1e30, 0};
    for (int run = 0; run < kRuns; ++run) {
        Clean();
        SimpleComposite* plain = MakeComposite(n);
        best.plain = std::min(best.plain, RemoveHalf(*plain));
        Clean();
        SimpleComposite* held = MakeComposite(n);
        const long long heap = HeapInUse();
        theHold.Begin();
        const double time = RemoveHalf(*held) + Seconds([] { theHold.Accept(L"Delete Component"); });
        best.held = std::min(best.held, time);
        best.heapBytesPerRemoval = static_cast<double>(HeapInUse() - heap) / (n / 2);
    }
    Clean();
    return best;
}

void BM_RemoveHalfInsideAHold(benchmark::State& state) {
    for (auto _ : state) {
        for (int n : kSizes) {
            const Removal r = MeasureRemoval(n);
            state.counters["held/plain@" + Size(n)] = r.held / r.plain;
            state.counters["held ms@" + Size(n)] = r.held * 1e3;
            state.counters["heap B/removal@" + Size(n)] = r.heapBytesPerRemoval;
        }
    }
}

}  // namespace

BENCHMARK(BM_SelectionEntries)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveHalfInsideAHold)->Iterations(1)->Unit(benchmark::kMillisecond);
