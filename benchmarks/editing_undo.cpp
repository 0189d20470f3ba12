// The cost of the Delete key's removal with the composite's parameters open,
// and of its undo and redo, as the composite grows: every component
// selected and removed as one entry, at 10^3, 10^4 and 10^5 components
// (counters, each the best of a few runs). The list is refilled once per
// step, so each step is linear (it was refilled once per record, each time
// whole). Goals: t(10N)/t(N) <= 20 for the removal, the undo and the redo
// (a linear step measures 10 to 16, the caches missing more at 10^5); with
// the parameters open, the undo and the redo within 3x of the same steps
// with them closed.
#include "component/ComponentIterator.h"
#include "host/app/IObjParam.h"
#include "host/objects/Object.h"
#include "host/refs/Hold.h"
#include "host/scene/Scene.h"
#include "simplecomposite/SimpleComposite.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>

namespace {

class Part : public GeomObject {};

Scene& TheScene() { return GetCOREInterface()->GetScene(); }

void Clean() {
    theHold.Reset();
    TheScene().Clear();
}

// A composite of n components, every one selected, shown by a node.
SimpleComposite* MakeComposite(int n) {
    auto* composite = new SimpleComposite();
    TheScene().CreateNode(composite, L"Block");
    Matrix3 value, parent, old;
    const WStr name(L"Part");
    for (int i = 0; i < n; ++i)
        static_cast<IComponent*>(composite)->Add(0, new Part(), name, value, parent, old, nullptr);
    for (int i = 0; i < n; ++i) composite->SelectOp(i, 1);
    return composite;
}

double Seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

constexpr int kSizes[] = {1000, 10000, 100000};
constexpr int kRuns = 3;

struct Steps {
    double remove = 1e30, undo = 1e30, redo = 1e30;
};

// The removal, its undo and its redo, with the parameters open or closed.
Steps Measure(int n, bool open) {
    Steps best;
    IObjParam* ip = GetEditingInterface();
    for (int run = 0; run < kRuns; ++run) {
        Clean();
        SimpleComposite* composite = MakeComposite(n);
        composite->BeginEditParams(ip, 0);
        if (!open) composite->EndEditParams(ip, 1);
        // Closed, the key reaches no composite: the same removal by hand.
        const double remove = Seconds([&] {
            if (open) {
                ip->PressDeleteKey();
                return;
            }
            theHold.Begin();
            ComponentIterator* it = composite->MakeIterator();
            for (it->First(); !it->IsDone(); it->Next()) {
                composite->SelectOp(it->SubObjIndex(), 0);
                composite->Remove(*it);
            }
            it->DeleteThis();
            theHold.Accept(L"Delete Component");
        });
        const double undo = Seconds([] { theHold.Undo(); });
        const double redo = Seconds([] { theHold.Redo(); });
        best.remove = std::min(best.remove, remove);
        best.undo = std::min(best.undo, undo);
        best.redo = std::min(best.redo, redo);
        if (open) composite->EndEditParams(ip, 1);
    }
    Clean();
    return best;
}

std::string Size(int n) { return n == 1000 ? "1e3" : n == 10000 ? "1e4" : "1e5"; }

void BM_DeleteKeyUndoRedoWithTheParametersOpen(benchmark::State& state) {
    for (auto _ : state) {
        Steps open[3], closed[3];
        for (int k = 0; k < 3; ++k) {
            open[k] = Measure(kSizes[k], true);
            closed[k] = Measure(kSizes[k], false);
        }
        for (int k = 0; k < 3; ++k) {
            const std::string n = Size(kSizes[k]);
            state.counters["remove ms@" + n] = open[k].remove * 1e3;
            state.counters["undo ms@" + n] = open[k].undo * 1e3;
            state.counters["redo ms@" + n] = open[k].redo * 1e3;
            state.counters["undo open/closed@" + n] = open[k].undo / closed[k].undo;
            state.counters["redo open/closed@" + n] = open[k].redo / closed[k].redo;
        }
        for (int k = 1; k < 3; ++k) {
            const std::string ratio = Size(kSizes[k]) + "/" + Size(kSizes[k - 1]);
            state.counters["remove " + ratio] = open[k].remove / open[k - 1].remove;
            state.counters["undo " + ratio] = open[k].undo / open[k - 1].undo;
            state.counters["redo " + ratio] = open[k].redo / open[k - 1].redo;
        }
    }
}

}  // namespace

BENCHMARK(BM_DeleteKeyUndoRedoWithTheParametersOpen)->Iterations(1)->Unit(benchmark::kMillisecond);
