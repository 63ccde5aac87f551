#pragma once
// What the command line asked for.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace burl {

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
    std::string remoteConfig;              // empty: the bundled file; "none"; a path; an http(s) URL
    std::string analyticsUrl;              // empty: events go to analytics.jsonl; else the collector's http(s) URL
    std::string consent = "accept";        // headless answer to the consent window: accept, decline or wait
    std::string probeUrl;                  // internet probe address; empty: the consent settings' (none headless)
    std::string locale;                    // e.g. "pt_PT"; empty: the environment's
    std::string ads = "watch";             // how headless runs treat a rewarded video: watch, skip or nofill
    std::vector<std::string> debugOptions; // NAME=VALUE, applied to the debug console once the menu shows
    bool listDebugOptions = false;         // `burl debug-options`: boot, print every option with its value, stop
};

}  // namespace burl
