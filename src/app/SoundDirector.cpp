/*
 * Turns the state of the stages and screens into calls on the sound player. Start finds the
 * managers once, subscribes to spray, sound switch and chest events, and hooks a tap onto every
 * button and toggle. Each LateUpdate first hooks the widgets that woke since the last one, then
 * sets the loop volumes from current state, then compares that state with the previous frame's to
 * fire one-shots, and finally pumps the player. Without a player, nothing is subscribed and
 * LateUpdate does nothing.
 */
#include "app/SoundDirector.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "economy/ChestSlot.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "stages/CutManager.h"
#include "stages/PaintManager.h"
#include "stages/PhysicalButton.h"
#include "stages/ScrapeManager.h"
#include "stages/Scraper.h"
#include "stages/SignatureManager.h"
#include "ui/GoldPanel.h"
#include "ui/MenuPanel.h"
#include "ui/SettingsPopup.h"
#include "ui/UIManager.h"

using engine::SoundSynth;

namespace {
constexpr float kStampDown = 0.01f;  // the stamp's local height when it meets the piece
constexpr float kHumVolume = 0.7f;
constexpr float kFastScrape = 2.5f;  // world units a second: a brisk stroke across the board
constexpr float kHissVolume = 0.6f;

// The number a counter shows ("1,250" reads 1250); -1 when it shows none.
long long ShownNumber(const engine::Text* text) {
    if (!text) return -1;
    std::string digits;
    for (char c : text->text())
        if (c >= '0' && c <= '9') digits.push_back(c);
    // Fifteen digits always fit a long long, so stoll cannot overflow. Signs and points are
    // dropped along with commas: "-5" reads 5.
    if (digits.empty() || digits.size() > 15) return -1;
    return std::stoll(digits);
}
}  // namespace

void AddSoundDirector(engine::Scene& scene, engine::SoundPlayer* player) {
    if (!player) return;
    auto* director = scene.CreateObject("SoundDirector")->AddComponent<SoundDirector>();
    // Set only after the component exists, so Start has to run later than this call to find the
    // player.
    director->player = player;
}

void SoundDirector::Start() {
    engine::Scene& scene = *gameObject()->scene();
    scrape_ = scene.FindObjectOfType<ScrapeManager>(true);
    cut_ = scene.FindObjectOfType<CutManager>(true);
    paint_ = scene.FindObjectOfType<PaintManager>(true);
    signature_ = scene.FindObjectOfType<SignatureManager>(true);
    ui_ = scene.FindObjectOfType<UIManager>(true);
    popup_ = ui_ && ui_->menuPanel ? ui_->menuPanel->settingsPopup : nullptr;
    paintAlive_ = paint_;
    popupAlive_ = popup_;
    if (!player) return;
    player->Start();
    // Button, toggle and chest subscriptions are not removed in OnDestroy, so the callbacks hold a
    // weak reference and check it before use.
    engine::WeakRef<SoundDirector> self(this);
    if (paint_)
        sprayHandle_ = paint_->OnDyeConsuming.Subscribe([self] {
            if (auto* me = self.get()) me->sprayed_ = true;
        });
    if (popup_) {
        // The event only reports later changes, so the switch's present state is applied here.
        player->SetMuted(!popup_->IsSoundOpen());
        soundHandle_ = popup_->OnSoundChanged.Subscribe([self](bool isOpen) {
            if (auto* me = self.get(); me && me->player) me->player->SetMuted(!isOpen);
        });
    }
    for (ChestSlot* slot : scene.FindObjectsOfType<ChestSlot>(true))
        slot->OnOpenedChest.Subscribe([self](int, bool, int) {
            if (auto* me = self.get(); me && me->player) me->player->PlayOneShot(SoundSynth::kChest);
        });
    // Every widget there is now, then each one as it wakes.
    HookButtons();
    wokenHandle_ = engine::Selectable::Woken().Subscribe([self](engine::Selectable* s) {
        if (auto* me = self.get()) me->woken_.push_back(engine::WeakRef<engine::Selectable>(s));
    });
}

void SoundDirector::OnDestroy() {
    // This event is shared by all scenes rather than owned by a widget, so it does not go away
    // with this scene.
    engine::Selectable::Woken().Unsubscribe(wokenHandle_);
    // The scene may have taken them down first.
    if (PaintManager* paint = paintAlive_.get()) paint->OnDyeConsuming.Unsubscribe(sprayHandle_);
    if (SettingsPopup* popup = popupAlive_.get()) popup->OnSoundChanged.Unsubscribe(soundHandle_);
    // The player lives on after the scene, and a loop left at its last volume would carry into the
    // next one.
    if (player) {
        for (const std::string& name : SoundSynth::Names())
            if (SoundSynth::IsLoop(name)) player->SetLoopVolume(name, 0.0f);
    }
}

void SoundDirector::HookButtons() {
    engine::Scene& scene = *gameObject()->scene();
    for (engine::Button* b : scene.FindObjectsOfType<engine::Button>(true)) Hook(b);
    for (engine::Toggle* t : scene.FindObjectsOfType<engine::Toggle>(true)) Hook(t);
}

