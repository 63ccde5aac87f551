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
#include "ads/AdManager.h"
#include "ads/KelmAds.h"
#include "analytics/RateUsPanelMiddle.h"
#include "app/ReviewSheet.h"
#include "consent/GDPRWindowController.h"
#include "economy/ChestSlot.h"
#include "economy/UIPaletteItem.h"
#include "platform/core/Random.h"
#include "ui/OptionButton.h"
#include "ui/SettingsPopup.h"

namespace {
constexpr float kMenuPause = 1.5f;         // a look at the next blank before playing it
constexpr float kScrapeSettle = 1.05f;     // the camera's move to the scrape view
constexpr float kScrapeRowSeconds = 0.45f;  // one row of the snaking drag
constexpr float kScrapeRowStep = 0.04f;    // world units between rows
constexpr float kSprayPerLayer = 3.0f;     // seconds of spraying on each stencil
constexpr float kScreenPause = 1.0f;       // a look at a screen before pressing on it
}  // namespace

AutoplayBot* AddAutoplayBot(engine::Scene& scene, bool acceptsConsent) {
    auto* bot = scene.CreateObject("AutoplayBot")->AddComponent<AutoplayBot>();
    bot->acceptsConsent = acceptsConsent;
    return bot;
}

void AutoplayBot::Start() {
    engine::Scene& scene = *gameObject()->scene();
    game_ = scene.FindObjectOfType<GameManager>(true);
    scrape_ = scene.FindObjectOfType<ScrapeManager>(true);
    cut_ = scene.FindObjectOfType<CutManager>(true);
    paint_ = scene.FindObjectOfType<PaintManager>(true);
    levels_ = scene.FindObjectOfType<LevelManager>(true);
    ui_ = scene.FindObjectOfType<UIManager>(true);
    if (!ui_) {
        engine::Log::Warning("Autoplay: this scene has no screens to play through");
        return;
    }
    // The bot's own choices: seeded from the game's generator without drawing from it.
    std::mt19937_64 game = engine::Random::Generator();
    rng_.seed(game() ^ 0x9E3779B97F4A7C15ull);
    if (paint_) {
        paintAlive_ = paint_;
        layerHandle_ = paint_->OnSendLayerImage.Subscribe([this](int index) { layerSent_ = index; });
    }
    Say("the bot plays");
}

void AutoplayBot::OnDestroy() {
    if (PaintManager* paint = paintAlive_.get()) paint->OnSendLayerImage.Unsubscribe(layerHandle_);  // may be gone first
}

void AutoplayBot::Say(const std::string& what) const { engine::Log::Info("Autoplay: " + what); }

