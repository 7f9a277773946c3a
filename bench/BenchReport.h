// Running the registered benchmarks: the usual table on the real standard
// output while the game's trace lines are muted, and each run's mean real time
// kept by run name.
#pragma once

#include <benchmark/benchmark.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "QuietStdout.h"

class MsCollector : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> ms;  // mean real time per iteration in ms, by run name
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "mean") continue;
      double t = r.GetAdjustedRealTime();
      switch (r.time_unit) {
        case benchmark::kNanosecond: t /= 1e6; break;
        case benchmark::kMicrosecond: t /= 1e3; break;
        case benchmark::kSecond: t *= 1e3; break;
        default: break;
      }
      ms[r.run_name.str()] = t;
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

// Takes the library's options from the command line, runs the benchmarks and
// gives back their times in ms by run name.
inline std::map<std::string, double> RunBenchmarksQuietly(int& argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  MsCollector reporter;
  // The table goes to the real standard output, opened anew before it is muted.
  std::ofstream out("/dev/stdout", std::ios::app);
  if (out) reporter.SetOutputStream(&out);
  {
    QuietStdout quiet;
    benchmark::RunSpecifiedBenchmarks(&reporter);
  }
  return reporter.ms;
}
