/*
 * Builds a full-screen ad card and a small fading notice out of UI objects, then drives both from
 * their per-frame Update calls. Show creates the object tree and hands the caller's callback to
 * the overlay. After that the countdown, the close button and teardown each try to end the
 * overlay. The stored callback doubles as the "still running" flag: whichever path comes first
 * takes it and clears it, and later paths find it empty and do nothing. The notice hangs from its
 * own root, so it outlives the card.
 */
#include "platform/services/RewardedVideoOverlay.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageShape.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilders.h"

namespace engine {
namespace {

// Above every screen of the game, the loading overlay included.
constexpr int kSortingOrder = 30000;

// The card's colours: a dark slate card, the video in deep blue, a gold bar.
constexpr Color kCard{0.16f, 0.18f, 0.24f, 1.0f};
constexpr Color kVideo{0.20f, 0.32f, 0.52f, 1.0f};
constexpr Color kTrack{0.08f, 0.09f, 0.12f, 1.0f};
constexpr Color kBar{1.0f, 0.78f, 0.25f, 1.0f};
constexpr Color kWords{0.96f, 0.96f, 0.98f, 1.0f};
constexpr Color kSoftWords{0.78f, 0.80f, 0.86f, 1.0f};
constexpr Color kCloseButton{0.86f, 0.86f, 0.88f, 1.0f};

// Where the card's parts sit, from the middle of the screen (canvas units).
constexpr Vec2 kMiddle{0.5f, 0.5f};
// Reading each position as a box's centre, the card spans y from -480 to 560. The title, video,
// bar, countdown and hint stack inside it without overlapping, so moving or enlarging one means
// checking its neighbours.
constexpr Vec2 kCardAt{0.0f, 40.0f}, kCardSize{980.0f, 1040.0f};
constexpr Vec2 kTitleAt{0.0f, 470.0f}, kTitleSize{900.0f, 90.0f};
constexpr Vec2 kScreenAt{0.0f, 150.0f}, kScreenSize{900.0f, 506.0f};
constexpr Vec2 kBarAt{0.0f, -190.0f}, kBarSize{860.0f, 40.0f};
constexpr Vec2 kCountAt{0.0f, -290.0f}, kCountSize{900.0f, 110.0f};
constexpr Vec2 kHintAt{0.0f, -390.0f}, kHintSize{900.0f, 70.0f};
// Sits below the card: its top edge is -600 + 75 = -525, against the card's bottom edge at -480.
constexpr Vec2 kNoticeAt{0.0f, -600.0f}, kNoticeSize{960.0f, 150.0f};

// Rounds up, so 4.2 seconds left reads "Reward in 5" and 0 appears only once the time is used up.
// A negative remainder also reads 0.
std::string CountdownText(double remaining) {
    int whole = static_cast<int>(std::ceil(std::max(0.0, remaining)));
    return "Reward in " + std::to_string(whole);
}

// Reuses an Image already on the object instead of adding a second one, but adds an ImageShape
// every time, so call it once per object.
Image* Shape(GameObject* o, Color colour, UiShape shape, float radius = -1.0f) {
    auto* image = o->GetComponent<Image>() ? o->GetComponent<Image>() : o->AddComponent<Image>();
    image->SetColor(colour);
    auto* look = o->AddComponent<ImageShape>();
    look->shape = shape;
    look->radius = radius;
    return image;
}

}  // namespace

RewardedVideoOverlay* RewardedVideoOverlay::Show(Scene& scene, const std::string& networkName, double seconds,
                                                 std::function<void(bool, bool)> finished) {
    auto* root = RectTransform::CreateObject(scene, "RewardedVideoOverlay");
    GameObject* o = root->gameObject();
    auto* canvas = o->AddComponent<Canvas>();
    canvas->SetSortingOrder(kSortingOrder);
    scene.DontDestroyOnLoad(o);

    // The backdrop takes every press so nothing of the game reacts behind the video.
    // It is a screen of its own (a group over the whole canvas), so screenshots name it.
    auto* back = RectTransform::CreateObject(scene, "VideoBackdrop", root);
    back->StretchToParent();
    back->gameObject()->AddComponent<Image>()->SetColor({0.04f, 0.04f, 0.06f, 0.92f});
    back->gameObject()->AddComponent<CanvasGroup>();

    auto* card = MakeBox(scene, "Card", root, kMiddle, kCardAt, kCardSize);
    // Not a raycast target, so a press on the bare card is left to the backdrop behind it.
    Shape(card->gameObject(), kCard, UiShape::Card, 40.0f)->SetRaycastTarget(false);
    auto* title = MakeBox(scene, "Title", root, kMiddle, kTitleAt, kTitleSize);
    AddWords(title->gameObject(), "Ad - " + networkName, 56, kWords);

    // The video itself: a tap on it counts as a click on the ad.
    auto* screen = MakeBox(scene, "Screen", root, kMiddle, kScreenAt, kScreenSize);
    Shape(screen->gameObject(), kVideo, UiShape::Pill, 24.0f);
    auto* pictureButton = screen->gameObject()->AddComponent<Button>();
    auto* brand = RectTransform::CreateObject(scene, "Brand", screen);
    brand->StretchToParent();
    AddWords(brand->gameObject(), networkName, 72, kWords);

    auto* track = MakeBox(scene, "Progress", root, kMiddle, kBarAt, kBarSize);
    Shape(track->gameObject(), kTrack, UiShape::Pill)->SetRaycastTarget(false);
    auto* fill = RectTransform::CreateObject(scene, "Fill", track);
    fill->StretchToParent();
    auto* bar = Shape(fill->gameObject(), kBar, UiShape::Pill);
    bar->SetRaycastTarget(false);
    bar->SetType(ImageType::Filled);
    bar->SetFillMethod(FillMethod::Horizontal);
    // Starts empty; Update raises the fill towards 1 as the time runs down.
    bar->SetFillAmount(0.0f);

    auto* count = MakeBox(scene, "Countdown", root, kMiddle, kCountAt, kCountSize);
    auto* overlay = o->AddComponent<RewardedVideoOverlay>();
    overlay->countdown_ = AddWords(count->gameObject(), CountdownText(seconds), 72, kWords);
    overlay->progress_ = bar;
    auto* hint = MakeBox(scene, "Hint", root, kMiddle, kHintAt, kHintSize);
    AddWords(hint->gameObject(), "Watch to the end to get your reward", 40, kSoftWords);

    // Anchored to the top right corner, unlike the other boxes, which are placed from the middle.
    auto* close = MakeBox(scene, "CloseButton", root, {1.0f, 1.0f}, {-40.0f, -60.0f}, {220.0f, 120.0f});
    Shape(close->gameObject(), kCloseButton, UiShape::Button);
    auto* closeButton = close->gameObject()->AddComponent<Button>();
    MakeWords(scene, close, "Close", 56, {0.1f, 0.1f, 0.1f, 1.0f});

    overlay->remaining_ = seconds;
    overlay->length_ = seconds;
    // Update and Finish do nothing while finished_ is empty, so the overlay only starts to count
    // once this is set. Passing an empty callback would leave the card up with a frozen countdown.
    overlay->finished_ = std::move(finished);
    closeButton->onClick.Subscribe([overlay] { overlay->Close(); });
    pictureButton->onClick.Subscribe([overlay] { overlay->Click(); });
    return overlay;
}

void RewardedVideoOverlay::Close() {
    const bool watched = remaining_ <= 0.0;
    // Must come before Finish, which destroys the object the scene is reached through. Testing
    // finished_ keeps a second Close from showing another notice.
    if (!watched && finished_ && gameObject()) RewardedVideoNotice::Show(*gameObject()->scene(), kClosedEarly);
    Finish(watched);
}

void RewardedVideoOverlay::Update() {
    if (!finished_) return;
    // Real time: a paused or slowed game does not stretch the video.
    remaining_ -= Time::unscaledDeltaTime();
    if (countdown_) countdown_->SetText(CountdownText(remaining_));
    // The length check avoids dividing by zero. With 7.5 of 30 seconds left the fill is 1 - 7.5 /
    // 30 = 0.75, and a last frame that overshoots still gives exactly 1.
    if (progress_ && length_ > 0.0)
        progress_->SetFillAmount(static_cast<float>(1.0 - std::max(0.0, remaining_) / length_));
    if (remaining_ <= 0.0) Finish(true);
}

// Covers teardown from outside, such as the scene going away. After a normal Finish the callback
// is already gone, so nothing is reported twice.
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
    // A moved-from std::function has no guaranteed state, so it is emptied explicitly. This
    // happens before Destroy and the callback, so OnDestroy or a nested Close finds nothing left
    // to run.
    finished_ = nullptr;
    engine::Destroy(gameObject());
    done(watched, clicked_);
}

