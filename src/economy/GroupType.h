#pragma once
// How the items of a store page are won: bought for coins one random item at a
// time, handed out by the chest room, earned on the offer screen's progress
// bar, owned from the start, or (not used yet) for a video.
#include <cstdint>

enum class GroupType : std::int32_t { Coin = 0, Chest = 1, Progress = 2, Premium = 3, Video = 4 };
