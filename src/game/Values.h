#pragma once
// The vibration switch, kept in the stored preferences under "VibrationOn"
// (absent means on).
class Values {
public:
    static bool VibrationOn();
    static void SetVibrationOn(bool on);
};
