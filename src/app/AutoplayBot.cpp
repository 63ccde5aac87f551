#include "app/AutoplayBot.h"

#include <algorithm>
#include <cmath>

#include "game/GameData.h"
#include "game/GameManager.h"
#include "game/GameState.h"
#include "game/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/math/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "stages/CutManager.h"
#include "stages/FinishManager.h"
#include "stages/PaintManager.h"
#include "stages/PhysicalButton.h"
#include "stages/ScrapeManager.h"
#include "economy/OfferPanel.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "ui/ChallengePanel.h"
#include "ui/ChestRoomPanel.h"
#include "ui/ColorShopPanel.h"
#include "ui/MenuPanel.h"
#include "ui/PaintPanel.h"
#include "economy/ColorPickButton.h"
#include "platform/ui/Toggle.h"
#include "ui/SettingsPanel.h"
#include "ui/StorePanel.h"
#include "ui/UIManager.h"

namespace {
constexpr float kMenuPause = 1.5f;         // a look at the next blank before playing it
constexpr float kScrapeSettle = 1.05f;     // the camera's move to the scrape view
constexpr float kScrapeRowSeconds = 0.45f;  // one row of the snaking drag
constexpr float kScrapeRowStep = 0.04f;    // world units between rows
constexpr float kSprayPerLayer = 3.0f;     // seconds of spraying on each stencil
constexpr float kFinishPause = 1.5f;       // the piece is admired before the next level (no offer screen)
constexpr float kScreenPause = 1.0f;       // a look at a screen before pressing on it
constexpr float kOfferScreenLimit = 30.0f; // the finish show ends by itself if the offer screen never comes
}  // namespace

void AddAutoplayBot(engine::Scene& scene) {
    scene.CreateObject("AutoplayBot")->AddComponent<AutoplayBot>();
}

void AutoplayBot::Start() {
    engine::Scene& scene = *gameObject()->scene();
    game_ = GameManager::Instance();
    scrape_ = scene.FindObjectOfType<ScrapeManager>(true);
    cut_ = scene.FindObjectOfType<CutManager>(true);
    paint_ = scene.FindObjectOfType<PaintManager>(true);
    finish_ = scene.FindObjectOfType<FinishManager>(true);
    levels_ = scene.FindObjectOfType<LevelManager>(true);
    ui_ = scene.FindObjectOfType<UIManager>(true);
    if (paint_) layerHandle_ = paint_->OnSendLayerImage.Subscribe([this](int index) { layerSent_ = index; });
    if (finish_) turnHandle_ = finish_->OnLevelTurnFinished.Subscribe([this] { turnFinished_ = true; });
    Say("the bot plays");
}

void AutoplayBot::OnDestroy() {
    if (paint_) paint_->OnSendLayerImage.Unsubscribe(layerHandle_);
    if (finish_) finish_->OnLevelTurnFinished.Unsubscribe(turnHandle_);
}

void AutoplayBot::Say(const std::string& what) const { engine::Log::Info("Autoplay: " + what); }

void AutoplayBot::Update() {
    if (!game_ || !game_->IsLoadingFinished()) return;
    const GameState state = game_->CurrentGameState();
    if (static_cast<int>(state) != state_) Enter(state);
    stateTime_ += engine::Time::deltaTime();
    stepTime_ += engine::Time::deltaTime();
    screenTime_ += engine::Time::deltaTime();
    if (PlayScreens()) return;
    switch (state) {
        case GameState::Menu: PlayMenu(); break;
        case GameState::Scrape: PlayScrape(); break;
        case GameState::Cut: PlayCut(); break;
        case GameState::Paint: PlayPaint(); break;
        case GameState::Finish: PlayFinish(); break;
        default: break;  // the signature arm works on its own
    }
}

