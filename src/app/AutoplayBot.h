#pragma once
// A bot that plays Burl the way a player's fingers would, for the headless demo
// and for watching a window without touching it: it drags over the bark until
// it is scraped, holds the laser button until the cut is done, sprays every
// stencil and confirms it, and closes the finish show. Where a stage waits for
// a screen the game does not show yet (the scrape and paint panels, the offer
// screen), the bot does that screen's part: it lets the stage begin, picks a
// colour, lays the stencil on the piece and ends the finish show.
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
class FinishManager;
class LevelManager;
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
    void PlayFinish();
    // A finger on the screen point whose tool ray (shifted by `offset` screen heights) meets `world`.
    void FingerAt(engine::Vec3 world, engine::Vec2 offset);
    void Lift();
    void Say(const std::string& what) const;

    GameManager* game_ = nullptr;
    ScrapeManager* scrape_ = nullptr;
    CutManager* cut_ = nullptr;
    PaintManager* paint_ = nullptr;
    FinishManager* finish_ = nullptr;
    LevelManager* levels_ = nullptr;

    int state_ = -1;           // the game state last seen
    float stateTime_ = 0.0f;   // seconds in it
    bool fingerDown_ = false;
    engine::Vec2 finger_{0.0f, 0.0f};
    int step_ = 0;             // progress through the stage's moves
    float stepTime_ = 0.0f;
    int layerSent_ = -1, layerPainted_ = -1;
    bool turnFinished_ = false;
    int levelsPlayed_ = 0;
    engine::EventHandle layerHandle_{}, turnHandle_{};
};

// Adds the bot to a freshly built game scene.
void AddAutoplayBot(engine::Scene& scene);
