#pragma once
#include "platform/math/MathTypes.h"

// One dye of a palette.
class ColorData {
public:
    int id = 0;                   // unique within its palette
    engine::Color color;          // the dye colour
    float fullness = 0.0f;        // runtime only: dye left, 0..1; restored from the save
};