void AutoplayBot::Enter(GameState state) {
    if (fingerDown_) Lift();
    lastState_ = state_;
    state_ = static_cast<int>(state);
    stateTime_ = 0.0f;
    stepTime_ = 0.0f;
    step_ = 0;
    switch (state) {
        case GameState::Scrape:
            Say("scraping level " + std::to_string(levels_ ? levels_->CurrentLevelIndex + 1 : 0));
            // Without the scrape panel the bot lets the stage take input at once.
            if (scrape_ && !(ui_ && ui_->scrapePanel)) scrape_->ExecuteDelayedGameplayStart();
            break;
        case GameState::Cut: Say("cutting"); break;
        case GameState::Paint:
            Say("painting");
            layerSent_ = layerPainted_ = -1;
            // Without the paint panel the bot does its part: a colour, then painting may begin.
            if (paint_ && !(ui_ && ui_->paintPanel)) {
                paint_->ChangeColor(nullptr, 0, 0);
                paint_->ExecuteDelayedGameplayStart();
            }
            break;
        case GameState::Signature: Say("signing"); break;
        case GameState::Finish:
            Say("showing the piece");
            turnFinished_ = false;
            break;
        case GameState::Menu:
            if (lastState_ == static_cast<int>(GameState::Finish)) {
                ++levelsPlayed_;
                Say("level done (" + std::to_string(levelsPlayed_) + " played)");
            }
            break;
        default: break;
    }
}

void AutoplayBot::FingerAt(engine::Vec3 world, engine::Vec2 offset) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const engine::Vec3 screen = camera->WorldToScreenPoint(world);
    const float h = static_cast<float>(engine::Screen::height());
    const engine::Vec2 at = engine::Vec2(screen.x, screen.y) - offset * h;
    if (fingerDown_)
        engine::Input::QueueMove(at, 0);
    else
        engine::Input::QueuePress(at, 0);
    fingerDown_ = true;
    finger_ = at;
}

void AutoplayBot::Lift() {
    engine::Input::QueueRelease(finger_, 0);
    fingerDown_ = false;
}

void AutoplayBot::PlayMenu() {
    if (stateTime_ < kMenuPause || step_ > 0) return;
    step_ = 1;
    if (ui_ && ui_->menuPanel && ui_->menuPanel->startButton) {
        if (!engine::EventSystem::Press(ui_->menuPanel->startButton)) step_ = 0;  // not pressable yet
        return;
    }
    game_->StartGameplay();
}

void AutoplayBot::PlayScrape() {
    if (!scrape_ || stateTime_ < kScrapeSettle) return;
    if (scrape_->IsFinishing() || !scrape_->IsGameplayActive()) {
        if (fingerDown_) Lift();
        return;
    }
    // Snaking rows over the whole bark, a little past its edges, at a finger's
    // pace whatever the frame rate; it starts over until the mask is done.
    const float progress = (stateTime_ - kScrapeSettle) / kScrapeRowSeconds;
    const int rows = static_cast<int>(std::floor(1.0f / kScrapeRowStep)) + 1;
    const int row = static_cast<int>(std::floor(progress)) % rows;
    const float along = progress - std::floor(progress);
    const float x0 = (row % 2 == 0) ? -0.56f : 0.56f;
    const float x = x0 - 2.0f * x0 * along;
    const float z = -0.5f + kScrapeRowStep * static_cast<float>(row);
    FingerAt({x, scrape_->WoodMinY() + 0.0005f, z}, scrape_->scraperOffset);
}

void AutoplayBot::PlayCut() {
    if (!cut_ || !cut_->physicalButton) return;
    PhysicalButton* button = cut_->physicalButton;
    // The line is printed and the button has slid in: hold it until the cut ends.
    if (!fingerDown_ && button->IsEnabled() && !cut_->draw) {
        FingerAt(button->transform().position(), {0.0f, 0.0f});
        Say("holding the laser button");
    }
}

void AutoplayBot::PlayPaint() {
    if (!paint_ || !paint_->IsGameplayActive()) return;
    const bool panel = ui_ && ui_->paintPanel;
    if (layerSent_ > layerPainted_ && !paint_->CanPaint) {
        if (panel) return;  // the panel flies the stencil onto the piece and lets painting begin
        // Without the panel: the stencil goes onto the piece and painting may begin.
        paint_->layerParentTransform->SetPosition(levels_->LayerPaintPosition());
        paint_->layerParentTransform->SetLocalScale(paint_->animatedLayerRenderer->transform().localScale());
        paint_->DeActivateAnimatedLayerRenderer();
        if (paint_->gameData) {
            const auto& palettes = paint_->gameData->colorPaletteData;
            if (!palettes.empty() && !palettes[0].colorData.empty())
                paint_->ChangeColor(nullptr, 0, layerSent_ % static_cast<int>(palettes[0].colorData.size()));
        }
        paint_->CanPaint = true;
    }
    if (layerSent_ > layerPainted_ && paint_->CanPaint) {
        if (panel) PickColour(layerSent_);
        layerPainted_ = layerSent_;
        stepTime_ = 0.0f;
        step_ = 0;
        Say("spraying layer " + std::to_string(layerSent_ + 1) + " of " + std::to_string(paint_->TotalLayerCount()));
        return;
    }
    if (!paint_->CanPaint || layerPainted_ < 0) return;
    if (stepTime_ < kSprayPerLayer) {
        // A widening spiral over the stencil, from its centre out.
        const float t = stepTime_ / kSprayPerLayer;
        const float angle = 6.0f * 6.2831853f * t;
        const float radius = 0.02f + 0.2f * t;
        const engine::Vec3 centre = paint_->layerRenderer->transform().position();
        FingerAt(centre + engine::Vec3(radius * std::cos(angle), 0.0f, radius * std::sin(angle)), paint_->sprayOffset);
        return;
    }
    // The confirm button: stop spraying, burn the layer in, peel the stencil.
    if (fingerDown_) {
        Lift();
        return;  // the lift lands before the press
    }
    if (panel) {
        if (!ui_->paintPanel->confirmButton || !engine::EventSystem::Press(ui_->paintPanel->confirmButton)) return;
    } else {
        paint_->StopParticles();
        paint_->CanPaint = false;
        paint_->ChangeLayer();
    }
    Say("confirmed layer " + std::to_string(layerPainted_ + 1));
}

