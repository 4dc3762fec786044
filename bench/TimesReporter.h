#pragma once
// The console report, plus each benchmark's CPU time kept by name (the median when the run is
// repeated with --benchmark_repetitions, the single run otherwise), so that a benchmark can print
// its ratios against the baseline measured in the same run.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace Bench {

class TimesReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (median || (run.run_type == Run::RT_Iteration && run.repetitions <= 1))
                times_[run.run_name.str()] = run.GetAdjustedCPUTime();
        }
    }
    const std::map<std::string, double>& Times() const { return times_; }
    // measured / baseline, or 0 when either did not run.
    double Ratio(const std::string& measured, const std::string& baseline) const {
        auto m = times_.find(measured), b = times_.find(baseline);
        return m == times_.end() || b == times_.end() || b->second <= 0 ? 0 : m->second / b->second;
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace Bench
