#pragma once
// Console output of a benchmark program followed by each benchmark's CPU time per iteration as a
// multiple of a baseline benchmark measured in the same run, so goals read as ratios, not times.
#include <benchmark/benchmark.h>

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
                m_times.emplace_back(run.benchmark_name(), run.GetAdjustedCPUTime());
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        double base = 0;
        for (const auto& [name, time] : m_times)
            if (name == m_baseline)
                base = time;
        if (base <= 0)
            return;
        auto& out = GetOutputStream();
        out << "\nCPU time as a multiple of " << m_baseline << ":\n";
        for (const auto& [name, time] : m_times)
            out << "  " << std::left << std::setw(40) << name << std::fixed << std::setprecision(2)
                << time / base << "\n";
    }

private:
    std::string m_baseline;
    std::vector<std::pair<std::string, double>> m_times;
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
