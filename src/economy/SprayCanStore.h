#pragma once
// What the offer screen asks of the store about the spray can a player is
// earning: its picture while it fills up, and handing it over (unlocked, and
// selected when the player wants to use it now).
#include <string>

class SprayCanStore {
public:
    virtual ~SprayCanStore() = default;
    virtual std::string GetProgressSpraySprite(int index) = 0;
    virtual void OnTakeSprayCanWithoutForcingUsing(int index, bool use) = 0;
};
