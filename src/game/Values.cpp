/*
 * Stores the vibration switch as 1 or 0; other numbers read as off.
 */
#include "game/Values.h"

#include "platform/storage/Prefs.h"

bool Values::VibrationOn() { return engine::Prefs::GetInt("VibrationOn", 1) == 1; }

void Values::SetVibrationOn(bool on) { engine::Prefs::SetInt("VibrationOn", on ? 1 : 0); }
