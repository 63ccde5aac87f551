#pragma once
// The chest room. Its screen comes later; the screen flow tells it which spray
// can it may hand out and hears when the player takes it.
#include "platform/core/Event.h"
#include "ui/BaseUIPanel.h"

class ChestRoomPanel : public BaseUIPanel {
public:
    engine::Event<int> OnTakeShopReward;  // (sprayCanIndex)
    virtual void SetSprayCanIndex(int /*index*/) {}
};
