// A soak of the undo history: 10^6 random edits of one composite (add,
// remove, select, rename, move, undo, redo), each in a hold of its own,
// without a file load to clear the history. Every 10^5 edits it prints the
// resident memory, the host's live heap and the number of undo entries.
// Goal: once the history is at its bound (theHold.MaxLevels()), the host
// heap (where the records live) stays flat: host_heap_growth, the last figure
// over the one at 2*10^5, near 1. The resident memory also carries the
// composite's columns, which only grow (a removed component leaves its
// column; about 20 bytes each); resident_growth is read with that in mind.
// A run (RelWithDebInfo, January 2027): host heap 0.7-1.1 MiB throughout,
// 200 undo entries from the first report on, resident 7.4 MiB at 10^5 and
// 10.8 MiB at 10^6 with 164,280 columns; about 7 minutes.
// One iteration; run it on its own: build/dev/benchmarks/benchmark_undo_soak
#include "component/ComponentIterator.h"
#include "host/app/CoreInterface.h"
#include "host/foundation/HeapOperators.h"
#include "host/objects/Object.h"
#include "host/refs/Hold.h"
#include "host/scene/Scene.h"
#include "simplecomposite/SimpleComposite.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <random>
#include <vector>

namespace {

class Part : public GeomObject {};

Scene& TheScene() { return GetCOREInterface()->GetScene(); }

// Resident set size in bytes, from /proc/self/statm (0 where there is none).
long long ResidentBytes() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    long long size = 0, resident = 0;
    const int read = std::fscanf(f, "%lld %lld", &size, &resident);
    std::fclose(f);
    return read == 2 ? resident * static_cast<long long>(::sysconf(_SC_PAGESIZE)) : 0;
}

constexpr long kEdits = 1000000;
constexpr long kReportEvery = 100000;
constexpr int kTarget = 200;  // the composite's size hovers around this

void BM_UndoSoak(benchmark::State& state) {
    for (auto _ : state) {
        theHold.Reset();
        TheScene().Clear();
        auto* composite = new SimpleComposite();
        TheScene().CreateNode(composite, L"Block");
        std::mt19937 random(26);
        Matrix3 value, parent, old;
        const WStr name(L"Part");
        long long flatHeap = 0, flatResident = 0;
        std::vector<int> live;
        for (long edit = 1; edit <= kEdits; ++edit) {
            // A removal leaves its column empty: the edits pick among the
            // columns that hold a component.
            live.clear();
            for (int i = 0; i < composite->NumRefCols(); ++i)
                if (composite->GetReference(0, i)) live.push_back(i);
            const int count = static_cast<int>(live.size());
            const unsigned pick = random() % 100;
            const int at = count > 0 ? live[random() % static_cast<unsigned>(count)] : 0;
            if (pick < 8) {
                theHold.Undo();
            } else if (pick < 14) {
                theHold.Redo();
            } else {
                theHold.Begin();
                if (pick < 34 && count < 2 * kTarget) {
                    static_cast<IComponent*>(composite)->Add(0, new Part(), name, value, parent, old, nullptr);
                } else if (pick < 50 && count > kTarget / 2) {
                    ComponentIterator* it = composite->MakeIterator();
                    for (it->First(); !it->IsDone() && it->SubObjIndex() != at; it->Next()) {}
                    if (!it->IsDone()) composite->Remove(*it);
                    it->DeleteThis();
                } else if (pick < 70 && count > 0) {
                    composite->SelectOp(at, static_cast<int>(random() & 1));
                } else if (pick < 85 && count > 0) {
                    wchar_t text[32];
                    std::swprintf(text, 32, L"Part %ld", edit);
                    composite->RenameOp(at, text);
                } else if (count > 0) {
                    composite->SelectOp(at, 1);
                    Matrix3 partm, axis;
                    Point3 by(1.0f, 0.0f, 0.0f);
                    composite->TransformStart(0);
                    composite->Move(0, partm, axis, by);
                }
                theHold.Accept(L"Edit");
            }
            if (edit % kReportEvery == 0) {
                const long long resident = ResidentBytes();
                const long long heap = TavloHeap::LiveBytes();
                std::printf(
                    "edits %7ld  resident %8.1f MiB  host heap %9.1f KiB  undo entries %4d  redo %4d  components %d  "
                    "columns %d\n",
                    edit, resident / 1048576.0, heap / 1024.0, theHold.NumUndoEntries(), theHold.NumRedoEntries(),
                    count, composite->NumRefCols());
                std::fflush(stdout);
                if (edit == 2 * kReportEvery) {
                    flatHeap = heap;
                    flatResident = resident;
                }
            }
        }
        state.counters["undo_entries"] = theHold.NumUndoEntries();
        state.counters["host_heap_growth"] =
            flatHeap > 0 ? static_cast<double>(TavloHeap::LiveBytes()) / static_cast<double>(flatHeap) : 0;
        state.counters["resident_growth"] =
            flatResident > 0 ? static_cast<double>(ResidentBytes()) / static_cast<double>(flatResident) : 0;
        theHold.Reset();
        TheScene().Clear();
    }
}

}  // namespace

BENCHMARK(BM_UndoSoak)->Iterations(1)->Unit(benchmark::kSecond);
