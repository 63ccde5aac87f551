#pragma once
// A bot that plays Burl the way a player's fingers would, for the headless demo,
// for whole-game runs and for watching a window without touching it: it presses
// Play on the menu, drags over the bark until it is scraped, holds the laser
// button until the cut is done, picks a can for every layer on the paint panel
// (refilling an empty one with coins, or else a video), sprays the stencil and
// confirms it, and sells the piece on the offer screen, now and then for the
// double-coins video. It answers the customer's order card, buys in the store
// and the colour shop when it can afford to, opens chests while it holds keys,
// and once a run opens the settings popup and switches the sound off and on
// again. Its choices come from its own generator, seeded from the game's seed
// without drawing from it, so a seed replays the same run. It needs the game
// scene with its screens.
#include <random>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/math/MathTypes.h"

namespace engine {
class Scene;
}
class GameManager;
class ScrapeManager;
class CutManager;
class PaintManager;
class LevelManager;
class UIManager;
class BaseUIPanel;
class ColorPickButton;
enum class GameState;
namespace engine {
class Selectable;
}

class AutoplayBot : public engine::Component {
public:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    int levelsPlayed() const { return levelsPlayed_; }
    // Whether the bot presses accept on the consent window (not when the run waits on it).
    bool acceptsConsent = true;

private:
    void Enter(GameState state);
    void AnswerConsentWindow();
    void PlayMenu();
    void PlayScrape();
    void PlayCut();
    void PlayPaint();
    void PickColour(int layer);
    // Works a screen that opened on top (store, colour shop, chest room, order
    // card, settings, the offer screen); true while such a screen is up.
    bool PlayScreens();
    bool PlayOrder();
    bool PlayStore();
    bool PlayColorShop();
    bool PlayChestRoom();
    bool PlayOffers();
    bool PlaySettingsPopup();
    bool PlayRefillPopup();
    bool PlayReview();  // the rate-us panel and the store's review sheet
    bool PressClose(BaseUIPanel* panel);
    bool Chance(double p);
    // Presses when the screen has been looked at long enough; true when the press landed.
    bool Tap(engine::Selectable* target, const std::string& what);
    // A finger on the screen point whose tool ray (shifted by `offset` screen heights) meets `world`.
    void FingerAt(engine::Vec3 world, engine::Vec2 offset);
    void Lift();
    void Say(const std::string& what) const;

    GameManager* game_ = nullptr;
    ScrapeManager* scrape_ = nullptr;
    CutManager* cut_ = nullptr;
    PaintManager* paint_ = nullptr;
    LevelManager* levels_ = nullptr;
    UIManager* ui_ = nullptr;
    float screenTime_ = 0.0f;  // seconds since a screen on top was last pressed
    int lastState_ = -1;

    int state_ = -1;           // the game state last seen
    float stateTime_ = 0.0f;   // seconds in it
    bool fingerDown_ = false;
    engine::Vec2 finger_{0.0f, 0.0f};
    int step_ = 0;             // 1 once Play was pressed on this menu visit
    float stepTime_ = 0.0f;
    int layerSent_ = -1, layerPainted_ = -1;
    int levelsPlayed_ = 0;
    std::mt19937_64 rng_;
    bool orderAnswerPicked_ = false, acceptOrder_ = false;
    int storeVisitBought_ = 0;       // 1 once this store visit tried to buy
    bool colorShopTried_ = false;    // this colour-shop visit tried to buy
    bool orderVideoTried_ = false;   // this order card tried the video accept
    bool offerVideoDecided_ = false, offerWantsVideo_ = false;  // this sale's double-coins choice
    int chestDecidedFor_ = -1;       // the chest count the last key decision was made at
    bool chestWantsKey_ = false;
    int settingsStep_ = 0;           // 0 not yet, 1..4 the popup round, 5 done
    int refillTries_ = 0;
    float consentSeen_ = 0.0f;       // seconds the consent window has been up
    int canShift_ = 0;               // cans skipped because they ran dry
    bool refillAsked_ = false;       // the picked can's refill was asked for
    bool reviewDecided_ = false, reviewYes_ = false;  // this prompt's answer
    engine::WeakRef<ColorPickButton> selectedCan_;
    engine::WeakRef<PaintManager> paintAlive_;
    engine::EventHandle layerHandle_{};
};

// Adds the bot to a freshly built game scene; without acceptsConsent it leaves
// the consent window open for whoever sits at the screen.
AutoplayBot* AddAutoplayBot(engine::Scene& scene, bool acceptsConsent = true);
