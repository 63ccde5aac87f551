#pragma once
// The screens' answers to the game's second analytics component: whichever
// screen a sale, an order, a purchase or a reward button belongs to sends
// through here, and nothing is sent when the scene has no such component.
#include "analytics/_AnalyticsManager.h"

class LevelManager;

namespace gameevents {

// The scene's component, or null.
inline _AnalyticsManager* Game() { return _AnalyticsManager::instance; }

// The level on the board: its authored id (0 without one) and its place in the play order.
int LevelId(const LevelManager* levels);
int LevelIndex(const LevelManager* levels);

}  // namespace gameevents
