// FloatToStr against the C library's "%.15g" and std::to_chars (shortest round trip), for singles
// and doubles, on two fixed sets of 4096 values each:
//   quotients   32-bit pairs divided as the numeric page divides (fixed notation mostly, exponent
//               notation for the quotients below 0.00001);
//   magnitudes  finite values with every exponent of the kind equally likely, so that most texts
//               are in exponent notation ("1.23456789012345E-300").
// Every iteration converts the whole set, each value into a std::string for every contender (what
// FloatToStr gives), and folds the texts into a checksum that is kept, so no conversion can be
// dropped. After the table, the ratios FloatToStr / snprintf and FloatToStr / to_chars of the time
// per set are printed for each kind and set.

#include <benchmark/benchmark.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "FloatEnvironment.h"
#include "FloatText.h"
#include "Quotient.h"
#include "TimeKeepingReporter.h"

namespace {

constexpr std::size_t kSetSize = 4096;

class Random {
 public:
  std::uint32_t Next() {
    state_ = state_ * 6364136223846793005u + 1442695040888963407u;
    return static_cast<std::uint32_t>(state_ >> 32);
  }

 private:
  std::uint64_t state_ = 0x9E3779B97F4A7C15u;
};

template <class Value>
struct Sets {
  std::vector<Value> quotients, magnitudes;
};

// Divisors are spread over every magnitude; zero divisors are skipped.
template <class Value>
std::vector<Value> MakeQuotients() {
  SysInitFPU();
  Random random;
  std::vector<Value> values;
  while (values.size() < kSetSize) {
    const auto dividend = static_cast<std::int32_t>(random.Next());
    const auto divisor = static_cast<std::int32_t>(random.Next() >> (random.Next() % 32));
    if (divisor == 0) continue;
    if constexpr (std::is_same_v<Value, float>)
      values.push_back(SingleQuotient(dividend, divisor));
    else
      values.push_back(DoubleQuotient(dividend, divisor));
  }
  return values;
}

// Random bit patterns, the non-finite ones skipped: the exponent field is uniform.
template <class Value>
std::vector<Value> MakeMagnitudes() {
  using Bits = std::conditional_t<std::is_same_v<Value, float>, std::uint32_t, std::uint64_t>;
  Random random;
  std::vector<Value> values;
  while (values.size() < kSetSize) {
    const Bits bits = sizeof(Bits) == 4 ? Bits{random.Next()} : (Bits{random.Next()} << 32 | random.Next());
    const Value value = std::bit_cast<Value>(bits);
    if (std::isfinite(value)) values.push_back(value);
  }
  return values;
}

template <class Value>
const Sets<Value>& Inputs() {
  static const Sets<Value> sets{MakeQuotients<Value>(), MakeMagnitudes<Value>()};
  return sets;
}

enum InputSet { kQuotients, kMagnitudes };

template <class Value>
const std::vector<Value>& Values(InputSet set) {
  return set == kQuotients ? Inputs<Value>().quotients : Inputs<Value>().magnitudes;
}

// The whole set through one contender per iteration; each text's length and last byte go into the
// checksum.
template <class Value, class Write>
void RunOver(benchmark::State& state, Write write) {
  const std::vector<Value>& values = Values<Value>(static_cast<InputSet>(state.range(0)));
  std::uint64_t checksum = 0;
  for (auto _ : state) {
    for (const Value value : values) {
      const std::string text = write(value);
      checksum = checksum * 31 + text.size() + static_cast<unsigned char>(text.back());
    }
    benchmark::DoNotOptimize(checksum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}

template <class Value>
void BM_FloatToStr(benchmark::State& state) {
  RunOver<Value>(state, [](Value value) { return FloatToStr(value); });
}

template <class Value>
void BM_Snprintf15g(benchmark::State& state) {
  RunOver<Value>(state, [](Value value) {
    char buffer[32];
    const int length = std::snprintf(buffer, sizeof buffer, "%.15g", static_cast<double>(value));
    return std::string(buffer, static_cast<std::size_t>(length));
  });
}

template <class Value>
void BM_ToChars(benchmark::State& state) {
  RunOver<Value>(state, [](Value value) {
    char buffer[32];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
  });
}

void SetArguments(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgName("set")->Arg(kQuotients)->Arg(kMagnitudes);
}

BENCHMARK_TEMPLATE(BM_FloatToStr, double)->Apply(SetArguments);
BENCHMARK_TEMPLATE(BM_Snprintf15g, double)->Apply(SetArguments);
BENCHMARK_TEMPLATE(BM_ToChars, double)->Apply(SetArguments);
BENCHMARK_TEMPLATE(BM_FloatToStr, float)->Apply(SetArguments);
BENCHMARK_TEMPLATE(BM_Snprintf15g, float)->Apply(SetArguments);
BENCHMARK_TEMPLATE(BM_ToChars, float)->Apply(SetArguments);

// The table, then the ratios.
class RatioReporter : public TimeKeepingReporter {
 public:
  // "BM_FloatToStr<double>/set:1" against "BM_Snprintf15g<double>/set:1" and so on.
  void PrintRatios() const {
    std::printf("\n%-24s %20s %20s\n", "FloatToStr time ratio", "/ snprintf %.15g", "/ std::to_chars");
    for (const char* kind : {"double", "float"}) {
      for (const auto& [set, setName] : {std::pair{"0", "quotients"}, std::pair{"1", "magnitudes"}}) {
        const std::string suffix = std::string("<") + kind + ">/set:" + set;
        const double ours = Time("BM_FloatToStr" + suffix);
        std::printf("%-24s %19.2fx %19.2fx\n", (std::string(kind) + " " + setName).c_str(),
                    ours / Time("BM_Snprintf15g" + suffix), ours / Time("BM_ToChars" + suffix));
      }
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
