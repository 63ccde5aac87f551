/*
 * Holds the fixed table of vibration presets and the helpers that read it. Find turns a number
 * into a table entry, Pattern trims its unused tail, and the duration and log text are both built
 * on that trimmed view.
 */
#include "platform/haptics/HapticPatterns.h"

#include "platform/core/Log.h"

namespace engine::haptics {
namespace {

// Impacts are single buzzes, longer the heavier (rigid is short and sharp, soft
// long and gentle); the notifications are two or three buzzes.
constexpr Preset kPresets[kPresetCount] = {
    {"selection", {6}, 0.0f, 0.35f},
    {"success", {12, 70, 24}, 0.25f, 0.6f},
    {"warning", {24, 90, 12}, 0.5f, 0.5f},
    {"failure", {18, 50, 18, 50, 36}, 0.8f, 0.4f},
    {"light impact", {12}, 0.15f, 0.45f},
    {"medium impact", {20}, 0.45f, 0.6f},
    {"heavy impact", {32}, 0.9f, 0.7f},
    {"rigid impact", {9}, 0.3f, 1.0f},
    {"soft impact", {26}, 0.35f, 0.1f},
};

}  // namespace

const Preset* Find(int preset) {
    // The number indexes the table directly, so both ends are checked first.
    if (preset < 0 || preset >= kPresetCount) return nullptr;
    return &kPresets[preset];
}

// {12, 70, 24} is padded with zeros to five entries and yields three; a full pattern stops at the
// array's end.
std::span<const int> Pattern(const Preset& preset) {
    std::size_t n = 0;
    while (n < std::size(preset.pattern) && preset.pattern[n] > 0) ++n;
    // The span points into the preset, which must outlive it.
    return {preset.pattern, n};
}

// Pauses count too: 12 + 70 + 24 gives 106.
int DurationMs(const Preset& preset) {
    int total = 0;
    for (int ms : Pattern(preset)) total += ms;
    return total;
}

std::string Describe(const Preset& preset) {
    std::string text = std::string(preset.name) + " (";
    bool first = true;
    for (int ms : Pattern(preset)) {
        if (!first) text += ", ";
        text += std::to_string(ms);
        first = false;
    }
    return text + " ms)";
}

void LogPulse(const Preset& preset, const std::string& where) {
    Log::Debug("Haptic: " + Describe(preset) + (where.empty() ? "" : " " + where));
}

}  // namespace engine::haptics
