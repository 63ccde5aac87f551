#include "app/AutoplayBot.h"

#include <algorithm>
#include <cmath>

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
constexpr float kScreenPause = 1.0f;       // a look at a screen before pressing on it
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
    levels_ = scene.FindObjectOfType<LevelManager>(true);
    ui_ = scene.FindObjectOfType<UIManager>(true);
    if (!ui_) {
        engine::Log::Warning("Autoplay: this scene has no screens to play through");
        return;
    }
    if (paint_) layerHandle_ = paint_->OnSendLayerImage.Subscribe([this](int index) { layerSent_ = index; });
    Say("the bot plays");
}

void AutoplayBot::OnDestroy() {
    if (paint_) paint_->OnSendLayerImage.Unsubscribe(layerHandle_);
}

void AutoplayBot::Say(const std::string& what) const { engine::Log::Info("Autoplay: " + what); }

void AutoplayBot::Update() {
    if (!ui_ || !game_ || !game_->IsLoadingFinished()) return;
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
        default: break;  // the signature arm and the finish show work on their own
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
            break;
        case GameState::Cut: Say("cutting"); break;
        case GameState::Paint:
            Say("painting");
            layerSent_ = layerPainted_ = -1;
            break;
        case GameState::Signature: Say("signing"); break;
        case GameState::Finish:
            Say("showing the piece");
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
    if (!ui_->menuPanel || !engine::EventSystem::Press(ui_->menuPanel->startButton)) step_ = 0;  // not pressable yet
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
    // The panel flies each stencil onto the piece and then lets painting begin.
    if (layerSent_ > layerPainted_) {
        if (!paint_->CanPaint) return;
        PickColour(layerSent_);
        layerPainted_ = layerSent_;
        stepTime_ = 0.0f;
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
    if (fingerDown_) {
        Lift();
        return;  // the lift lands before the press
    }
    // Confirm: the layer is burnt in and the stencil peels off.
    if (!ui_->paintPanel || !engine::EventSystem::Press(ui_->paintPanel->confirmButton)) return;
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
