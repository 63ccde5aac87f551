#include "app/GameWiring.h"

#include <utility>
#include <variant>

#include "ads/AdManager.h"
#include "analytics/KelmReview.h"
#include "app/ReviewSheet.h"
#include "debug/DebugGameControls.h"
#include "debug/SROptions.h"
#include "economy/OfferManager.h"
#include "game/FirebaseController.h"
#include "game/GameManager.h"
#include "game/GameState.h"
#include "game/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/render/ShadowPlane.h"
#include "stages/CutManager.h"
#include "stages/FinishManager.h"
#include "stages/PaintManager.h"
#include "stages/ScrapeManager.h"
#include "stages/SignatureManager.h"

namespace {

// The debug options act on the scene's game manager while it lives; the level
// choice is a static of the level catalogue and holds across scenes.
class GameDebugControls final : public DebugGameControls {
public:
    void Attach(GameManager& game) { game_ = engine::WeakRef<GameManager>(&game); }

    bool ChooseLevel() const override { return LevelManager::SRChooseLevel; }
    void SetChooseLevel(bool on) override { LevelManager::SRChooseLevel = on; }
    void SetChosenLevel(std::function<int()> chosen) override { LevelManager::DebugChosenLevel = std::move(chosen); }
    // Zero means either an empty catalogue or no living game or level manager; a caller cannot
    // tell these apart.
    int LevelCount() const override {
        auto* levels = Levels();
        return levels ? static_cast<int>(levels->levelDatas.size()) : 0;
    }

    bool WoodNormalEnabled() const override {
        auto* levels = Levels();
        return levels && levels->isWoodNormalEnabled;
    }
    void SetWoodNormalEnabled(bool on) override {
        if (auto* levels = Levels()) levels->isWoodNormalEnabled = on;
    }
    bool SkipScrapeStage() const override { return game_ && game_->skipScrapeStage; }
    void SetSkipScrapeStage(bool on) override {
        if (auto* game = game_.get()) game->skipScrapeStage = on;
    }
    bool SkipSignatureStage() const override { return game_ && game_->skipSignatureStage; }
    void SetSkipSignatureStage(bool on) override {
        if (auto* game = game_.get()) game->skipSignatureStage = on;
    }

    engine::DecalPainter* PaintBrush() const override {
        auto* game = game_.get();
        return game && game->paintManager ? game->paintManager->decalPainter : nullptr;
    }

    // Checks only that the finish manager is there, not which state the game is in, unlike
    // EndCutStage, which does nothing outside the Cut state.
    void EndFinishStage() override {
        auto* game = game_.get();
        if (game && game->finishManager) game->finishManager->SrOnGameplayFinish();
    }
    void EndCutStage() override {
        auto* game = game_.get();
        if (!game || !game->cutManager || game->CurrentGameState() != GameState::Cut) return;
        game->cutManager->FinishGameplay();
    }

private:
    LevelManager* Levels() const {
        auto* game = game_.get();
        return game ? game->levelManager : nullptr;
    }

    engine::WeakRef<GameManager> game_;
};

// Copies the level parameters in their own order. The visitor receives the value in the type the
// variant holds, so a tag is built from that type and not from the variant.
PellamSDK::Analytics::AnalyticsParameters LevelTags(const GameManager& game) {
    PellamSDK::Analytics::AnalyticsParameters out;
    for (const auto& parameter : game.GetLevelParameters()) {
        const auto& key = parameter.first;  // clang 14 cannot capture a structured binding
        std::visit([&out, &key](const auto& v) { out.push_back({key, v}); }, parameter.second);
    }
    return out;
}

}  // namespace

void WireGame(GameManager& game, FirebaseController& fetcher) {
    game.stages = {game.scrapeManager, game.cutManager, game.paintManager, game.signatureManager, game.finishManager};
    game.offers = game.offerManager;
    fetcher.gameManager = &game;

    PellamSDK::Ads::AdManager::levelParameters = [weak = engine::WeakRef<GameManager>(&game)] {
        auto* g = weak.get();
        return g ? LevelTags(*g) : PellamSDK::Analytics::AnalyticsParameters{};
    };

    // Back on the menu after a level: the rate-us prompt when it is due ("rate_us_type"
    // says whether the SDK's panel asks first or the store's review sheet opens).
    game.OnCurrentGameStateChanged.Subscribe([last = GameState::None](GameState state) mutable {
        const bool levelDone = state == GameState::Menu && last == GameState::Finish;
        last = state;
        if (!levelDone) return;
        auto* review = Kelm::Core::KelmReview::Instance();
        if (!review || !review->ShouldShowThisLevel()) return;
        if (review->RateUsPanel) DressRateUsPanel(*review->RateUsPanel);
        review->Show();
    });

    // The finished piece is lifted off the table and turns in front of the
    // finish's backdrop, which hides the table: no shadow falls while it shows.
    game.OnCurrentGameStateChanged.Subscribe([weak = engine::WeakRef<GameManager>(&game)](GameState state) {
        auto* g = weak.get();
        if (!g || !g->gameObject() || !g->gameObject()->scene()) return;
        for (engine::ShadowPlane* plane : g->gameObject()->scene()->FindObjectsOfType<engine::ShadowPlane>(true))
            plane->SetEnabled(state != GameState::Finish);
    });

    // Never freed: the debug options keep it for the whole run, exit included.
    static auto* debugControls = new GameDebugControls();
    debugControls->Attach(game);
    SROptions::SetGameControls(debugControls);
}
