// Runs a measured operation and its baseline side by side, in one run: each
// iteration times the operation, then the baseline, on the same machine
// state. The benchmark's time is the operation's (manual time); the
// counters give the baseline's time, their ratio and the goal the ratio is
// held to (0: no goal, shown for information). Register with
// ->UseManualTime(). Times are the thread's processor time where the system
// has one, so that a shared machine's other work does not count.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#if defined(__unix__)
#include <time.h>
#endif

namespace benchmark_pair {
inline double Now() {
#if defined(__unix__) && defined(CLOCK_THREAD_CPUTIME_ID)
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
#else
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
#endif
}
}  // namespace benchmark_pair

template <class Operation, class Baseline>
void RunBesideBaseline(benchmark::State& state, double goal, Operation operation, Baseline baseline) {
    double operationSeconds = 0.0, baselineSeconds = 0.0;
    for (auto _ : state) {
        const double start = benchmark_pair::Now();
        operation();
        const double middle = benchmark_pair::Now();
        baseline();
        const double end = benchmark_pair::Now();
        state.SetIterationTime(middle - start);
        operationSeconds += middle - start;
        baselineSeconds += end - middle;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["baseline_us"] = n > 0 ? 1e6 * baselineSeconds / n : 0.0;
    state.counters["ratio"] = baselineSeconds > 0 ? operationSeconds / baselineSeconds : 0.0;
    state.counters["goal"] = goal;
}
