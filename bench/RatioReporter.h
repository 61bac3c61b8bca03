// The console table, and afterwards the ratios of one run against a baseline measured in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace quorvel::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    // "what: 2.04x"; nothing when either run is missing.
    void Ratio(const char* what, const std::string& measured, const std::string& baseline, int digits = 2) const {
        const auto m = times.find(measured), b = times.find(baseline);
        if (m != times.end() && b != times.end() && b->second > 0)
            std::printf("%s: %.*fx\n", what, digits, m->second / b->second);
    }
    std::map<std::string, double> times;  // time per iteration by benchmark name
};

// The ratio reporter, also keeping each run's counters (the figures below are read from them).
class CounterReporter : public RatioReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                for (const auto& [name, counter] : run.counters) counters[run.benchmark_name()][name] = counter.value;
        RatioReporter::ReportRuns(runs);
    }
    // A counter of the benchmark whose name starts with `prefix` (the name goes on with its iteration count).
    double Counter(const std::string& prefix, const std::string& name) const {
        for (const auto& [run, values] : counters)
            if (run.rfind(prefix, 0) == 0)
                if (auto it = values.find(name); it != values.end()) return it->second;
        return -1;
    }
    std::map<std::string, std::map<std::string, double>> counters;
};

}  // namespace quorvel::bench
