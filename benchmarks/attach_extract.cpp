// The editing paths that change which components a composite holds, or what
// they are called, each beside its baseline in one run:
// - extracting every component into the scene, with a distinct object per
//   component and with one object shared by all of them;
// - renaming every component to a name of its own, starting from one name
//   shared by all and starting from distinct names, and the attach after
//   it (its name look up catches the name index up with the renames);
// - attaching scene nodes (consumed: each node leaves the scene) in the order
//   they were made and in reverse;
// - adding 10^4 nodes whose names clash, and whose names are distinct, beside
//   adding the same objects through the object form of Add.
// The growing paths run at 10^3, 10^4 and 10^5 components. Only the edit is
// timed: building the composite and deleting the result are not. At exit a
// table gives each path's growth per 10x (goal: at most 15, i.e. linear with
// room for cache effects) and each pair's ratio.
#include "component/ComponentIterator.h"
#include "host/app/CoreInterface.h"
#include "host/app/IObjParam.h"
#include "host/objects/Object.h"
#include "host/refs/Hold.h"
#include "host/scene/INode.h"
#include "host/scene/Scene.h"
#include "simplecomposite/SimpleComposite.h"

#include "SteadyHeap.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#if defined(__unix__)
#include <sys/resource.h>
#endif

namespace {

// Minor page faults of this process so far (0 where unknown); the timed
// edit's are reported as the "faults" counter.
long PageFaults() {
#if defined(__unix__)
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) == 0) return usage.ru_minflt;
#endif
    return 0;
}

class Part : public GeomObject {};

Scene& TheScene() { return GetCOREInterface()->GetScene(); }

void Clean() {
    theHold.Reset();
    TheScene().Clear();
    SimpleComposite::ip = nullptr;
}

WStr Numbered(const wchar_t* stem, int i) {
    WStr name;
    name.printf(L"%ls%d", stem, i);
    return name;
}

// ---- the table printed at exit ---------------------------------------------

constexpr double kGrowthGoal = 15.0;

// The fastest iteration of each path at each size, in seconds: on a shared
// machine the fastest run is the one least disturbed by the others. The last
// run of a benchmark (the one Google Benchmark reports) overwrites the
// earlier ones.
class Summary {
public:
    static Summary& Get() {
        static Summary summary;
        return summary;
    }
    void Record(const std::string& path, int n, double seconds) { times_[path][n] = seconds; }
    // A ratio of two paths at one size, with its goal (0: none).
    void Pair(const std::string& path, const std::string& baseline, int n, double goal) {
        pairs_.push_back({path, baseline, n, goal});
    }

    ~Summary() {
        if (times_.empty()) return;
        std::printf("\n%-40s %10s %10s %10s %8s %8s\n", "path (ms, fastest run)", "10^3", "10^4", "10^5", "x10", "x10");
        for (const auto& [path, byN] : times_) {
            if (byN.size() < 2) continue;
            std::printf("%-40s", path.c_str());
            for (int n : {1000, 10000, 100000}) {
                auto it = byN.find(n);
                if (it == byN.end())
                    std::printf(" %10s", "-");
                else
                    std::printf(" %10.3f", it->second * 1e3);
            }
            for (int n : {1000, 10000}) {
                auto small = byN.find(n), large = byN.find(n * 10);
                if (small == byN.end() || large == byN.end() || small->second <= 0)
                    std::printf(" %8s", "-");
                else
                    std::printf(" %7.1f%s", large->second / small->second,
                                large->second / small->second <= kGrowthGoal ? " " : "!");
            }
            std::printf("\n");
        }
        std::printf("growth goal per 10x: <= %.0f ('!' marks a miss)\n\n", kGrowthGoal);
        std::printf("%-40s %-32s %7s %7s %6s\n", "path", "beside", "n", "ratio", "goal");
        for (const PairRow& p : pairs_) {
            const double a = Time(p.path, p.n), b = Time(p.baseline, p.n);
            if (a <= 0 || b <= 0) continue;
            std::printf("%-40s %-32s %7d %7.2f", p.path.c_str(), p.baseline.c_str(), p.n, a / b);
            if (p.goal > 0)
                std::printf(" %5s%.0f%s\n", "<= ", p.goal, a / b <= p.goal ? "" : " !");
            else
                std::printf(" %6s\n", "-");
        }
        std::fflush(stdout);
    }

private:
    struct PairRow {
        std::string path, baseline;
        int n;
        double goal;
    };
    double Time(const std::string& path, int n) const {
        auto p = times_.find(path);
        if (p == times_.end()) return 0;
        auto t = p->second.find(n);
        return t == p->second.end() ? 0 : t->second;
    }
    std::map<std::string, std::map<int, double>> times_;
    std::vector<PairRow> pairs_;
};

