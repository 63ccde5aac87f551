#include "app/DeviceReport.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/services/PlatformInfo.h"

namespace burl {

std::string DeviceLine(const engine::PlatformInfo& platform, const DeviceSurface& surface, int processors) {
    std::string os = platform.OsName();
    if (os.empty()) os = "Unknown";
    if (!platform.OsVersion().empty()) os += " " + platform.OsVersion();
    std::string display = "display unknown";
    if (platform.ScreenWidth() > 0 && platform.ScreenHeight() > 0) {
        display = fmt::format("display {}x{}", platform.ScreenWidth(), platform.ScreenHeight());
        // Rounds to a whole number, so 95.6 reads "at 96 dpi".
        if (platform.ScreenDpi() > 0.0f) display += fmt::format(" at {} dpi", std::lround(platform.ScreenDpi()));
    }
    // A missing locale and an empty one both end up as "locale unknown".
    const std::string locale = platform.Locale().value_or("");
    return fmt::format("Device: {}, {} {}x{}, {}, {} processor{}, {}", os, surface.kind, surface.width, surface.height,
                       display, processors, processors == 1 ? "" : "s", locale.empty() ? "locale unknown" : locale);
}

}  // namespace burl
