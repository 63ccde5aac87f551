// The program itself in a window, launched as a player launches it, timed to
// the first frames it presents (needs a display: run under
// xvfb-run -a -s "-screen 0 1280x1024x24", at the window's 540 x 960):
//   LaunchToFirstFrame  launch to the first presented frame (the loading screen)
//   LaunchToMenu        launch to the first presented frame that shows the menu
//                       (the loading screen fading); judged by vs_150ms
//   BareWindow          the same for a program that only opens an SDL window with
//                       an OpenGL ES context, clears it and presents it (this
//                       benchmark program, started again with
//                       BURL_BENCH_BARE_WINDOW=1): the floor the display, SDL and
//                       the GL driver set, whatever the game does
//   BareWindowAsGame    the bare window opened the way the game opens its own
//                       (EGL on X11, no session bus launched for it)
// Each is one launch a repetition; quote the medians, and compare them in one
// run with --benchmark_enable_random_interleaving=true (the machine's speed drifts).
// A returning player's data folder (consent given), so the consent window does
// not stand in front of the menu. Timed from just before the process is
// spawned to the moment its log line arrives; the program's own figure (from
// the kernel's start of the process, to its 10 ms clock tick) is the counter
// own_ms beside it.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/BareWindow.h"
#include "support/ReturningPlayer.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Launch {
    double firstFrameMs = -1;  // spawn to the line, measured here
    double menuMs = -1;
    double ownFirstFrameMs = -1;  // what the program logged
    double ownMenuMs = -1;
    int exitCode = -1;
};

// Runs `program args...` with its log on a pipe; times the lines as they come.
Launch Run(const std::vector<std::string>& args, std::string program = BURL_PROGRAM,
           const char* extraEnvironment = nullptr) {
    Launch launch;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return launch;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<char*> argv;
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (auto& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const auto start = Clock::now();
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    std::string extra = extraEnvironment ? extraEnvironment : "";
    if (!extra.empty()) env.push_back(extra.data());
    env.push_back(nullptr);
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return launch;
    }
    std::FILE* log = fdopen(pipeEnds[0], "r");
    char line[4096];
    while (log && std::fgets(line, sizeof line, log)) {
        const double at = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        double own = 0;
        if (std::sscanf(line, "First frame presented %lf ms after launch", &own) == 1) {
            launch.firstFrameMs = at;
            launch.ownFirstFrameMs = own;
        } else if (std::sscanf(line, "Menu shown %lf ms after launch", &own) == 1) {
            launch.menuMs = at;
            launch.ownMenuMs = own;
        }
    }
    if (log) std::fclose(log);
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) launch.exitCode = WEXITSTATUS(status);
    return launch;
}

void Launched(benchmark::State& state, bool toMenu) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    const std::string& folder = ReturningPlayer();
    double own = 0;
    for (auto _ : state) {
        // A few frames past the menu's first, then the program stops by itself.
        // The consent's internet probe goes to a closed loopback port, not to the public address.
        Launch l = Run({"--frames", "20", "--seed", "3", "--data-dir", folder, "--probe-url", kClosedLoopback});
        const double ms = toMenu ? l.menuMs : l.firstFrameMs;
        if (l.exitCode != 0 || ms < 0) {
            state.SkipWithError("the program did not present the frame (no window?)");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
        own += toMenu ? l.ownMenuMs : l.ownFirstFrameMs;
    }
    state.counters["own_ms"] = benchmark::Counter(own, benchmark::Counter::kAvgIterations);
    state.counters["vs_150ms"] =
        benchmark::Counter(0.150, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void LaunchToFirstFrame(benchmark::State& state) { Launched(state, false); }
BENCHMARK(LaunchToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(11)->ReportAggregatesOnly(true);

void LaunchToMenu(benchmark::State& state) { Launched(state, true); }
BENCHMARK(LaunchToMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(11)->ReportAggregatesOnly(true);

#ifdef BURL_HAVE_GL
// The bare window: run before main when asked for by the environment, so the
// benchmark library never starts in that process.
struct BareWindowMode {
    BareWindowMode() {
        const char* mode = std::getenv("BURL_BENCH_BARE_WINDOW");
        if (!mode) return;
        int code = 1;
        if (SDL_Window* window = OpenBareWindow(std::string(mode) == "game")) {
            PresentBareFrame(window);
            std::fprintf(stderr, "First frame presented 0 ms after launch\n");
            code = 0;
        }
        std::fflush(stderr);
        _exit(code);
    }
} g_bareWindowMode;

void Bare(benchmark::State& state, const char* mode) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    const std::string self = ThisProgram();
    if (self.empty()) {
        state.SkipWithError("cannot find this program");
        return;
    }
    for (auto _ : state) {
        const std::string setting = std::string("BURL_BENCH_BARE_WINDOW=") + mode;
        Launch l = Run({}, self, setting.c_str());
        if (l.exitCode != 0 || l.firstFrameMs < 0) {
            state.SkipWithError("no window");
            return;
        }
        state.SetIterationTime(l.firstFrameMs / 1000.0);
    }
}
void BareWindow(benchmark::State& state) { Bare(state, "1"); }
void BareWindowAsGame(benchmark::State& state) { Bare(state, "game"); }
BENCHMARK(BareWindowAsGame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(11)->ReportAggregatesOnly(true);
BENCHMARK(BareWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(11)->ReportAggregatesOnly(true);
#endif

}  // namespace