void AutoplayBot::Update() {
    if (!ui_ || !game_) return;
    if (!game_->IsLoadingFinished()) {
        AnswerConsentWindow();
        return;
    }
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

void AutoplayBot::AnswerConsentWindow() {
    // A fresh device asks for consent before the game loads: the bot reads it for a moment and accepts.
    using PellamSDK::UserConsent::GDPRWindowController;
    if (!acceptsConsent) return;
    GDPRWindowController* window = gameObject()->scene()->FindObjectOfType<GDPRWindowController>();
    if (!window || !window->acceptButton) {
        consentSeen_ = 0.0f;
        return;
    }
    consentSeen_ += engine::Time::unscaledDeltaTime();
    if (consentSeen_ >= kScreenPause && engine::EventSystem::Press(window->acceptButton)) {
        Say("accepted the consent window");
        consentSeen_ = 0.0f;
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
    MenuPanel* menu = ui_->menuPanel;
    if (!menu || stateTime_ < kMenuPause || step_ >= 2 || screenTime_ < kScreenPause) return;
    if (step_ == 0) {
        step_ = 1;
        // Once a run, after the first level: the settings popup, sound off and on again.
        if (settingsStep_ == 0 && levelsPlayed_ >= 1 && engine::EventSystem::Press(menu->settingsButton)) {
            Say("opened the settings");
            settingsStep_ = 1;
            screenTime_ = 0.0f;
            return;
        }
        // Some visits look into the shops first (they buy only what the coins pay for).
        if (levelsPlayed_ >= 1 && Chance(0.3) && engine::EventSystem::Press(menu->storeButton)) {
            Say("opened the store");
            screenTime_ = 0.0f;
            return;
        }
        if (levelsPlayed_ >= 1 && Chance(0.25) && engine::EventSystem::Press(menu->colorShopButton)) {
            Say("opened the colour shop");
            screenTime_ = 0.0f;
            return;
        }
    }
    if (engine::EventSystem::Press(menu->startButton)) step_ = 2;  // else not pressable yet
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
    if (ui_->paintPanel && engine::EventSystem::Press(ui_->paintPanel->confirmButton)) {
        Say("confirmed layer " + std::to_string(layerPainted_ + 1));
        return;
    }
    // Not covered yet: spray on. A can that ran dry (and was not refilled) makes way for the next one.
    ColorPickButton* can = selectedCan_.get();
    if (can && can->IsEmpty()) {
        // First the can's own refill button (coins, or else a video); then another colour.
        if (!refillAsked_ && can->colorShopButton && engine::EventSystem::Press(can->colorShopButton)) {
            refillAsked_ = true;
            Say("asked to refill colour " + std::to_string(can->ColorIndex() + 1));
            return;
        }
        ++canShift_;
        PickColour(layerPainted_);
    }
    stepTime_ = 0.0f;
}

void AutoplayBot::PickColour(int layer) {
    // A different can of the first palette for every layer.
    std::vector<ColorPickButton*> cans;
    for (ColorPickButton* can : gameObject()->scene()->FindObjectsOfType<ColorPickButton>())
        if (can->PaletteIndex() == 0 && can->gameObject()->activeInHierarchy()) cans.push_back(can);
    std::sort(cans.begin(), cans.end(), [](auto* a, auto* b) { return a->ColorIndex() < b->ColorIndex(); });
    if (cans.empty()) return;
    ColorPickButton* can = cans[static_cast<std::size_t>(layer + canShift_) % cans.size()];
    if (can->Toggle() && engine::EventSystem::Press(can->Toggle())) {
        selectedCan_ = can;
        refillAsked_ = false;
        Say("picked colour " + std::to_string(can->ColorIndex() + 1));
    }
}

bool AutoplayBot::Chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < p; }

bool AutoplayBot::Tap(engine::Selectable* target, const std::string& what) {
    if (!target || screenTime_ < kScreenPause) return false;
    if (!engine::EventSystem::Press(target)) return false;
    screenTime_ = 0.0f;
    Say(what);
    return true;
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

bool AutoplayBot::PlayOrder() {
    ChallengePanel* order = ui_->challengePanel;
    if (!order || !order->IsShown()) {
        orderAnswerPicked_ = orderVideoTried_ = false;
        return false;
    }
    if (!orderAnswerPicked_) {
        orderAnswerPicked_ = true;
        acceptOrder_ = Chance(0.6);
        screenTime_ = 0.0f;
    }
    if (screenTime_ < kScreenPause + ChallengePanel::kSlideDuration) return true;  // the card slides in first
    if (acceptOrder_) {
        // Now and then the video accept, when one is to be had; else the free one.
        if (!orderVideoTried_ && PellamSDK::Ads::AdManager::rewardedAvailable && Chance(0.5) &&
            Tap(order->acceptChallengeBtn, "accepted the customer's order for a video")) {
            orderVideoTried_ = true;
            return true;
        }
        if (Tap(order->freeAcceptChallengeBtn, "accepted the customer's order")) return true;
        // The video accept: without a video to be had, the order is refused after all.
        if (!orderVideoTried_ && PellamSDK::Ads::AdManager::rewardedAvailable &&
            Tap(order->acceptChallengeBtn, "accepted the customer's order for a video")) {
            orderVideoTried_ = true;
            return true;
        }
    }
    if (Tap(order->refuseChallengeBtn, "refused the customer's order")) return true;
    return true;
}

bool AutoplayBot::PlayStore() {
    StorePanel* store = ui_->storePanel;
    if (!store || !store->IsShown()) {
        storeVisitBought_ = 0;
        return false;
    }
    // One purchase a visit when the coins are there (the button is live only then), then out.
    if (storeVisitBought_ == 0 && screenTime_ >= kScreenPause) {
        storeVisitBought_ = 1;
        if (Tap(store->unlockRandomButton, "bought an item in the store")) return true;
    }
    // The free coins, for a video, once a visit.
    if (storeVisitBought_ == 1 && screenTime_ >= kScreenPause) {
        storeVisitBought_ = 2;
        if (PellamSDK::Ads::AdManager::rewardedAvailable &&
            Tap(store->rewardCurrencyButton, "took the store's free coins for a video"))
            return true;
    }
    if (Tap(store->closeButton, "closed the store")) return true;
    return true;
}

bool AutoplayBot::PlayColorShop() {
    ColorShopPanel* shop = ui_->colorShopPanel;
    if (!shop || !shop->IsShown()) {
        colorShopTried_ = false;
        return false;
    }
    if (!colorShopTried_ && screenTime_ >= kScreenPause) {
        colorShopTried_ = true;
        // The first palette whose refill the coins can pay for.
        std::vector<UIPaletteItem*> rows = gameObject()->scene()->FindObjectsOfType<UIPaletteItem>();
        std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->paletteIndex < b->paletteIndex; });
        for (UIPaletteItem* row : rows)
            if (row->refillButton && engine::EventSystem::Press(row->refillButton)) {
                Say("refilled palette " + std::to_string(row->paletteIndex + 1) + " in the colour shop");
                screenTime_ = 0.0f;
                return true;
            }
        // None the coins pay for: a video refills one (the button shows only then).
        if (PellamSDK::Ads::AdManager::rewardedAvailable)
            for (UIPaletteItem* row : rows)
                if (row->fillWithVideoButton && engine::EventSystem::Press(row->fillWithVideoButton)) {
                    Say("refilled palette " + std::to_string(row->paletteIndex + 1) + " in the colour shop for a video");
                    screenTime_ = 0.0f;
                    return true;
                }
    }
    if (Tap(shop->closeButton, "closed the colour shop")) return true;
    return true;
}