// Times one edit per iteration: prepare (untimed) builds what the edit
// needs, edit runs under the clock, and the result is cleaned away untimed.
template <class Prepare, class Edit>
void Measure(benchmark::State& state, const std::string& path, Prepare prepare, Edit edit) {
    const int n = static_cast<int>(state.range(0));
    double fastest = 0;
    long faults = 0;
    for (auto _ : state) {
        Clean();
        auto ready = prepare(n);
        const long faultsBefore = PageFaults();
        const auto start = std::chrono::steady_clock::now();
        edit(ready);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        faults += PageFaults() - faultsBefore;
        state.SetIterationTime(took.count());
        if (fastest == 0 || took.count() < fastest) fastest = took.count();
        Clean();
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["faults"] = benchmark::Counter(static_cast<double>(faults), benchmark::Counter::kAvgIterations);
    if (state.iterations() > 0) Summary::Get().Record(path, n, fastest);
}

// ---- the scenes ------------------------------------------------------------

// A composite shown by a node.
struct Block {
    SimpleComposite* composite = new SimpleComposite();
    INode* node = TheScene().CreateNode(composite, L"Block");
    Matrix3 tm = node->GetObjectTM(0);
};

// A composite of n components added through the object form of Add (no
// hold), each with its own object or all with one, named by name(i).
template <class Name>
Block Filled(int n, bool sharedObject, Name name) {
    Block block;
    Object* shared = sharedObject ? new Part() : nullptr;
    Matrix3 world, oldParent;
    IComponent& parts = *block.composite;
    for (int i = 0; i < n; ++i)
        parts.Add(0, shared ? shared : new Part(), name(i), world, block.tm, oldParent, nullptr);
    return block;
}

// n scene nodes, each showing an object of its own, named by name(i).
template <class Name>
std::vector<INode*> Nodes(int n, Name name) {
    std::vector<INode*> nodes;
    nodes.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) nodes.push_back(TheScene().CreateNode(new Part(), name(i)));
    return nodes;
}

// ---- extracting every component --------------------------------------------

void BM_ExtractAll(benchmark::State& state, bool sharedObject) {
    Measure(
        state, sharedObject ? "extract all, one shared object" : "extract all, distinct objects",
        [&](int n) {
            Block block = Filled(n, sharedObject, [](int i) { return Numbered(L"Part", i); });
            for (int i = 0; i < n; ++i) block.composite->SelectOp(i, 1);
            SimpleComposite::ip = GetEditingInterface();
            return block;
        },
        [](Block& block) { block.composite->ExtractOperands(0, block.node, false, false); });
}

// ---- renaming every component ------------------------------------------------

struct Renaming {
    Block block;
    std::vector<WStr> names;
    INode* next = nullptr;
};

void BM_RenameAll(benchmark::State& state, bool fromSharedName) {
    Measure(
        state, fromSharedName ? "rename all, from one shared name" : "rename all, from distinct names",
        [&](int n) {
            Renaming r{Filled(n, false, [&](int i) { return fromSharedName ? WStr(L"Part") : Numbered(L"Part", i); }),
                       {}};
            // A node added by node form looks its name up among the
            // components', as every attach in an edit session does.
            INode* extra = TheScene().CreateNode(new Part(), L"Part");
            r.block.composite->Add(0, extra, r.block.tm, false);
            theHold.Reset();
            r.names.reserve(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i) r.names.push_back(Numbered(L"Renamed", i));
            r.next = TheScene().CreateNode(new Part(), L"Renamed0");
            return r;
        },
        [](Renaming& r) {
            for (std::size_t i = 0; i < r.names.size(); ++i)
                r.block.composite->RenameOp(static_cast<int>(i), r.names[i].data());
            // The names join the name index at its next look up, which is
            // timed too: the attach that follows, of a node whose name clashes.
            r.block.composite->Add(0, r.next, r.block.tm, false);
        });
}

// ---- attaching scene nodes ---------------------------------------------------

struct Attaching {
    Block block;
    std::vector<INode*> nodes;
};

