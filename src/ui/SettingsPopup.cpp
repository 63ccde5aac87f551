#include "ui/SettingsPopup.h"

#include "platform/storage/Prefs.h"

bool SettingsPopup::IsHapticOpen() const { return engine::Prefs::GetInt("Haptic", 1) == 1; }
