#pragma once
// Counts heap allocations made by this thread, so benchmarks can report them.
#include <cstdint>

#include <benchmark/benchmark.h>

namespace bench {

uint64_t AllocationCount();

// Reports allocations per iteration as the counter "allocs".
class AllocationScope {
public:
    explicit AllocationScope(benchmark::State& s) : state(s), start(AllocationCount()) {}
    ~AllocationScope() {
        double n = static_cast<double>(AllocationCount() - start);
        state.counters["allocs"] = benchmark::Counter(n, benchmark::Counter::kAvgIterations);
    }

private:
    benchmark::State& state;
    uint64_t start;
};

}  // namespace bench
