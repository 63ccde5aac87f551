#pragma once
// The start-up log's one line about the machine the game runs on, as engines
// print their system information:
//   "Device: Linux 6.1.0-18-amd64, window 540x960, display 1920x1080 at 96 dpi, 16 processors, en_US"
#include <string>

namespace engine {
class PlatformInfo;
}

namespace burl {

struct DeviceSurface {
    std::string kind;  // what the game draws into: "window", "page", "headless screen"
    int width = 0, height = 0;  // its pixels
};

// The display part reads "display unknown" when the platform knows no screen
// size and leaves the density out when it is unknown.
std::string DeviceLine(const engine::PlatformInfo& platform, const DeviceSurface& surface, int processors);

}  // namespace burl