void BM_AttachNodes(benchmark::State& state, bool creationOrder) {
    Measure(
        state, creationOrder ? "attach nodes, creation order" : "attach nodes, reverse order",
        [&](int n) {
            Attaching a{Block(), Nodes(n, [](int i) { return Numbered(L"Part", i); })};
            if (!creationOrder) std::reverse(a.nodes.begin(), a.nodes.end());
            return a;
        },
        [](Attaching& a) {
            for (INode* node : a.nodes) a.block.composite->Add(0, node, a.block.tm, true);
        });
}

// ---- adding 10^4 nodes beside adding their objects -----------------------------

void BM_AddByNode(benchmark::State& state, bool clashing) {
    Measure(
        state, clashing ? "add by node, clashing names" : "add by node, distinct names",
        [&](int n) {
            return Attaching{Block(), Nodes(n, [&](int i) { return clashing ? WStr(L"Part") : Numbered(L"Part", i); })};
        },
        [](Attaching& a) {
            for (INode* node : a.nodes) a.block.composite->Add(0, node, a.block.tm, false);
        });
}

struct ObjectAdding {
    Block block;
    std::vector<Object*> objects;
    std::vector<WStr> names;
};

void BM_AddByObject(benchmark::State& state) {
    Measure(
        state, "add by object",
        [](int n) {
            ObjectAdding a{Block(), {}, {}};
            for (int i = 0; i < n; ++i) {
                a.objects.push_back(new Part());
                a.names.push_back(Numbered(L"Part", i));
            }
            return a;
        },
        [](ObjectAdding& a) {
            Matrix3 world, oldParent;
            IComponent& parts = *a.block.composite;
            for (std::size_t i = 0; i < a.objects.size(); ++i)
                parts.Add(0, a.objects[i], a.names[i], world, a.block.tm, oldParent, nullptr);
        });
}

void Growing(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);
}
// 10^5 runs a fixed number of times, so that its fastest run is picked from
// several whatever a run takes (the smaller sizes run many more).
void Largest(benchmark::internal::Benchmark* b) {
    b->Arg(100000)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
}
void AtTenThousand(benchmark::internal::Benchmark* b) { b->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond); }

[[maybe_unused]] const bool kPairs = [] {
    Summary& s = Summary::Get();
    for (int n : {1000, 10000, 100000}) {
        s.Pair("extract all, one shared object", "extract all, distinct objects", n, 0);
        s.Pair("rename all, from one shared name", "rename all, from distinct names", n, 0);
        s.Pair("attach nodes, creation order", "attach nodes, reverse order", n, 0);
    }
    s.Pair("add by node, clashing names", "add by object", 10000, 2);
    s.Pair("add by node, distinct names", "add by object", 10000, 2);
    return true;
}();

}  // namespace

BENCHMARK_CAPTURE(BM_ExtractAll, distinct_objects, false)->Apply(Growing);
BENCHMARK_CAPTURE(BM_ExtractAll, distinct_objects, false)->Apply(Largest);
BENCHMARK_CAPTURE(BM_ExtractAll, one_shared_object, true)->Apply(Growing);
BENCHMARK_CAPTURE(BM_ExtractAll, one_shared_object, true)->Apply(Largest);
BENCHMARK_CAPTURE(BM_RenameAll, from_distinct_names, false)->Apply(Growing);
BENCHMARK_CAPTURE(BM_RenameAll, from_distinct_names, false)->Apply(Largest);
BENCHMARK_CAPTURE(BM_RenameAll, from_one_shared_name, true)->Apply(Growing);
BENCHMARK_CAPTURE(BM_RenameAll, from_one_shared_name, true)->Apply(Largest);
BENCHMARK_CAPTURE(BM_AttachNodes, reverse_order, false)->Apply(Growing);
BENCHMARK_CAPTURE(BM_AttachNodes, reverse_order, false)->Apply(Largest);
BENCHMARK_CAPTURE(BM_AttachNodes, creation_order, true)->Apply(Growing);
BENCHMARK_CAPTURE(BM_AttachNodes, creation_order, true)->Apply(Largest);
BENCHMARK_CAPTURE(BM_AddByNode, clashing_names, true)->Apply(AtTenThousand);
BENCHMARK_CAPTURE(BM_AddByNode, distinct_names, false)->Apply(AtTenThousand);
BENCHMARK(BM_AddByObject)->Apply(AtTenThousand);
