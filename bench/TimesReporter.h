#pragma once
// The console report, plus each benchmark's CPU time and counters kept by name (the median when the
// run is repeated with --benchmark_repetitions, with or without --benchmark_report_aggregates_only,
// the single run otherwise), so that a benchmark can print its ratios against the baseline measured
// in the same run. Names leave out the "repeats:N" part, so they read the same either way.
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
            if (median || (run.run_type == Run::RT_Iteration && run.repetitions <= 1)) {
                benchmark::BenchmarkName name = run.run_name;
                name.repetitions.clear();
                _times[name.str()] = run.GetAdjustedCPUTime();
                _realTimes[name.str()] = run.GetAdjustedRealTime();
                for (const auto& [counter, value] : run.counters) _counters[name.str() + " " + counter] = value.value;
            }
        }
    }
    const std::map<std::string, double>& Times() const { return _times; }
    // A counter of a benchmark ("BM_Frame logic_ms"), or 0 when it did not run.
    double Counter(const std::string& name, const std::string& counter) const {
        auto found = _counters.find(name + " " + counter);
        return found == _counters.end() ? 0 : found->second;
    }
    // measured / baseline, or 0 when either did not run.
    double Ratio(const std::string& measured, const std::string& baseline) const {
        return RatioIn(_times, measured, baseline);
    }
    // The same for wall-clock time, for work that waits on the disk.
    double RealRatio(const std::string& measured, const std::string& baseline) const {
        return RatioIn(_realTimes, measured, baseline);
    }
    // CPU time in the benchmark's unit, or 0 when it did not run.
    double Time(const std::string& name) const {
        auto found = _times.find(name);
        return found == _times.end() ? 0 : found->second;
    }
    // Wall-clock time in the benchmark's unit, or 0 when it did not run.
    double RealTime(const std::string& name) const {
        auto found = _realTimes.find(name);
        return found == _realTimes.end() ? 0 : found->second;
    }

private:
    static double RatioIn(const std::map<std::string, double>& times, const std::string& measured,
                          const std::string& baseline) {
        auto m = times.find(measured), b = times.find(baseline);
        return m == times.end() || b == times.end() || b->second <= 0 ? 0 : m->second / b->second;
    }

    std::map<std::string, double> _times;
    std::map<std::string, double> _realTimes;
    std::map<std::string, double> _counters;
};

}  // namespace Bench
