// Integer text conversions side by side with the standard library's on the same inputs.
// Goals: StrToInt no slower than strtol; IntToStr within 2x of std::to_chars.

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "IntegerText.h"

namespace {

constexpr std::size_t kInputCount = 4096;

// A fixed pseudo-random set of 32-bit values, spread over every length of decimal text: the
// exponent is drawn first, so short numbers are as common as long ones.
const std::vector<std::int32_t>& Values() {
  static const std::vector<std::int32_t> values = [] {
    std::mt19937 generator(20240521);
    std::uniform_int_distribution<int> bits(0, 31);
    std::vector<std::int32_t> drawn;
    drawn.reserve(kInputCount);
    for (std::size_t i = 0; i < kInputCount; ++i) {
      const int topBit = bits(generator);
      const std::uint32_t mask = topBit == 31 ? UINT32_MAX : (2u << topBit) - 1;
      drawn.push_back(static_cast<std::int32_t>(generator() & mask));
    }
    return drawn;
  }();
  return values;
}

// The same values as decimal texts, built once.
const std::vector<std::string>& Texts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> built;
    for (std::int32_t value : Values()) built.push_back(std::to_string(value));
    return built;
  }();
  return texts;
}

void BM_StrToInt(benchmark::State& state) {
  const auto& texts = Texts();
  for (auto _ : state)
    for (const std::string& text : texts) benchmark::DoNotOptimize(StrToInt(text));
  state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(BM_StrToInt);

void BM_strtol(benchmark::State& state) {
  const auto& texts = Texts();
  for (auto _ : state)
    for (const std::string& text : texts) benchmark::DoNotOptimize(std::strtol(text.c_str(), nullptr, 10));
  state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(BM_strtol);

void BM_from_chars(benchmark::State& state) {
  const auto& texts = Texts();
  for (auto _ : state) {
    for (const std::string& text : texts) {
      std::int32_t value = 0;
      std::from_chars(text.data(), text.data() + text.size(), value);
      benchmark::DoNotOptimize(value);
    }
  }
  state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(BM_from_chars);

void BM_IntToStr(benchmark::State& state) {
  const auto& values = Values();
  for (auto _ : state)
    for (std::int32_t value : values) benchmark::DoNotOptimize(IntToStr(value));
  state.SetItemsProcessed(state.iterations() * values.size());
}
BENCHMARK(BM_IntToStr);

void BM_to_chars(benchmark::State& state) {
  const auto& values = Values();
  char buffer[16];
  for (auto _ : state) {
    for (std::int32_t value : values) {
      benchmark::DoNotOptimize(std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(state.iterations() * values.size());
}
BENCHMARK(BM_to_chars);

// to_chars into a std::string, as IntToStr returns one: the same work plus building the string.
void BM_to_chars_string(benchmark::State& state) {
  const auto& values = Values();
  for (auto _ : state) {
    for (std::int32_t value : values) {
      char buffer[16];
      char* end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
      benchmark::DoNotOptimize(std::string(buffer, end));
    }
  }
  state.SetItemsProcessed(state.iterations() * values.size());
}
BENCHMARK(BM_to_chars_string);

}  // namespace
