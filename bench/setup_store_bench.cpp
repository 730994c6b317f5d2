// Loading and saving 1,000 setups through the store, beside Qt's own parse and serialization of
// the same bytes: each load reads and decodes the whole file, each save encodes and writes the
// whole list. Goal: each at most 3x its baseline.
#include "engine/setup_store.h"
#include "engine/setups_codec.h"
#include "platform/sim/memory_files.h"
#include "platform/sim/virtual_wall_clock.h"
#include "support/capturing_log_sink.h"
#include "support/virtual_executor.h"

#include <QJsonDocument>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <iostream>
#include <map>

using namespace plenthorn;

namespace {

// Each setup has three displays with negative and fractional origins, the middle one main,
// built-in and notched: display d sits at x = 1920·d − 1920 and y = −120.5·d, so d = 2 lies at
// (1920, −241).
std::vector<DisplaySetup> manySetups(int count) {
    std::vector<DisplaySetup> setups;
    const QDateTime start(QDate(2025, 3, 14), QTime(9, 26, 53), Qt::UTC); // whole seconds: loads back equal
    for (int i = 0; i < count; ++i) {
        std::vector<DisplaySnapshot> displays;
        for (int d = 0; d < 3; ++d) {
            DisplaySnapshot s;
            s.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
            s.name = QStringLiteral("Display %1-%2").arg(i).arg(d);
            s.frame = Rect{d * 1920.0 - 1920, d * -120.5, 1920, 1080};
            s.isMain = d == 1;
            s.isBuiltin = d == 1;
            s.hasNotch = d == 1;
            displays.push_back(s);
        }
        const std::optional<QString> name =
            i % 2 ? std::optional(QStringLiteral("Setup %1").arg(i)) : std::nullopt;
        // The sixth member is brace-initialized with the left edge, 0.3 and a flag true only when
        // i is a multiple of 3; the timestamps lie i and 2·i seconds after the start.
        setups.push_back(DisplaySetup{QUuid::createUuid(),
                                      DisplaySetup::signatureOf(displays),
                                      name,
                                      displays,
                                      displays[1].uuid,
                                      {DockEdge::left, 0.3, i % 3 == 0},
                                      start.addSecs(i),
                                      start.addSecs(2 * i)});
    }
    return setups;
}

// Members initialize in declaration order: the store needs files, clock and log above it, and
// bytes encodes setups, so setups must stay declared before bytes.
struct World {
    VirtualExecutor executor;
    sim::VirtualWallClock clock{executor};
    CapturingLogSink log;
    sim::MemoryFiles files;
    SetupStore store{files, clock, log};
    std::vector<DisplaySetup> setups = manySetups(1000);
    QByteArray bytes = encodeSetups(setups).bytes;
};

// Built once on first use and shared by every benchmark and repetition, so the 1,000 setups are
// generated and encoded only once, and the files keep whatever the previous benchmark wrote.
World& world() {
    static World w;
    return w;
}

void storeLoad(benchmark::State& state) {
    World& w = world();
    // Writes the encoded bytes before timing, so each load reads the same file whatever a save
    // left there.
    w.files.put(*w.store.url(), w.bytes);
    for (auto _ : state)
        benchmark::DoNotOptimize(w.store.load());
    // One more load after timing must equal the list the bytes were encoded from.
    if (w.store.load() != w.setups)
        state.SkipWithError("load read other setups");
}

// The baseline for storeLoad: Qt's parse of the same bytes, with no setups built from it.
void qtParse(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(world().bytes));
}

// Every iteration encodes and writes: the lists alternate, so the file never holds the one saved.
void storeSave(benchmark::State& state) {
    World& w = world();
    std::vector<DisplaySetup> other = w.setups;
    other.front().customName = QStringLiteral("Renamed");
    w.store.save(w.setups); // whatever an earlier run left: the file now holds w.setups
    const int before = w.files.replaceCount();
    bool saveOther = true;
    for (auto _ : state) {
        w.store.save(saveOther ? other : w.setups);
        saveOther = !saveOther;
    }
    // Each save must have replaced the file once: the count grows by exactly the number of
    // iterations.
    if (w.files.replaceCount() - before != static_cast<int>(state.iterations()))
        state.SkipWithError("a save wrote nothing");
    // After the loop saveOther names the list a next save would write, so the file holds the other
    // one: three iterations save other, setups, other and leave saveOther false, so the check
    // expects other.
    if (w.files.contents(*w.store.url()) != encodeSetups(saveOther ? w.setups : other).bytes)
        state.SkipWithError("save wrote other bytes");
}

void qtSerialize(benchmark::State& state) {
    // Parsed once outside the loop, so only the indented serialization is timed.
    const QJsonDocument document = QJsonDocument::fromJson(world().bytes);
    for (auto _ : state)
        benchmark::DoNotOptimize(document.toJson(QJsonDocument::Indented));
}

BENCHMARK(storeLoad)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(qtParse)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(storeSave)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(qtSerialize)->Unit(benchmark::kMillisecond)->Repetitions(5);

// Keeps each benchmark's best time per iteration so that main can print the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Only per-repetition runs count, not the aggregates, and failed runs are skipped; times are
    // real time, keyed by function name.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                // The fastest repetition: the least disturbed by other work on the machine.
                const auto [it, added] =
                    times.try_emplace(run.run_name.function_name, run.GetAdjustedRealTime());
                if (!added)
                    it->second = std::min(it->second, run.GetAdjustedRealTime());
            }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

void printRatio(const RatioReporter& r, const char* what, const char* baseline) {
    // at() throws on a missing name, which main rules out; e.g. 6 ms over 2 ms gives 3.00x, which
    // still meets the goal.
    const double ratio = r.times.at(what) / r.times.at(baseline);
    std::printf("%s / %s: %.2fx (goal at most 3x: %s)\n", what, baseline, ratio,
                ratio <= 3 ? "met" : "NOT met");
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A benchmark left out by a filter, or one that failed, has no time, so its ratio is not
    // printed.
    if (reporter.times.count("storeLoad") && reporter.times.count("qtParse"))
        printRatio(reporter, "storeLoad", "qtParse");
    if (reporter.times.count("storeSave") && reporter.times.count("qtSerialize"))
        printRatio(reporter, "storeSave", "qtSerialize");
    benchmark::Shutdown();
}
