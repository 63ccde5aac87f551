#pragma once
// The coin counter in the corner of the screen. It follows the player's coins:
// a gain made on the offer screen, in the chest room or in the store sends a
// burst of coins flying from where it was earned to the counter, and 1.75 s
// later the number counts up to the new total over 1.5 s. Spending, and any
// change while the colour shop is open, shows the new number at once; a gain
// anywhere else waits for the next change. The screen flow switches the
// counter's visibility.
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/math/MathTypes.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/tween/Tween.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Routine;
class Text;
}  // namespace engine

namespace GameUI {
class GoldParticleSystem;
}

class GameData;
class GameManager;

class GoldPanel : public engine::Component {
public:
    engine::GameObject* counterObject = nullptr;  // what is shown or hidden; set in the scene

    // The visibility groups of the four screens the counter watches: a screen counts as shown when
    // its group's alpha is exactly 1 (the chest room counts as hidden when its alpha is exactly 0).
    engine::CanvasGroup* StorePanel = nullptr;
    engine::CanvasGroup* OfferPanel = nullptr;
    engine::CanvasGroup* ColorShopPanel = nullptr;
    engine::CanvasGroup* ChestRoomPanel = nullptr;
    engine::Text* goldText = nullptr;  // the number
    GameUI::GoldParticleSystem* GoldParticleSystem = nullptr;

    // Where coins earned on each screen fly from (world positions, read when the coins are earned).
    std::function<engine::Vec3()> offerStartPos;
    std::function<engine::Vec3()> chestRoomStartPos;
    std::function<engine::Vec3()> storeStartPos;

    // The player data and the game told when a count-up ends (set by the scene builder).
    GameData* gameData = nullptr;
    GameManager* gameManager = nullptr;

    engine::Vec3 StartPosUIObject{0.0f};  // where the coins fly from; kept from the last time it was set
    int _oldCurrency = 0;  // the shown value
    int _newCurrency = 0;  // the target of the count-up

    bool IsVisible() const { return isVisible_; }
    void SetVisible(bool visible);

    void Start() override;
    void OnDestroy() override;

    // Listens to the player data's currency change (from, to).
    void UpdateGold(int oldCurrency, int newCurrency);
    // Fires a burst sized to the gain from StartPosUIObject.
    void FireParticles();
    // Sprites for a gain: trunc(4 * gain^0.2) + 20.
    static int ParticleCount(int gain);

    // What the number shows for a coin balance.
    static std::string FormatGold(int coins);

private:
    engine::Routine MoneySequence(float delay);
    void ShowNumber(int coins);
    void StopCountUp();

    bool isVisible_ = false;
    GameData* subscribed_ = nullptr;
    engine::EventHandle currencyHandle_;
    engine::Tween countUp_;
};
