/*
 * Runs the harness game to its menu and compares the references held by the panels, badges and
 * stage managers with the GameManager found in the same scene. The game is then restarted and the
 * same checks run on the scene that replaced the first. Last, Play is clicked on the new menu, and
 * the new game must leave the Menu state.
 */
#include <gtest/gtest.h>

#include "game/GameData.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "platform/core/Scene.h"
#include "stages/CutManager.h"
#include "stages/PaintManager.h"
#include "stages/ScrapeManager.h"
#include "support/GameHarness.h"
#include "ui/ChallengePanel.h"
#include "ui/ColorShopPanel.h"
#include "ui/CutPanel.h"
#include "ui/FinishPanel.h"
#include "ui/GoldPanel.h"
#include "ui/MenuPanel.h"
#include "ui/PaintPanel.h"
#include "ui/ScrapePanel.h"
#include "ui/UIManager.h"
#include "ui/UnlockImageScript.h"

namespace {

// Every screen and stage reaches the game through what the scene builder handed it; none
// looks for a game of its own. Checked on a reloaded scene, whose game is not the first one.
void ExpectTiedTo(engine::Scene& scene, GameManager* game) {
    // A failed ASSERT returns from this helper only; the test that called it carries on.
    ASSERT_NE(game, nullptr);
    auto* ui = scene.FindObjectOfType<UIManager>(true);
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->menuPanel->gameManager, game);
    EXPECT_EQ(ui->scrapePanel->gameManager, game);
    EXPECT_EQ(ui->cutPanel->gameManager, game);
    EXPECT_EQ(ui->paintPanel->gameManager, game);
    EXPECT_EQ(ui->finishPanel->gameManager, game);
    EXPECT_EQ(ui->challengePanel->gameManager, game);
    EXPECT_EQ(ui->goldPanel->gameManager, game);
    EXPECT_EQ(ui->goldPanel->gameData, game->gameData);
    EXPECT_EQ(ui->colorShopPanel->gameData, game->gameData);
    EXPECT_EQ(ui->colorShopPanel->paintManager, game->paintManager);
    for (auto* badge : {ui->brushUnlockImage, ui->sprayUnlockImage, ui->woodUnlockImage})
        EXPECT_EQ(badge->gameData, game->gameData);
    EXPECT_EQ(game->scrapeManager->levelManager, game->levelManager);
    EXPECT_EQ(game->cutManager->levelManager, game->levelManager);
    EXPECT_EQ(game->paintManager->levelManager, game->levelManager);
    // The callable has to be set before it is called below. Flipping the flag after the scene is
    // built shows that the answer is asked of the game each time, not copied at build time.
    ASSERT_TRUE(game->paintManager->skipsSignatureStage);
    game->skipSignatureStage = true;
    EXPECT_TRUE(game->paintManager->skipsSignatureStage());
    game->skipSignatureStage = false;
    EXPECT_FALSE(game->paintManager->skipsSignatureStage());
}

TEST(SceneWiringScenario, EveryScreenAndStageIsTiedToTheGameOfItsOwnScene) {
    burltest::GameHarness g;
    ASSERT_TRUE(g.RunUntilMenu());
    GameManager* first = g.h().scene().FindObjectOfType<GameManager>(true);
    ExpectTiedTo(g.h().scene(), first);

    first->RestartGame();
    g.StepFrames(1);
    ASSERT_TRUE(g.RunUntilMenu());
    // Looked up again because `first` belongs to the scene that was replaced.
    GameManager* second = g.h().scene().FindObjectOfType<GameManager>(true);
    ExpectTiedTo(g.h().scene(), second);

    // The reloaded menu's Play starts the reloaded game.
    auto* menu = g.h().scene().FindObjectOfType<MenuPanel>(true);
    ASSERT_NE(menu, nullptr);
    menu->StartButtonClicked();
    // The state is read from `second`, so a button still tied to the earlier game would fail here.
    EXPECT_NE(second->CurrentGameState(), GameState::Menu);
}

}  // namespace
