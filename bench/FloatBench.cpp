// FloatToStr against the C library's "%.15g" and std::to_chars (shortest round trip), on the same
// quotients: a fixed pseudo-random set of 32-bit pairs divided as the numeric page divides.

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <type_traits>
#include <vector>

#include "FloatEnvironment.h"
#include "FloatText.h"
#include "Quotient.h"

namespace {

struct Quotients {
  std::vector<float> singles;
  std::vector<double> doubles;
};

// Built once. Divisors are spread over every magnitude, so the quotients cover fixed and exponent
// notation alike; zero divisors are skipped.
const Quotients& Inputs() {
  static const Quotients quotients = [] {
    SysInitFPU();
    Quotients made;
    std::uint64_t state = 0x9E3779B97F4A7C15u;
    auto next = [&state] {
      state = state * 6364136223846793005u + 1442695040888963407u;
      return static_cast<std::uint32_t>(state >> 32);
    };
    while (made.doubles.size() < 4096) {
      const auto dividend = static_cast<std::int32_t>(next());
      const auto divisor = static_cast<std::int32_t>(next() >> (next() % 32));
      if (divisor == 0) continue;
      made.singles.push_back(SingleQuotient(dividend, divisor));
      made.doubles.push_back(DoubleQuotient(dividend, divisor));
    }
    return made;
  }();
  return quotients;
}

template <class Value, class Write>
void RunOver(benchmark::State& state, const std::vector<Value>& values, Write write) {
  std::size_t i = 0;
  for (auto _ : state) {
    write(values[i]);
    i = (i + 1) % values.size();
  }
  state.SetItemsProcessed(state.iterations());
}

// The quotients of one kind: float for singles, double for doubles.
template <class Value>
const std::vector<Value>& Values() {
  if constexpr (std::is_same_v<Value, float>)
    return Inputs().singles;
  else
    return Inputs().doubles;
}

template <class Value>
void BM_FloatToStr(benchmark::State& state) {
  RunOver(state, Values<Value>(), [](Value value) { benchmark::DoNotOptimize(FloatToStr(value)); });
}

template <class Value>
void BM_Snprintf15g(benchmark::State& state) {
  char buffer[32];
  RunOver(state, Values<Value>(), [&buffer](Value value) {
    benchmark::DoNotOptimize(std::snprintf(buffer, sizeof buffer, "%.15g", static_cast<double>(value)));
    benchmark::ClobberMemory();
  });
}

template <class Value>
void BM_ToChars(benchmark::State& state) {
  char buffer[32];
  RunOver(state, Values<Value>(), [&buffer](Value value) {
    benchmark::DoNotOptimize(std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
    benchmark::ClobberMemory();
  });
}

}  // namespace

BENCHMARK_TEMPLATE(BM_FloatToStr, double);
BENCHMARK_TEMPLATE(BM_Snprintf15g, double);
BENCHMARK_TEMPLATE(BM_ToChars, double);
BENCHMARK_TEMPLATE(BM_FloatToStr, float);
BENCHMARK_TEMPLATE(BM_Snprintf15g, float);
BENCHMARK_TEMPLATE(BM_ToChars, float);
