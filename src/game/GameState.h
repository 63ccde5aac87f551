#pragma once
// Where the game is: before loading, the menu, or one of the stages of a level.
#include <cstdint>

enum class GameState : std::int32_t {
    None = 0,       // before loading has finished
    Menu = 1,       // main menu; the next level's blank is shown behind it
    Scrape = 2,
    Cut = 3,
    Paint = 4,
    Signature = 5,
    Finish = 6,     // finish stage and customer offers
};

const char* GameStateName(GameState state);