RewardedVideoNotice* RewardedVideoNotice::Show(Scene& scene, const std::string& words) {
    auto* root = RectTransform::CreateObject(scene, "RewardedVideoNotice");
    GameObject* o = root->gameObject();
    o->AddComponent<Canvas>()->SetSortingOrder(kSortingOrder);
    scene.DontDestroyOnLoad(o);
    auto* group = o->AddComponent<CanvasGroup>();
    group->SetBlocksRaycasts(false);  // the game goes on under it
    group->SetInteractable(false);
    auto* box = MakeBox(scene, "Notice", root, kMiddle, kNoticeAt, kNoticeSize);
    Shape(box->gameObject(), kCard, UiShape::Card)->SetRaycastTarget(false);
    auto* text = RectTransform::CreateObject(scene, "Text", box);
    text->StretchToParent();
    AddWords(text->gameObject(), words, 48, kWords);
    return o->AddComponent<RewardedVideoNotice>();
}

void RewardedVideoNotice::Update() {
    shown_ += Time::unscaledDeltaTime();
    const double left = kShownSeconds - shown_;
    // Stays opaque until the last kFadeSeconds, then fades linearly: at 2.3 seconds shown, 0.2 are
    // left and alpha is 0.2 / 0.4 = 0.5.
    if (auto* group = GetComponent<CanvasGroup>())
        group->SetAlpha(static_cast<float>(std::clamp(left / kFadeSeconds, 0.0, 1.0)));
    if (left <= 0.0) engine::Destroy(gameObject());
}

}  // namespace engine