bool AutoplayBot::PlayChestRoom() {
    ChestRoomPanel* room = ui_->chestRoomPanel;
    if (!room || !room->IsShown()) {
        chestDecidedFor_ = -1;
        return false;
    }
    if (screenTime_ < kScreenPause) return true;
    for (ChestSlot* slot : room->chestSlots)
        if (slot->IsOpening() && slot->chest && slot->chest->activeSelf()) return true;  // let the lid come up
    if (room->availableChestOpening) {
        for (ChestSlot* slot : room->chestSlots)
            if (Tap(slot->chestButton, "opened a chest")) return true;
        return true;
    }
    // After each opening (and on arrival) one decision: another key for a video, or out.
    if (chestDecidedFor_ != room->openedChestCount) {
        chestDecidedFor_ = room->openedChestCount;
        chestWantsKey_ = room->openedChestCount < 3 && PellamSDK::Ads::AdManager::rewardedAvailable && Chance(0.7);
        if (chestWantsKey_ && Tap(room->rewardedButton, "asked for a key")) return true;
        chestWantsKey_ = false;
    }
    Tap(room->exitButton, "left the chest room");
    return true;
}

bool AutoplayBot::PlayOffers() {
    OfferPanel* offers = ui_->offerPanel;
    // The offer screen shows itself (its own flag), not through the panel switch.
    if (!offers || !offers->isShown) {
        offerVideoDecided_ = false;
        return false;
    }
    if (fingerDown_) Lift();
    if (screenTime_ < kScreenPause) return true;
    if (Tap(offers->acceptBtn, "accepted an offer")) {
        offerVideoDecided_ = false;
        return true;
    }
    // Now and then the double-coins video, asked for once per sale; else the plain coins.
    if (offers->twoXbutton && offers->twoXbutton->gameObject()->activeInHierarchy()) {
        if (!offerVideoDecided_) {
            offerVideoDecided_ = true;
            offerWantsVideo_ = PellamSDK::Ads::AdManager::rewardedAvailable && Chance(0.4);
        }
        if (offerWantsVideo_ && Tap(offers->twoXbutton, "took the double-coins video")) {
            offerWantsVideo_ = false;
            return true;
        }
    }
    const std::pair<engine::Button*, const char*> choices[] = {
        {offers->noThxbutton, "took the coins"},
        {offers->chestRoomButton, "went to the chest room"},
        {offers->sprayProgressClaimBtn, "claimed the can"},
        {offers->sprayProgressUseItBtn, "used the can"}};
    for (const auto& [button, what] : choices)
        if (Tap(button, what)) return true;
    return true;
}

