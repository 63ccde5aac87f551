#pragma once
// A menu badge showing how many items of one kind are unlocked, as "3/12" and a fill.
#include <array>

#include "platform/core/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class GameData;

class UnlockImageScript : public engine::Component {
public:
    engine::Image* unlockFillImage = nullptr;  // a radial or bar fill
    engine::Text* unlockTxt = nullptr;
    int type = 0;  // 0 brush, 1 spray can, 2 wood
    GameData* gameData = nullptr;  // the player data (set by the scene builder)
    int unlockedNumber = 0;
    int totalNumber = 0;
    std::array<int, 2> unlockDatas{0, 0};  // {total, unlocked}

    // Reads the numbers of its kind from the player data and draws them; any
    // other type redraws the stored numbers.
    void SetNumbers();
    void SetTextAndFillAmount(int total, int unlocked);
};