void SoundDirector::Hook(engine::Selectable* widget) {
    // Woken also reports widgets of other scenes, and a queued widget may have died by now and
    // arrive as null.
    if (!widget || widget->gameObject()->scene() != gameObject()->scene()) return;
    auto it = hooked_.find(widget);
    // The key is only an address, which a new widget can reuse. An expired life token tells that
    // case from a widget already hooked, which must not get a second tap.
    if (it != hooked_.end() && !it->second.expired()) return;
    engine::WeakRef<SoundDirector> self(this);
    auto tap = [self] {
        if (auto* me = self.get(); me && me->player) me->player->PlayOneShot(SoundSynth::kTap);
    };
    if (auto* b = dynamic_cast<engine::Button*>(widget))
        b->onClick.Subscribe(tap);
    else if (auto* t = dynamic_cast<engine::Toggle*>(widget))
        t->onValueChanged.Subscribe([tap](bool on) {
            // Only switching on taps, so moving from one toggle to another sounds once, not twice.
            if (on) tap();
        });
    else
        return;
    hooked_[widget] = widget->LifeToken();
}

void SoundDirector::FollowLoops() {
    float rasp = 0.0f;
    if (scrape_ && scrape_->scraper) {
        // How fast the blade crosses the bark, smoothed over a few frames.
        const engine::Vec3 at = scrape_->scraper->transform().position();
        const float dt = engine::Time::deltaTime();
        if (dt > 0.0f && hasScraperAt_) {
            const float speed = glm::length(at - scraperAt_) / dt;
            // At 60 frames a second the factor is 0.2, so a speed jumping from 0 to 2.5 reads 0.5,
            // then 0.9. The cap at 1 stops a long frame from overshooting.
            scraperSpeed_ += (speed - scraperSpeed_) * std::min(1.0f, dt * 12.0f);
        }
        // Stored even when dt is zero, so a move made while time stands still does not count as
        // speed later.
        scraperAt_ = at;
        hasScraperAt_ = true;
        const Scraper* s = scrape_->scraper;
        if (scrape_->IsGameplayActive() && s->IsTurning) {
            const float spin = s->maxTurnSpeed > 0.0f ? std::clamp(s->currentTurnSpeed / s->maxTurnSpeed, 0.0f, 1.0f) : 1.0f;
            // At full spin a still blade gives 0.3, one at 1.25 units a second 0.65, and 2.5 or
            // faster gives 1.
            rasp = spin * (0.3f + 0.7f * std::clamp(scraperSpeed_ / kFastScrape, 0.0f, 1.0f));
        }
    }
    player->SetLoopVolume(SoundSynth::kRasp, rasp);

    const bool cutting = cut_ && cut_->IsGameplayActive() && cut_->physicalButton && cut_->physicalButton->IsPressed();
    player->SetLoopVolume(SoundSynth::kHum, cutting ? kHumVolume : 0.0f);

    player->SetLoopVolume(SoundSynth::kHiss, sprayed_ ? kHissVolume : 0.0f);
    // Cleared after use, so the hiss stops in the first frame without a dye event.
    sprayed_ = false;
}

void SoundDirector::FollowOneShots() {
    const bool peeling = paint_ && paint_->IsPeeling();
    if (peeling && !wasPeeling_) player->PlayOneShot(SoundSynth::kPeel);
    wasPeeling_ = peeling;

    if (signature_ && signature_->stamp && signature_->stamp->activeInHierarchy()) {
        const float y = signature_->stamp->transform().localPosition().y;
        // Only the downward crossing counts, as from 0.2 to 0.005; a stamp resting on the piece
        // stays silent.
        if (y <= kStampDown && stampY_ > kStampDown && signature_->IsGameplayActive()) player->PlayOneShot(SoundSynth::kStamp);
        stampY_ = y;
    }

    // The counter counts up coin by coin: a tick per step, not faster than a coin can ring.
    coinWait_ = std::max(0.0f, coinWait_ - engine::Time::unscaledDeltaTime());
    const long long shown = ui_ && ui_->goldPanel ? ShownNumber(ui_->goldPanel->goldText) : -1;
    if (shown > shownCoins_ && shownCoins_ >= 0) {
        // Returning before shownCoins_ is updated keeps the rise pending: if 11 has just rung and
        // the counter passes 12 to 13 during the wait, one tick follows for both. Anything added
        // below would be skipped on such frames.
        if (coinWait_ > 0.0f) return;  // heard on a later frame
        player->PlayOneShot(SoundSynth::kCoin);
        coinWait_ = kCoinInterval;
    }
    shownCoins_ = shown;
}

void SoundDirector::LateUpdate() {
    if (!player) return;
    if (!woken_.empty()) {
        std::erase_if(hooked_, [](const auto& entry) { return entry.second.expired(); });
        for (const auto& w : woken_) Hook(w.get());
        woken_.clear();
    }
    FollowLoops();
    FollowOneShots();
    player->Pump();
}