bool AutoplayBot::PlaySettingsPopup() {
    SettingsPopup* popup = ui_->menuPanel ? ui_->menuPanel->settingsPopup : nullptr;
    if (!popup || settingsStep_ == 0 || settingsStep_ >= 5) return false;
    if (screenTime_ < kScreenPause) return true;
    switch (settingsStep_) {
        case 1:
            if (popup->IsShow()) settingsStep_ = 2;
            break;
        case 2:
            if (popup->soundButton && Tap(popup->soundButton->button, "switched the sound off")) settingsStep_ = 3;
            break;
        case 3:
            if (popup->soundButton && Tap(popup->soundButton->button, "switched the sound on")) settingsStep_ = 4;
            break;
        case 4:
            if (Tap(popup->exitButton, "closed the settings")) settingsStep_ = 5;
            break;
    }
    if (!popup->IsShow() && settingsStep_ > 1) settingsStep_ = 5;  // closed some other way
    return settingsStep_ < 5;
}

bool AutoplayBot::PlayRefillPopup() {
    PaintPanel* panel = ui_->paintPanel;
    if (!panel || !panel->fillPopup || !panel->fillPopup->activeInHierarchy()) {
        refillTries_ = 0;
        return false;
    }
    if (fingerDown_) Lift();
    // An empty can: coins when they suffice, else a video.
    if (Tap(panel->fillPopupRefillButton, "refilled the can with coins")) return true;
    if (PellamSDK::Ads::AdManager::rewardedAvailable && refillTries_ < 2 &&
        Tap(panel->fillPopupRewardedButton, "refilled the can with a video")) {
        ++refillTries_;
        return true;
    }
    return false;  // neither: the bot goes on with another can
}

bool AutoplayBot::PlayReview() {
    using Kelm::UI::RateUS::RateUsPanelMiddle;
    RateUsPanelMiddle* panel = RateUsPanelMiddle::instance;
    ReviewSheet* sheet = ReviewSheet::Current();
    const bool panelOpen = panel && panel->IsOpen();
    if (!panelOpen && !sheet) {
        reviewDecided_ = false;
        return false;
    }
    if (fingerDown_) Lift();
    if (!reviewDecided_) {
        reviewDecided_ = true;
        reviewYes_ = Chance(0.75);
        screenTime_ = 0.0f;
    }
    if (sheet) {
        // Some stars and a submit, or now and then not now.
        if (!reviewYes_) {
            Tap(sheet->notNowButton, "said not now to the review sheet");
        } else if (sheet->rating() == 0) {
            const int stars = 3 + static_cast<int>(rng_() % 3);
            Tap(sheet->stars[static_cast<std::size_t>(stars - 1)], "gave the game " + std::to_string(stars) + " stars");
        } else {
            Tap(sheet->submitButton, "submitted the review");
        }
        return true;
    }
    // The panel: its yes leads on to the sheet after a little animation (its buttons shrink away).
    Tap(reviewYes_ ? panel->_yesButton : panel->_noButton,
        reviewYes_ ? "said yes to rating the game" : "said no to rating the game");
    return true;
}

bool AutoplayBot::PlayScreens() {
    // A video plays over everything: the bot watches it to its end.
    if (Kelm::Core::KelmAds::Instance().IsRewardedShowing()) {
        if (fingerDown_) Lift();
        screenTime_ = 0.0f;
        return true;
    }
    if (PlayReview()) return true;
    if (PlaySettingsPopup()) return true;
    if (PlayOrder() || PlayStore() || PlayColorShop() || PlayChestRoom()) {
        if (fingerDown_) Lift();
        return true;
    }
    if (PressClose(ui_->settingsPanel)) return true;
    if (PlayRefillPopup()) return true;
    return PlayOffers();
}
