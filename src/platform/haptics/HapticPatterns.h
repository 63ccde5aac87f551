#pragma once
// What each of the phone's vibration presets feels like, for the backends that
// have to make it themselves: a short pattern of buzzes and pauses (the
// browser's vibration call takes it as it is) and how hard a controller's two
// rumble motors turn for it. Every preset differs from the others in its
// pattern, so even a vibration motor without strength control tells them apart.
#include <span>
#include <string>

namespace engine::haptics {

inline constexpr int kPresetCount = 9;  // selection 0 .. soft impact 8

struct Preset {
    const char* name;    // "light impact"
    int pattern[5];      // milliseconds: buzz, pause, buzz, ... (0 ends it early)
    float lowMotor;      // 0..1, the heavy slow motor of a controller
    float highMotor;     // 0..1, the light fast one
};

// The preset of that number; null for any other number (None is -1).
const Preset* Find(int preset);
// The buzzes and pauses, without the unused tail.
std::span<const int> Pattern(const Preset& preset);
// From the first buzz to the end of the last, in milliseconds.
int DurationMs(const Preset& preset);
// "light impact (12 ms)", "success (12, 70, 24 ms)": what a log line names it by.
std::string Describe(const Preset& preset);
// The debug line of one pulse: "Haptic: light impact (12 ms)", with where it
// was felt (or why not) after it when given.
void LogPulse(const Preset& preset, const std::string& where = {});

}  // namespace engine::haptics