void AutoplayBot::PickColour(int layer) {
    // A different can of the first palette for every layer.
    std::vector<ColorPickButton*> cans;
    for (ColorPickButton* can : gameObject()->scene()->FindObjectsOfType<ColorPickButton>())
        if (can->PaletteIndex() == 0 && can->gameObject()->activeInHierarchy()) cans.push_back(can);
    std::sort(cans.begin(), cans.end(), [](auto* a, auto* b) { return a->ColorIndex() < b->ColorIndex(); });
    if (cans.empty()) return;
    ColorPickButton* can = cans[static_cast<std::size_t>(layer) % cans.size()];
    if (can->Toggle() && engine::EventSystem::Press(can->Toggle()))
        Say("picked colour " + std::to_string(can->ColorIndex() + 1));
}

void AutoplayBot::PlayFinish() {
    if (!finish_ || !turnFinished_) return;
    if (step_ == 0) {
        step_ = 1;
        stepTime_ = 0.0f;
        return;
    }
    // With the offer screen the sale ends the show; without it (or if it never
    // comes) the bot ends it, as the screen's last button would.
    const bool offerScreen = ui_ && ui_->offerPanel;
    if (step_ == 1 && stepTime_ >= (offerScreen ? kOfferScreenLimit : kFinishPause)) {
        step_ = 2;
        if (offerScreen) Say("the offer screen never came; ending the show");
        finish_->PostFinishGameplay();
    }
}

bool AutoplayBot::PressClose(BaseUIPanel* panel) {
    if (!panel || !panel->IsShown()) return false;
    if (screenTime_ >= kScreenPause) {
        engine::Transform* close = panel->transform().Find("Card/CloseButton");
        auto* button = close ? close->gameObject()->GetComponent<engine::Button>() : nullptr;
        if (button && engine::EventSystem::Press(button)) Say("closed a screen");
        screenTime_ = 0.0f;
    }
    return true;
}

bool AutoplayBot::PlayScreens() {
    if (!ui_) return false;
    for (BaseUIPanel* panel : std::initializer_list<BaseUIPanel*>{ui_->storePanel, ui_->colorShopPanel,
                                                                  ui_->chestRoomPanel, ui_->challengePanel,
                                                                  ui_->settingsPanel})
        if (PressClose(panel)) {
            if (fingerDown_) Lift();
            return true;
        }
    OfferPanel* offers = ui_->offerPanel;
    // The offer screen shows itself (its own flag), not through the panel switch.
    if (!offers || !offers->isShown) return false;
    if (fingerDown_) Lift();
    if (screenTime_ < kScreenPause) return true;
    screenTime_ = 0.0f;
    // The first offer is taken; then the plain coins, the chest room or the can, whichever is offered.
    const std::pair<engine::Button*, const char*> choices[] = {
        {offers->acceptBtn, "accepted an offer"},        {offers->noThxbutton, "took the coins"},
        {offers->chestRoomButton, "went to the chest room"}, {offers->sprayProgressClaimBtn, "claimed the can"},
        {offers->sprayProgressUseItBtn, "used the can"}};
    for (const auto& [button, what] : choices)
        if (button && engine::EventSystem::Press(button)) {
            Say(what);
            break;
        }
    return true;
}
