/*
 * Turns the state of the running craft stage into two short lines of text, polled every frame
 * instead of pushed by events. LateUpdate first settles whether the display is visible and builds
 * the lines only if it is. ProgressLine picks its source by game state and leaves the paint stage
 * to LayerLine. A line whose manager is missing comes out empty.
 */
#include "ui/StageHud.h"

#include <algorithm>
#include <cmath>

#include "game/GameData.h"
#include "game/GameManager.h"
#include "game/GameState.h"
#include "game/LevelData.h"
#include "game/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/spline/SplineFollower.h"
#include "platform/ui/Text.h"
#include "stages/CutManager.h"
#include "stages/PaintManager.h"
#include "stages/ScrapeManager.h"

namespace {

// Rounds down, so 0.999 still reads 99 and not 100. The small addend rescues products that land
// just under a whole number: 0.29 * 100.0 is 28.999999999999996 and would otherwise show 28.
int Percent(double share) { return std::clamp(static_cast<int>(std::floor(share * 100.0 + 1e-6)), 0, 100); }

void Write(engine::Text* text, const std::string& words) {
    if (text && text->text() != words) text->SetText(words);
}

}  // namespace

std::string StageHud::LevelLine() const {
    const LevelManager* levels = gameManager ? gameManager->levelManager : nullptr;
    // The index counts from 0, so index 0 reads "Level 1".
    return levels ? "Level " + std::to_string(static_cast<long long>(levels->CurrentLevelIndex) + 1) : "";
}

std::string StageHud::LayerLine() const {
    const PaintManager* paint = gameManager ? gameManager->paintManager : nullptr;
    const LevelManager* levels = gameManager ? gameManager->levelManager : nullptr;
    const LevelData* level = levels ? levels->CurrentLevelInstance.levelData : nullptr;
    if (!paint || !level || level->layerDatas.empty()) return "";
    const int count = static_cast<int>(level->layerDatas.size());
    // The empty list has to be ruled out before this, since std::clamp needs its upper bound to be
    // no less than its lower one. With three layers, an index of -1 reads as layer 1 and an index
    // of 3 as layer 3.
    const int index = std::clamp(paint->CurrentLayerIndex, 0, count - 1);
    std::string line = "Layer " + std::to_string(index + 1) + " of " + std::to_string(count);
    const LevelLayerData& layer = level->layerDatas[static_cast<std::size_t>(index)];
    if (!layer.name.empty()) line += ": " + layer.name;
    // The design's colour cannot be marked on a palette the player does not have: say where it is.
    const GameData* data = gameManager->gameData;
    if (data && layer.defaultPaletteIndex >= 0 &&
        layer.defaultPaletteIndex < static_cast<int>(data->colorPaletteData.size())) {
        const ColorPaletteData& palette = data->colorPaletteData[static_cast<std::size_t>(layer.defaultPaletteIndex)];
        if (!palette.isUnlocked && !palette.name.empty()) line += " (design in " + palette.name + ")";
    }
    return line;
}

std::string StageHud::ProgressLine() const {
    GameManager* game = gameManager;
    if (!game) return "";
    switch (game->CurrentGameState()) {
        case GameState::Scrape: {
            const ScrapeManager* scrape = game->scrapeManager;
            if (!scrape) return "";
            // The stage ends at 99 % of the samples: that is all of the bark for the player.
            return "Bark scraped: " + std::to_string(Percent(scrape->PaintPercentage() / ScrapeManager::kFinishShare)) + "%";
        }
        case GameState::Cut: {
            const CutManager* cut = game->cutManager;
            if (!cut) return "";
            // At the path's end the follower is put back to its start while the piece lifts.
            const double share = cut->IsFinishing() || !cut->IsGameplayActive() ? 1.0
                                 : cut->SPfollower                           ? cut->SPfollower->percent()
                                                                             : 0.0;
            return "Cut: " + std::to_string(Percent(share)) + "%";
        }
        case GameState::Paint: return LayerLine();
        default: return "";
    }
}

void StageHud::LateUpdate() {
    const GameState state = gameManager ? gameManager->CurrentGameState() : GameState::None;
    const bool inStage = state == GameState::Scrape || state == GameState::Cut || state == GameState::Paint;
    // An empty std::function throws when called, so covered is tested before it is asked.
    const bool shown = inStage && !(covered && covered());
    if (root && root->activeSelf() != shown) root->SetActive(shown);
    // The texts go stale while hidden, but the call that shows the display again also rewrites
    // them.
    if (!shown) return;
    Write(levelText, LevelLine());
    Write(progressText, ProgressLine());
}
