/*
 * Animates the loading text and takes the overlay away once GameManager reports that loading has
 * finished. Awake ties that event to Hide, Start shows the overlay and runs DotLoop, and Hide
 * stops the dots, fades the group and deactivates the object. The event may come before Start, so
 * hidden_ tells Start to leave a finished overlay alone.
 */
#include "ui/LoadingPanel.h"

#include <cmath>

#include "game/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "ui/TimedUpdateRunner.h"

bool LoadingPanel::IsLoadingFinished = false;

const char* LoadingPanel::TextFor(float t) {
    // The texts repeat every 2 s within the 3 s cycle: t = 2.6 gives f = 0.6, so one dot shows
    // again.
    const float f = std::fmod(t, 2.0f);
    if (f < 0.5f) return "Loading";
    if (f < 1.0f) return "Loading.";
    if (f < 1.5f) return "Loading..";
    return "Loading...";
}

void LoadingPanel::Awake() {
    engine::WeakRef<LoadingPanel> self(this);
    loadingHandle_ = GameManager::LoadingFinishedEvent.Subscribe([self] {
        if (auto* me = self.get()) me->Hide();
    });
}

void LoadingPanel::OnDestroy() {
    GameManager::LoadingFinishedEvent.Unsubscribe(loadingHandle_);
    loadingHandle_ = {};
}

void LoadingPanel::Start() {
    if (!canvasGroup) canvasGroup = GetComponent<engine::CanvasGroup>();
    if (hidden_) return;  // loading finished before the overlay's first frame
    if (canvasGroup) canvasGroup->SetAlpha(1.0f);
    IsLoadingFinished = false;
    engine::StartRoutine(*this, DotLoop());
}

engine::Routine LoadingPanel::DotLoop() {
    engine::WeakRef<LoadingPanel> self(this);
    while (true) {
        if (auto* runner = TimedUpdateRunner::Instance())
            dotAnimation = runner->UpdateForSeconds(kDotCycle, [self](float t) {
                if (auto* me = self.get(); me && me->loadingText) me->loadingText->SetText(TextFor(t));
            });
        co_await engine::WaitForSeconds(kDotCycle);
    }
}

void LoadingPanel::Hide() {
    if (hidden_) return;
    hidden_ = true;
    // Hide can run before Start has fetched the group, so it fetches it here too.
    if (!canvasGroup) canvasGroup = GetComponent<engine::CanvasGroup>();
    auto* runner = TimedUpdateRunner::Instance();
    if (runner) runner->Stop(dotAnimation);
    dotAnimation = {};
    engine::StopAllRoutines(*this);
    IsLoadingFinished = true;
    engine::WeakRef<LoadingPanel> self(this);
    auto done = [self] {
        if (auto* me = self.get()) me->gameObject()->SetActive(false);
    };
    // Without a runner nothing can drive the fade, so the object goes at once.
    if (!runner) {
        done();
        return;
    }
    runner->UpdateForSeconds(
        kFadeDuration,
        [self](float t) {
            if (auto* me = self.get(); me && me->canvasGroup) me->canvasGroup->SetAlpha(1.0f - t / kFadeDuration);
        },
        done);
}
