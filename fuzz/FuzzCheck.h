#pragma once
// The one check of the fuzz targets: a broken invariant aborts, which libFuzzer reports as a crash
// with the input that caused it (and the corpus replay as a failed test).

#include <cstdlib>

inline void Require(bool condition) {
  if (!condition) std::abort();
}
