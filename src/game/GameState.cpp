/*
 * Turns a game state into a constant string the caller must not free.
 */
#include "game/GameState.h"

const char* GameStateName(GameState state) {
    switch (state) {
        case GameState::None: return "None";
        case GameState::Menu: return "Menu";
        case GameState::Scrape: return "Scrape";
        case GameState::Cut: return "Cut";
        case GameState::Paint: return "Paint";
        case GameState::Signature: return "Signature";
        case GameState::Finish: return "Finish";
    }
    // Reached only by a number outside the enum.
    return "None";
}
