#include "platform/web/WebHapticsService.h"

#include <emscripten.h>

#include "platform/haptics/HapticPatterns.h"

namespace engine {
namespace {

// A single buzz is passed as a number, a pattern as a list; false when the
// page has no vibration or the browser turned the call down.
EM_JS(int, burl_vibrate, (const int* pattern, int count), {
    if (typeof navigator === "undefined" || typeof navigator.vibrate !== "function") return 0;
    var p = [];
    for (var i = 0; i < count; ++i) p.push(HEAP32[(pattern >> 2) + i]);
    try {
        return navigator.vibrate(p.length == 1 ? p[0] : p) ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

}  // namespace

void WebHapticsService::Play(const haptics::Preset& preset) {
    const auto pattern = haptics::Pattern(preset);
    const bool felt = burl_vibrate(pattern.data(), static_cast<int>(pattern.size())) != 0;
    haptics::LogPulse(preset, felt ? "" : "(the browser does not vibrate)");
}

}  // namespace engine
