#include <benchmark/benchmark.h>

#include "bench/BenchStart.h"

namespace {
// One fresh headless start and the reset after it: what every test pays before its first frame.
void BM_StartAndReset(benchmark::State& state) {
  for (auto _ : state) {
    StartBench();
    EndBench();
  }
}
BENCHMARK(BM_StartAndReset)->Unit(benchmark::kMicrosecond);
}  // namespace
