#pragma once
// Console output of a benchmark program followed by each benchmark's CPU time per iteration as a
// multiple of a baseline benchmark measured in the same run, so goals read as ratios, not times.
// With repetitions, the median of each benchmark's repetitions over the median of the baseline's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <iomanip>
#include <string>
#include <utility>
#include <vector>

namespace plenthorn::bench {

class BaselineRatioReporter : public benchmark::ConsoleReporter {
public:
    explicit BaselineRatioReporter(std::string baseline) : m_baseline(std::move(baseline)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred && run.aggregate_name.empty())
                timesOf(run.benchmark_name()).push_back(run.GetAdjustedCPUTime());
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        double base = 0;
        for (auto& [name, times] : m_times)
            if (name == m_baseline)
                base = median(times);
        if (base <= 0)
            return;
        auto& out = GetOutputStream();
        out << "\nCPU time as a multiple of " << m_baseline << " (medians of the repetitions):\n";
        for (auto& [name, times] : m_times)
            out << "  " << std::left << std::setw(40) << name << std::fixed << std::setprecision(2)
                << median(times) / base << "\n";
    }

    static double median(std::vector<double>& times) {
        std::sort(times.begin(), times.end());
        const std::size_t n = times.size();
        return n % 2 == 1 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    }

private:
    // In the order the benchmarks first reported.
    std::vector<double>& timesOf(const std::string& name) {
        auto it = std::find_if(m_times.begin(), m_times.end(),
                               [&](const auto& entry) { return entry.first == name; });
        if (it == m_times.end())
            return m_times.emplace_back(name, std::vector<double>{}).second;
        return it->second;
    }

    std::string m_baseline;
    std::vector<std::pair<std::string, std::vector<double>>> m_times;
};

inline int runWithBaselineRatios(int argc, char** argv, const std::string& baseline) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    BaselineRatioReporter reporter(baseline);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace plenthorn::bench
