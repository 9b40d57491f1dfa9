#pragma once
// The console table as usual, keeping each run's time per iteration by its name: what the
// benchmark programs print their ratios from, after the table.

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

class TimeKeepingReporter : public benchmark::ConsoleReporter {
 public:
  TimeKeepingReporter() : ConsoleReporter(OO_Tabular) {}  // no colours: the output is read in logs too

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && !run.error_occurred)
        times_[run.benchmark_name()] = run.GetAdjustedRealTime();
  }

  // The time per iteration of the run by that name ("BM_FloatToStr<double>/set:1"); NaN if it did
  // not run.
  double Time(const std::string& name) const {
    const auto found = times_.find(name);
    return found == times_.end() ? NAN : found->second;
  }

 private:
  std::map<std::string, double> times_;
};
