// What the idle menu costs in a window, beside a bare window that presents a
// cleared frame 60 times a second (needs a display: run under
// xvfb-run -a -s "-screen 0 1280x1024x24", at the window's 540 x 960):
//   IdleMenu      the program on its menu, nobody touching it: the Play button
//                 pulses, the shines sweep now and then
//   BareWindow60  this benchmark program started again with
//                 BURL_BENCH_BARE_WINDOW=60: an SDL window with an OpenGL ES
//                 context, opened the way the game opens its own, cleared and
//                 presented at 60 frames a second
// Each launch is measured from a second after it came up (the menu shown, the
// first frame presented) for BURL_BENCH_IDLE_SECONDS seconds (2 by default):
// the counter "cores" is the CPU time of all its threads over that time.
// Compare the two in one run, with --benchmark_enable_random_interleaving=true
// and a few repetitions (the machine's speed drifts); IdleMenu's "vs_bare" is
// its cores over the bare window's median so far.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/BareWindow.h"
#include "support/ReturningPlayer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double MeasuredSeconds() {
    const char* s = std::getenv("BURL_BENCH_IDLE_SECONDS");
    const double v = s ? std::atof(s) : 2.0;
    return v > 0.1 ? v : 2.0;
}

// The CPU seconds a process has used so far, all its threads (utime + stime).
double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string f;
    double user = 0, system = 0;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    for (int i = 3; i <= 15 && fields >> f; ++i) {
        if (i == 14) user = std::atof(f.c_str());
        if (i == 15) system = std::atof(f.c_str());
    }
    return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Starts `program args...`, waits for the log line that says it is up, lets it
// settle for a second, and returns the cores it used over the measured time
// (negative when it never came up).
double CoresWhileRunning(const std::vector<std::string>& args, const std::string& program, const char* upLine,
                         const char* extraEnvironment = nullptr) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::string path = program;
    std::vector<std::string> copies = args;
    std::vector<char*> argv{path.data()};
    for (auto& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    std::string extra = extraEnvironment ? extraEnvironment : "";
    if (!extra.empty()) env.push_back(extra.data());
    env.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return -1;
    }
    std::FILE* log = fdopen(pipeEnds[0], "r");
    char line[4096];
    bool up = false;
    while (!up && log && std::fgets(line, sizeof line, log)) up = std::strstr(line, upLine) != nullptr;
    // The rest of the log drains on a thread of its own, so the program never blocks on it.
    std::thread drain([log] {
        char rest[4096];
        while (log && std::fgets(rest, sizeof rest, log)) {
        }
    });
    double cores = -1;
    if (up) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const double seconds = MeasuredSeconds();
        const double before = CpuSeconds(pid);
        const auto from = Clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        const double after = CpuSeconds(pid);
        const double wall = std::chrono::duration<double>(Clock::now() - from).count();
        if (before >= 0 && after >= before) cores = (after - before) / wall;
    }
    // Asked to quit as a window's close button would; stopped hard if it takes long.
    kill(pid, SIGTERM);
    int status = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    drain.join();
    if (log) std::fclose(log);
    return cores;
}

bool HaveDisplay(benchmark::State& state) {
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return true;
    state.SkipWithError("no display (run under xvfb-run)");
    return false;
}

std::vector<double>& BareFigures() {
    static std::vector<double> figures;
    return figures;
}

#ifdef BURL_HAVE_GL
// The bare window: run before main when asked for by the environment, so the
// benchmark library never starts in that process. It presents until stopped.
struct BareWindowMode {
    BareWindowMode() {
        const char* mode = std::getenv("BURL_BENCH_BARE_WINDOW");
        if (!mode || std::string(mode) != "60") return;
        SDL_Window* window = OpenBareWindow(true);
        if (!window) _exit(1);
        SDL_GL_SetSwapInterval(1);
        bool told = false;
        auto next = Clock::now();
        for (;;) {
            SDL_Event e;
            while (SDL_PollEvent(&e))
                if (e.type == SDL_QUIT) _exit(0);  // SDL turns the SIGTERM that stops it into this
            PresentBareFrame(window);
            if (!told) {
                std::fprintf(stderr, "First frame presented\n");
                std::fflush(stderr);
                told = true;
            }
            next += std::chrono::microseconds(1000000 / 60);
            std::this_thread::sleep_until(next);
        }
    }
} g_bareWindowMode;

void BareWindow60(benchmark::State& state) {
    if (!HaveDisplay(state)) return;
    const std::string self = ThisProgram();
    if (self.empty()) {
        state.SkipWithError("cannot find this program");
        return;
    }
    double cores = 0;
    for (auto _ : state) {
        cores = CoresWhileRunning({}, self, "First frame presented", "BURL_BENCH_BARE_WINDOW=60");
        if (cores < 0) {
            state.SkipWithError("no window");
            return;
        }
        BareFigures().push_back(cores);
    }
    state.counters["cores"] = cores;
}
BENCHMARK(BareWindow60)->Iterations(1)->Unit(benchmark::kMillisecond);
#endif

void IdleMenu(benchmark::State& state) {
    if (!HaveDisplay(state)) return;
    const std::string& folder = ReturningPlayer();
    if (folder.empty()) {
        state.SkipWithError("no data folder");
        return;
    }
    double cores = 0;
    for (auto _ : state) {
        cores = CoresWhileRunning({"--seed", "3", "--data-dir", folder, "--probe-url", kClosedLoopback}, BURL_PROGRAM,
                                  "Menu shown");
        if (cores < 0) {
            state.SkipWithError("the program did not show its menu (no window?)");
            return;
        }
    }
    state.counters["cores"] = cores;
    std::vector<double> bare = BareFigures();
    if (!bare.empty()) {
        std::sort(bare.begin(), bare.end());
        const double median = bare[bare.size() / 2];
        if (median > 0) state.counters["vs_bare"] = cores / median;
    }
}
BENCHMARK(IdleMenu)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
