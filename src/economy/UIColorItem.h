#pragma once
// One colour picture in a colour shop row: a spray can whose dye shows how
// full the colour is.
#include "platform/core/Component.h"

namespace engine {
class Image;
}

class ColorData;

class UIColorItem : public engine::Component {
public:
    static constexpr float kDyeAlpha = 0.8f;

    engine::Image* bodyColorImage = nullptr;  // the dye: fill = fullness
    engine::Image* sprayCanTopImage = nullptr;
    engine::Image* sprayCanSeperator = nullptr;
    engine::Image* emptyBodyImage = nullptr;
    const ColorData* colorData = nullptr;  // an entry of the player data; lives as long as the scene

    void Initialize(const ColorData* data);
    // Redraws the dye from the colour's fullness.
    void UpdateFill();
};
