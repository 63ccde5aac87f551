/*
 * Keeps the vibration switch under two stored keys: reading needs both on, writing sets both.
 */
#include "game/Values.h"

#include "platform/storage/Prefs.h"

bool Values::VibrationOn() {
    return engine::Prefs::GetInt(kVibrationKey, 1) == 1 && engine::Prefs::GetInt(kHapticKey, 1) == 1;
}

void Values::SetVibrationOn(bool on) {
    engine::Prefs::SetInt(kVibrationKey, on ? 1 : 0);
    engine::Prefs::SetInt(kHapticKey, on ? 1 : 0);
}
