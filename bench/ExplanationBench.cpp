// What explaining one division costs: the window does it on every successful click, before the
// tooltips are set, so it should stay far below a frame (16 ms).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "FloatEnvironment.h"
#include "Quotient.h"
#include "QuotientExplanation.h"

namespace {

struct Operands {
  std::int32_t dividend, divisor;
};

// Operands of every length, drawn once.
const std::vector<Operands>& Divisions() {
  static const std::vector<Operands> divisions = [] {
    std::mt19937 generator(20261222);
    std::vector<Operands> drawn;
    for (int i = 0; i < 256; ++i) {
      const std::int32_t dividend = static_cast<std::int32_t>(generator()) >> (generator() % 32);
      const std::int32_t divisor = static_cast<std::int32_t>(generator()) >> (generator() % 32);
      drawn.push_back({dividend, divisor != 0 ? divisor : 1});
    }
    return drawn;
  }();
  return divisions;
}

void BM_ExplainQuotient(benchmark::State& state) {
  SysInitFPU();
  std::size_t i = 0;
  for (auto _ : state) {
    const auto [dividend, divisor] = Divisions()[i++ % Divisions().size()];
    const QuotientExplanation explanation =
        ExplainQuotient(dividend, divisor, RoundedQuotient(dividend, divisor), SingleQuotient(dividend, divisor),
                        DoubleQuotient(dividend, divisor));
    benchmark::DoNotOptimize(JoinLines({ExactQuotientLines(explanation), RoundedLines(explanation),
                                        SingleLines(explanation), DoubleLines(explanation)}));
  }
}
BENCHMARK(BM_ExplainQuotient);

// The slowest kind: a quotient with a long repetition and nonzero differences in both stores.
void BM_ExplainDoubleRounding(benchmark::State& state) {
  SysInitFPU();
  for (auto _ : state)
    benchmark::DoNotOptimize(ExplainQuotient(1450272376, 1266607218, 1, SingleQuotient(1450272376, 1266607218),
                                             DoubleQuotient(1450272376, 1266607218)));
}
BENCHMARK(BM_ExplainDoubleRounding);

}  // namespace
