// The software form of the extended type against the x87 unit, on the operations the numeric core
// performs: the division of two 32-bit integers, the quotient path as the numeric page takes it
// (three divisions with their failure checks and stores), the stores to binary32, binary64 and a
// 64-bit integer, and FloatToStr of singles and doubles, whose digits are formed in extended
// arithmetic. Each runs over one fixed set of 4096 inputs per iteration: divisions of integers of
// every length, and their quotients. After the table, the time per operation in each form and the
// ratio software / x87 are printed. x86 only.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "ExtendedForm.h"
#include "TimeKeepingReporter.h"

namespace {

constexpr std::size_t kSetSize = 4096;

struct Inputs {
  std::vector<Division> divisions;
  std::vector<ExtendedBits> quotients;
  std::vector<float> singles;
  std::vector<double> doubles;
};

const Inputs& Sets() {
  static const Inputs inputs = [] {
    std::mt19937 generator(20261222);
    Inputs drawn;
    while (drawn.divisions.size() < kSetSize) {
      const std::int32_t dividend = static_cast<std::int32_t>(generator()) >> (generator() % 32);
      const std::int32_t divisor = static_cast<std::int32_t>(generator()) >> (generator() % 32);
      if (divisor == 0) continue;
      drawn.divisions.push_back({dividend, divisor});
      // The unit's default precision is the 64-bit significand the core divides with.
      const long double quotient = static_cast<long double>(dividend) / divisor;
      ExtendedBits bits;
      std::memcpy(&bits.significand, &quotient, 8);
      std::memcpy(&bits.signAndExponent, reinterpret_cast<const char*>(&quotient) + 8, 2);
      drawn.quotients.push_back(bits);
      drawn.singles.push_back(static_cast<float>(quotient));
      drawn.doubles.push_back(static_cast<double>(quotient));
    }
    return drawn;
  }();
  return inputs;
}

struct Form {
  const char* name;
  const ExtendedFormOperations* operations;
};

// One operation over its set, by the set it takes.
struct Operation {
  const char* name;
  std::uint64_t (*run)(const ExtendedFormOperations&, const Inputs&);
};

const Operation kOperations[] = {
    {"Divide", [](const ExtendedFormOperations& form, const Inputs& sets) { return form.divide(sets.divisions); }},
    {"QuotientPath",
     [](const ExtendedFormOperations& form, const Inputs& sets) { return form.quotients(sets.divisions); }},
    {"ToSingle", [](const ExtendedFormOperations& form, const Inputs& sets) { return form.toSingle(sets.quotients); }},
    {"ToDouble", [](const ExtendedFormOperations& form, const Inputs& sets) { return form.toDouble(sets.quotients); }},
    {"RoundToInt64",
     [](const ExtendedFormOperations& form, const Inputs& sets) { return form.roundToInt64(sets.quotients); }},
    {"FloatToStr<float>",
     [](const ExtendedFormOperations& form, const Inputs& sets) { return form.floatToStrSingles(sets.singles); }},
    {"FloatToStr<double>",
     [](const ExtendedFormOperations& form, const Inputs& sets) { return form.floatToStrDoubles(sets.doubles); }},
};

std::string BenchmarkName(const Operation& operation, const Form& form) {
  return std::string(operation.name) + "/" + form.name;
}

// The table, then the ratios.
class RatioReporter : public TimeKeepingReporter {
 public:
  // The time of one operation (a set's time over its size) in each form, and their ratio.
  void PrintRatios(const Form& x87, const Form& soft) const {
    std::printf("\n%-20s %14s %14s %16s\n", "per operation", "x87 ns", "software ns", "software / x87");
    for (const Operation& operation : kOperations) {
      const double hardware = Time(BenchmarkName(operation, x87)), software = Time(BenchmarkName(operation, soft));
      std::printf("%-20s %14.2f %14.2f %15.2fx\n", operation.name, hardware / kSetSize, software / kSetSize,
                  software / hardware);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  const Form x87{"x87", X87ExtendedForm()}, soft{"software", SoftExtendedForm()};
  for (const Operation& operation : kOperations) {
    for (const Form& form : {x87, soft}) {
      benchmark::RegisterBenchmark(BenchmarkName(operation, form).c_str(), [&operation, form](benchmark::State& state) {
        const Inputs& sets = Sets();
        form.operations->initialize();
        std::uint64_t checksum = 0;
        for (auto _ : state) {
          checksum += operation.run(*form.operations, sets);
          benchmark::DoNotOptimize(checksum);
        }
        state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kSetSize));
      });
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios(x87, soft);
  benchmark::Shutdown();
  return 0;
}
