#pragma once
// The vibration switch: the one the settings popup shows and the one of the
// in-level settings panel are the same switch. It is stored under two keys,
// "VibrationOn" and the popup's "Haptic" (1 = on, absent = on), both written
// at every change; earlier versions kept the two apart, so a 0 under either
// key (a player's earlier "off") keeps vibration off until it is switched on.
class Values {
public:
    static constexpr const char* kVibrationKey = "VibrationOn";
    static constexpr const char* kHapticKey = "Haptic";

    static bool VibrationOn();
    static void SetVibrationOn(bool on);
};
