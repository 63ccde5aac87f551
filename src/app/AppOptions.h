#pragma once
// What the command line asked for.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace burl {

// A window's size in screen coordinates (headless: the screen's size in pixels).
struct WindowSize {
    int width = 540;
    int height = 960;
};

// "540x960" (or "540X960"): each side a whole number within [kMinWindowSide, kMaxWindowSide].
inline constexpr int kMinWindowSide = 120;
inline constexpr int kMaxWindowSide = 4096;
std::optional<WindowSize> ParseWindowSize(const std::string& text);

struct AppOptions {
    bool headless = false;
    bool autoplay = false;
    std::string dataDir;                   // empty: the default data folder
    std::optional<std::uint64_t> seed;     // none: seeded from the clock
    std::optional<double> fixedDt;         // none: 1/60 headless, measured with a window
    std::optional<double> seconds;         // stop after this much game time
    std::optional<long long> frames;       // stop after this many frames
    std::optional<int> levels;             // stop after this many finished levels (back on the menu)
    std::string logLevel = "info";
    std::string screenshot;                // with a window: write the last frame here as PNG
    std::string screenshotDir;             // a PNG per game state and topmost panel, and one at the end
    std::optional<WindowSize> window;      // none: 540 x 960 with a window, 1080 x 1920 headless
    std::string remoteConfig;              // empty: the bundled file; "none"; a path; an http(s) URL
    std::string analyticsUrl;              // empty: events go to analytics.jsonl; else the collector's http(s) URL
    std::string consent = "accept";        // headless answer to the consent window: accept, decline or wait
    std::string probeUrl;                  // internet probe address; empty: the consent settings' (none headless)
    std::string locale;                    // e.g. "pt_PT"; empty: the environment's
    std::string ads = "watch";             // how headless runs treat a rewarded video: watch, skip or nofill
    std::vector<std::string> debugOptions; // NAME=VALUE, applied to the debug console once the menu shows
    bool listDebugOptions = false;         // `burl debug-options`: boot, print every option with its value, stop
    bool savingOff = false;                // the data folder's lock could not be taken: write nothing there
};

}  // namespace burl
