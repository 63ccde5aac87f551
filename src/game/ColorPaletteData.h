#pragma once
#include <string>
#include <vector>

#include "game/ColorData.h"

class ColorPaletteData {
public:
    int id = 0;                        // stored in the save
    std::string name;                  // display name
    int refillCost = 0;                // coins for a full refill (set at start-up)
    float defaultColorFullness = 0.0f; // fullness of a never-used colour (set at start-up)
    std::vector<ColorData> colorData;  // in display order
    bool isUnlocked = false;           // runtime only; set at load

    // True when the mean fullness of the colours is 1 (within float tolerance);
    // false for a palette without colours.
    bool IsPaletteFull() const;
};
