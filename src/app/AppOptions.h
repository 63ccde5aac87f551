#pragma once
// What the command line asked for.
#include <cstdint>
#include <optional>
#include <string>

namespace burl {

struct AppOptions {
    bool headless = false;
    bool autoplay = false;
    std::string dataDir;                   // empty: the default data folder
    std::optional<std::uint64_t> seed;     // none: seeded from the clock
    std::optional<double> fixedDt;         // none: 1/60 headless, measured with a window
    std::optional<double> seconds;         // stop after this much game time
    std::optional<long long> frames;       // stop after this many frames
    std::string logLevel = "info";
    std::string screenshot;                // with a window: write the last frame here as PNG
    std::string screenshotDir;             // a PNG per game state and topmost panel, and one at the end
    std::string remoteConfig;              // empty: the bundled file; "none"; a path; an http(s) URL
};

}  // namespace burl
