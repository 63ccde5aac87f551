// The whole game headless, as `burl --headless` runs it (fresh data folder,
// bundled settings, fixed 1/60 s frames):
//   StartupToMenu  launch to the first frame of the menu; judged by vs_150ms
//   IdleMenuFrame  one frame with the menu up and nobody touching; judged by
//                  vs_20us (the frames past the first second, so start-up is out)
//   AutoplayLevels the bot playing for two game minutes (a few whole levels);
//                  judged by x_real_time, game seconds per wall second (300+)
// The vs_ counters are the measured time over the target; the library divides
// the time by iterations * target and prints the ratio with an "s".
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/AppOptions.h"
#include "app/GameRunner.h"
#include "platform/core/Log.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string FreshDataDir() {
    std::string pattern = (fs::temp_directory_path() / "burl-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

double RunSeconds(burl::AppOptions options) {
    options.headless = true;
    options.seed = 3;
    options.logLevel = "error";
    options.dataDir = FreshDataDir();
    const auto t0 = Clock::now();
    burl::RunGame(options);
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    std::error_code ec;
    fs::remove_all(options.dataDir, ec);
    return s;
}

void StartupToMenu(benchmark::State& state) {
    for (auto _ : state) {
        burl::AppOptions o;
        o.frames = 1;
        state.SetIterationTime(RunSeconds(o));
    }
    state.counters["vs_150ms"] =
        benchmark::Counter(0.150, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(StartupToMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void IdleMenuFrame(benchmark::State& state) {
    constexpr long long kSettle = 60, kFrames = 3000;
    for (auto _ : state) {
        burl::AppOptions shortRun, longRun;
        shortRun.frames = kSettle;
        longRun.frames = kSettle + kFrames;
        const double a = RunSeconds(shortRun);
        const double b = RunSeconds(longRun);
        state.SetIterationTime(b > a ? (b - a) / kFrames : 0.0);
    }
    state.counters["vs_20us"] =
        benchmark::Counter(20e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(IdleMenuFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3);

void AutoplayLevels(benchmark::State& state) {
    constexpr double kGameSeconds = 120;
    for (auto _ : state) {
        burl::AppOptions o;
        o.autoplay = true;
        o.seconds = kGameSeconds;
        state.SetIterationTime(RunSeconds(o));
    }
    state.counters["x_real_time"] = benchmark::Counter(kGameSeconds, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(AutoplayLevels)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
