#pragma once
// The settings panel. Its screen comes later; the screen flow only shows and hides it.
#include "ui/BaseUIPanel.h"

class SettingsPanel : public BaseUIPanel {};
