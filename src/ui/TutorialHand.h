#pragma once
// A drawn hand that shows the gesture a stage wants: a drag over the bark,
// a hold on the cut button, a drag over the stencil, a tap on "Done". It
// shows at once the first time a player meets a gesture, and again whenever
// the player leaves the screen untouched for a few seconds in a stage; it
// goes at the first touch. Which gestures a player has been shown is kept
// in the preferences, so a returning player is only reminded when idle.
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/math/MathTypes.h"

namespace engine {
class Button;
class RectTransform;
class Text;
}  // namespace engine

class CutManager;
class GameManager;

class TutorialHand : public engine::Component {
public:
    enum class Gesture { None = -1, Scrape = 0, Cut = 1, Spray = 2, Confirm = 3 };

    static constexpr const char* kSeenKey = "TutorialsSeen";  // one bit per gesture shown and answered
    static constexpr const char* kPicture = "TutorialHand";
    static constexpr float kIdleSeconds = 3.0f;   // untouched this long in a stage: shown again
    static constexpr float kDragReach = 170.0f;   // canvas units either side of the target
    static constexpr float kDragPeriod = 1.6f;    // seconds there and back
    static constexpr float kPressPeriod = 1.2f;   // one press and release (hold, tap)

    // Scene references (set by the scene builder; any may be null).
    GameManager* gameManager = nullptr;
    engine::RectTransform* area = nullptr;     // stretched over the canvas: the hand's coordinates
    engine::RectTransform* hand = nullptr;     // anchored at the area's bottom-left, pivot at the fingertip
    engine::RectTransform* caption = nullptr;  // the words that go with the gesture
    engine::Text* captionText = nullptr;
    engine::Button* confirmButton = nullptr;   // the paint panel's "Done"
    std::function<bool()> covered;             // a screen is open over the stage

    // Draws the hand picture under kPicture (when first shown).
    static void RegisterPicture();
    static std::string CaptionFor(Gesture g);  // empty: the hand goes without words
    static bool Seen(Gesture g);

    Gesture CurrentGesture() const;
    Gesture ShownGesture() const { return shown_ ? gesture_ : Gesture::None; }
    bool IsShown() const { return shown_; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void MarkSeen(Gesture g);
    void Show(bool on);
    void Place(float dt);
    bool Target(engine::Vec2& at);

    Gesture gesture_ = Gesture::None;
    bool shown_ = false;
    bool cuttingAllowed_ = false;
    float idle_ = 0.0f;
    float clock_ = 0.0f;
    float clearAbove_ = 0.0f;  // how far above the target its widget reaches
    engine::WeakRef<CutManager> cut_;  // may go first when the scene is torn down
    engine::EventHandle cutHandle_;
};
