#pragma once
// The console table of Google Benchmark, keeping every repetition's CPU time per iteration so that a benchmark can
// print, after the table, the ratio of its case to the baseline measured in the same run. The fastest repetition is
// the one least disturbed by anything else on the machine; the median is printed beside it.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace bench_support {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
      times_[run.run_name.function_name].push_back(run.GetAdjustedCPUTime());
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // The fastest and the median repetition of a case, in the case's time unit; false when it did not run.
  bool Times(const std::string& name, double& fastest, double& median) const {
    auto it = times_.find(name);
    if (it == times_.end() || it->second.empty()) return false;
    std::vector<double> v = it->second;
    std::sort(v.begin(), v.end());
    fastest = v.front();
    median = v[v.size() / 2];
    return true;
  }
  double Fastest(const std::string& name) const {
    double fastest = 0, median = 0;
    return Times(name, fastest, median) ? fastest : 0;
  }
  // Case over baseline, fastest over fastest and median over median.
  bool Ratio(const std::string& ours, const std::string& bare, double& fastest, double& median) const {
    double oFast = 0, oMedian = 0, bFast = 0, bMedian = 0;
    if (!Times(ours, oFast, oMedian) || !Times(bare, bFast, bMedian)) return false;
    fastest = oFast / bFast;
    median = oMedian / bMedian;
    return true;
  }

 private:
  std::map<std::string, std::vector<double>> times_;
};

}  // namespace bench_support
