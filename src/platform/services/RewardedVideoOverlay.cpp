/*
 * Builds a full-screen panel out of UI objects, counts its time down each frame and reports once
 * how the video ended. Show creates the objects and hands the callback to the component on the
 * root. The countdown and the close button both end in Finish, while a teardown from elsewhere
 * ends in OnDestroy. The stored callback doubles as the running flag: whoever takes it out first
 * does the reporting.
 */
#include "platform/services/RewardedVideoOverlay.h"

#include <cmath>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilders.h"

namespace engine {
namespace {

// Above every screen of the game, the loading overlay included.
constexpr int kSortingOrder = 30000;

// Rounds up, so 4.2 shows as 5 and 0 appears only once the time is up; the clamp covers the last
// frame, which can overshoot below zero.
std::string CountdownText(double remaining) {
    int whole = static_cast<int>(std::ceil(std::max(0.0, remaining)));
    return "Reward in " + std::to_string(whole);
}

}  // namespace

RewardedVideoOverlay* RewardedVideoOverlay::Show(Scene& scene, const std::string& networkName, double seconds,
                                                 std::function<void(bool, bool)> finished) {
    auto* root = RectTransform::CreateObject(scene, "RewardedVideoOverlay");
    GameObject* o = root->gameObject();
    auto* canvas = o->AddComponent<Canvas>();
    canvas->SetSortingOrder(kSortingOrder);
    // A scene change during the video must not remove the panel before the countdown ends.
    scene.DontDestroyOnLoad(o);

    // The backdrop takes every press so nothing of the game reacts behind the video.
    // It is a screen of its own (a group over the whole canvas), so screenshots name it.
    auto* back = RectTransform::CreateObject(scene, "VideoBackdrop", root);
    back->StretchToParent();
    back->gameObject()->AddComponent<Image>()->SetColor({0.04f, 0.04f, 0.06f, 0.97f});
    back->gameObject()->AddComponent<CanvasGroup>();

    auto* screen = MakeBox(scene, "Screen", root, {0.5f, 0.5f}, {0.0f, 120.0f}, {960.0f, 540.0f});
    auto* picture = screen->gameObject()->AddComponent<Image>();
    picture->SetColor({0.20f, 0.32f, 0.52f, 1.0f});
    auto* pictureButton = screen->gameObject()->AddComponent<Button>();
    auto* title = RectTransform::CreateObject(scene, "Title", screen);
    title->StretchToParent();
    AddWords(title->gameObject(), "Ad - " + networkName, 64, Color::White());

    auto* count = MakeBox(scene, "Countdown", root, {0.5f, 0.5f}, {0.0f, -330.0f}, {900.0f, 120.0f});
    // The component sits on the root, so the object that Finish destroys is the parent of
    // everything built here.
    auto* overlay = o->AddComponent<RewardedVideoOverlay>();
    overlay->countdown_ = AddWords(count->gameObject(), CountdownText(seconds), 72, Color::White());

    auto* close = MakeBox(scene, "CloseButton", root, {1.0f, 1.0f}, {-40.0f, -60.0f}, {200.0f, 120.0f});
    close->gameObject()->AddComponent<Image>()->SetColor({0.85f, 0.85f, 0.85f, 1.0f});
    auto* closeButton = close->gameObject()->AddComponent<Button>();
    MakeWords(scene, close, "Close", 56, {0.1f, 0.1f, 0.1f, 1.0f});

    overlay->remaining_ = seconds;
    overlay->finished_ = std::move(finished);
    closeButton->onClick.Subscribe([overlay] { overlay->Close(); });
    pictureButton->onClick.Subscribe([overlay] { overlay->Click(); });
    return overlay;
}

// Counts as watched only when no time is left, for example after Show with 0 seconds and a press
// before the first Update.
void RewardedVideoOverlay::Close() { Finish(remaining_ <= 0.0); }

void RewardedVideoOverlay::Update() {
    if (!finished_) return;
    // Real time: a paused or slowed game does not stretch the video.
    remaining_ -= Time::unscaledDeltaTime();
    if (countdown_) countdown_->SetText(CountdownText(remaining_));
    if (remaining_ <= 0.0) Finish(true);
}

void RewardedVideoOverlay::OnDestroy() {
    if (finished_) {
        auto done = std::move(finished_);
        finished_ = nullptr;
        done(false, clicked_);
    }
}

void RewardedVideoOverlay::Finish(bool watched) {
    if (!finished_) return;
    auto done = std::move(finished_);
    // A moved-from std::function has an unspecified state, so it is cleared by hand; a second
    // Finish or the coming OnDestroy then finds nothing to call.
    finished_ = nullptr;
    engine::Destroy(gameObject());
    done(watched, clicked_);
}

}  // namespace engine
