#pragma once
// A bot that plays Burl the way a player's fingers would, for the headless demo
// and for watching a window without touching it: it presses Play on the menu,
// drags over the bark until it is scraped, holds the laser button until the cut
// is done, picks a can for every layer on the paint panel, sprays the stencil and
// confirms it, and sells the piece on the offer screen, closing whatever screen
// opens on top. It needs the game scene with its screens.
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
enum class GameState;

class AutoplayBot : public engine::Component {
public:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    int levelsPlayed() const { return levelsPlayed_; }

private:
    void Enter(GameState state);
    void PlayMenu();
    void PlayScrape();
    void PlayCut();
    void PlayPaint();
    void PickColour(int layer);
    // Closes a screen that opened on top (store, colour shop, chest room, order,
    // settings) and works the offer screen; true while such a screen is up.
    bool PlayScreens();
    bool PressClose(BaseUIPanel* panel);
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
    engine::EventHandle layerHandle_{};
};

// Adds the bot to a freshly built game scene.
void AddAutoplayBot(engine::Scene& scene);
