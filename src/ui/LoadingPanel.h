#pragma once
// The overlay that covers the screen while the game loads: "Loading" with
// dots that come and go in 3-second cycles, until loading finishes; then it
// fades out in 0.3 s and its object is deactivated. Not a screen panel.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/routine/Routine.h"
#include "platform/routine/RoutineScheduler.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine

class LoadingPanel : public engine::Component {
public:
    static constexpr float kDotCycle = 3.0f;
    static constexpr float kFadeDuration = 0.3f;

    // False while the overlay animates, true from the moment loading finishes.
    static bool IsLoadingFinished;

    engine::Text* loadingText = nullptr;
    engine::CanvasGroup* canvasGroup = nullptr;  // taken from the object on the first frame
    engine::RoutineHandle dotAnimation;

    // "Loading" and its dots for an elapsed time t of a cycle.
    static const char* TextFor(float t);

    void Hide();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine DotLoop();

    engine::EventHandle loadingHandle_;
    bool hidden_ = false;
};
