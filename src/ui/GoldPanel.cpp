/*
 * Turns each currency change into what the coin counter shows. UpdateGold picks the start point
 * from the screen that is open, then either shows the new number or starts MoneySequence, which
 * fires the coins, waits and counts up. _oldCurrency and _newCurrency are shared by these steps,
 * and the running count-up rewrites _oldCurrency as it goes.
 */
#include "ui/GoldPanel.h"

#include <cmath>

#include "game/GameData.h"
#include "game/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/routine/Routine.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "ui/GoldParticleSystem.h"

namespace {
constexpr float kCountUpDelay = 1.75f;
constexpr float kCountUpSeconds = 1.5f;

// A group in mid-fade, say at alpha 0.5, is neither shown nor fully hidden. A null group counts as
// hidden.
bool Shown(const engine::CanvasGroup* group) { return group && group->alpha() == 1.0f; }
bool FullyHidden(const engine::CanvasGroup* group) { return !group || group->alpha() == 0.0f; }
}  // namespace

void GoldPanel::SetVisible(bool visible) {
    isVisible_ = visible;
    if (counterObject) counterObject->SetActive(visible);
}

void GoldPanel::Start() {
    if (!gameData) return;
    _oldCurrency = _newCurrency = gameData->Currency;
    ShowNumber(_oldCurrency);
    subscribed_ = gameData;
    // The handler captures a bare this, so OnDestroy must unsubscribe it; subscribed_ remembers
    // which data object to do that on.
    currencyHandle_ = gameData->OnCurrencyChanged.Subscribe([this](int from, int to) { UpdateGold(from, to); });
}

void GoldPanel::OnDestroy() {
    StopCountUp();
    if (subscribed_) subscribed_->OnCurrencyChanged.Unsubscribe(currencyHandle_);
    subscribed_ = nullptr;
}

std::string GoldPanel::FormatGold(int coins) { return std::to_string(coins); }

// A gain of 100 gives 4 * 2.51 = 10.05, cut to 10, plus 20: 30 sprites. The fifth root keeps large
// gains from flooding the screen.
int GoldPanel::ParticleCount(int gain) {
    return static_cast<int>(4.0f * std::pow(static_cast<float>(gain), 0.2f)) + 20;
}

void GoldPanel::ShowNumber(int coins) {
    if (goldText) goldText->SetText(FormatGold(coins));
}

void GoldPanel::StopCountUp() {
    countUp_.Kill();
    countUp_ = {};
}

void GoldPanel::UpdateGold(int oldCurrency, int newCurrency) {
    // The newest change owns the number: a count-up still running towards an older total stops here.
    StopCountUp();
    _oldCurrency = oldCurrency;
    _newCurrency = newCurrency;
    ShowNumber(oldCurrency);
    if (!IsVisible()) return;

    const bool offerShown = Shown(OfferPanel);
    const bool chestShown = Shown(ChestRoomPanel);
    const bool storeShown = Shown(StorePanel);
    if (offerShown || chestShown || storeShown) {
        // The offer screen wins only while the chest room is fully hidden; otherwise a shown chest
        // room sets the start point. If no branch sets one, the last start point is used again.
        if (offerShown && FullyHidden(ChestRoomPanel)) {
            if (offerStartPos) StartPosUIObject = offerStartPos();
        } else if (chestShown) {
            if (chestRoomStartPos) StartPosUIObject = chestRoomStartPos();
        } else if (storeShown && oldCurrency < newCurrency) {
            if (storeStartPos) StartPosUIObject = storeStartPos();
        }
        if (oldCurrency < newCurrency) {
            engine::StartRoutine(*this, MoneySequence(kCountUpDelay));
            return;
        }
        ShowNumber(newCurrency);
        return;
    }
    if (Shown(ColorShopPanel)) ShowNumber(newCurrency);
}

void GoldPanel::FireParticles() {
    if (!GoldParticleSystem) return;
    // Reads the gain before the count-up starts to move _oldCurrency towards the new total.
    const int count = ParticleCount(_newCurrency - _oldCurrency);
    GoldParticleSystem->StartGoldParticle(StartPosUIObject.x, StartPosUIObject.y, count, [](int) {}, [] {});
}

engine::Routine GoldPanel::MoneySequence(float delay) {
    FireParticles();
    co_await engine::WaitForSeconds(delay);
    // Another gain may have started its own count-up during the wait; stopping it leaves a single
    // tween writing the number.
    StopCountUp();
    countUp_ = engine::TweenManager::To(
                   [this] { return static_cast<float>(_oldCurrency); },
                   [this](float value) {
                       // Writing the value back means a count-up that replaces this one continues
                       // from the number on screen.
                       _oldCurrency = static_cast<int>(std::lround(value));
                       ShowNumber(_oldCurrency);
                   },
                   static_cast<float>(_newCurrency), kCountUpSeconds)
                   .WithGuard(LifeToken())
                   .OnComplete([game = gameManager] {
                       if (game) game->CurrenyIncreaseIsDone.Invoke();
                   });
}
