#pragma once
// The settings popup of the menu. Its screen comes later; the menu opens it
// and follows its haptics switch (stored under "Haptic", 1 = on, absent = on).
#include "platform/core/Component.h"
#include "platform/core/Event.h"

class SettingsPopup : public engine::Component {
public:
    engine::Event<bool> OnHapticChanged;  // (isOpen)

    bool IsHapticOpen() const;
    virtual void ShowPopup() {}
};
