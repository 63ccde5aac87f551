/*
 * Points a drawn hand, with an optional caption, at the spot where the current game state wants a
 * touch. Update asks CurrentGesture each frame what the stage accepts, restarts the timers when
 * that changes, and decides from the stored seen bits and the untouched time whether the hand is
 * wanted. Show then switches the objects on or off, and Place animates them around the point that
 * Target works out in the area's coordinates. The picture is built in code from polygons, by a
 * maker that RegisterPicture hands to GameSprites.
 */
#include "ui/TutorialHand.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/GameManager.h"
#include "game/GameSprites.h"
#include "game/GameState.h"
#include "game/LevelManager.h"
#include "game/VectorPicture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/math/Camera.h"
#include "platform/render/Texture2D.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "stages/CutManager.h"
#include "stages/PaintManager.h"
#include "stages/PhysicalButton.h"
#include "stages/ScrapeManager.h"

using engine::Color;
using engine::Vec2;
using Polygon = VectorPicture::Polygon;
constexpr auto RoundRect = &VectorPicture::RoundRect;

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kPictureSize = 192;

// Rotates counter-clockwise for positive angles with y up: about the origin, (1, 0) turned by pi/2
// becomes (0, 1). The polygon is taken by value, so the caller's copy keeps its shape.
Polygon Turn(Polygon p, Vec2 about, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    for (auto& v : p) {
        // The offset is taken before v is overwritten, so both new coordinates come from the old
        // point.
        const Vec2 d = v - about;
        v = about + Vec2(d.x * c - d.y * s, d.x * s + d.y * c);
    }
    return p;
}

// A pointing hand in a unit square, y up: the index finger up, its tip at
// (0.38, 0.97), three fingers curled on the palm, the thumb out to the left,
// a cuff at the wrist. `grow` widens every part (for the outline).
std::vector<Polygon> HandShapes(float grow) {
    // Growing the corner radius along with the box keeps the rim equally wide around the corners.
    // With grow 0.03 the index finger spans x 0.27 to 0.49 with radius 0.11, still half its width,
    // so its tip stays round.
    auto box = [grow](Vec2 lo, Vec2 hi, float r) {
        return RoundRect(lo - Vec2(grow), hi + Vec2(grow), r + grow);
    };
    std::vector<Polygon> out;
    out.push_back(box({0.30f, 0.42f}, {0.46f, 0.96f}, 0.08f));  // index finger
    out.push_back(box({0.28f, 0.10f}, {0.80f, 0.58f}, 0.15f));  // palm
    out.push_back(box({0.45f, 0.40f}, {0.60f, 0.64f}, 0.07f));  // curled fingers
    out.push_back(box({0.58f, 0.38f}, {0.71f, 0.60f}, 0.065f));
    out.push_back(box({0.69f, 0.35f}, {0.80f, 0.53f}, 0.055f));
    // The box is widened before it is turned, so the thumb's outline tilts with it.
    out.push_back(Turn(box({0.12f, 0.30f}, {0.36f, 0.43f}, 0.065f), {0.32f, 0.36f}, 0.7f));  // thumb
    return out;
}

std::shared_ptr<engine::Texture2D> DrawHand() {
    auto picture = VectorPicture::Make(kPictureSize, kPictureSize, TutorialHand::kPicture, Color::Clear());
    const Vec2 lo{0.0f, 0.0f}, hi{1.0f, 1.0f};
    const Color ink{0.30f, 0.17f, 0.10f, 1.0f};
    const Color skin{1.00f, 0.96f, 0.88f, 1.0f};
    const Color crease{0.85f, 0.74f, 0.62f, 1.0f};
    const Color cuff{0.93f, 0.36f, 0.22f, 1.0f};
    // A soft shadow below and to the right, the outline, then the hand.
    std::vector<Polygon> shadow = HandShapes(0.02f);
    for (auto& p : shadow)
        for (auto& v : p) v += Vec2(0.03f, -0.03f);
    VectorPicture::Fill(*picture, lo, hi, shadow, Color{0.1f, 0.05f, 0.02f, 0.3f});
    // Later fills cover earlier ones, so the order matters: the ink shapes are 0.03 larger than
    // the skin drawn over them, and the uncovered rim is the outline.
    VectorPicture::Fill(*picture, lo, hi, HandShapes(0.03f), ink);
    VectorPicture::Fill(*picture, lo, hi, {RoundRect({0.30f, 0.0f}, {0.78f, 0.16f}, 0.04f)}, ink);
    for (const Polygon& part : HandShapes(0.0f)) VectorPicture::Fill(*picture, lo, hi, {part}, skin);
    // Drawn after the skin because the two overlap: the palm starts at y 0.10 and the cuff reaches
    // up to 0.14.
    VectorPicture::Fill(*picture, lo, hi, {RoundRect({0.32f, 0.02f}, {0.76f, 0.14f}, 0.03f)}, cuff);
    // Creases between the curled fingers and at the finger's joint.
    for (float x : {0.595f, 0.70f})
        VectorPicture::Fill(*picture, lo, hi, {VectorPicture::Rect({x - 0.006f, 0.44f}, {x + 0.006f, 0.58f})}, crease);
    VectorPicture::Fill(*picture, lo, hi, {VectorPicture::Rect({0.33f, 0.70f}, {0.43f, 0.712f})}, crease);
    picture->Apply();
    return picture;
}

}  // namespace

void TutorialHand::RegisterPicture() {
    if (!GameSprites::Has(kPicture)) GameSprites::RegisterMaker(kPicture, DrawHand);
}

std::string TutorialHand::CaptionFor(Gesture g) {
    switch (g) {
        case Gesture::Scrape: return "Drag to scrape off the bark";
        case Gesture::Cut: return "";  // the cut panel says it under the button already
        case Gesture::Spray: return "Drag over the stencil to spray";
        case Gesture::Confirm: return "Tap Done to finish the layer";
        // Listed instead of a default, so a compiler that checks enum switches can point out a
        // gesture added without a caption.
        case Gesture::None: break;
    }
    return "";
}

bool TutorialHand::Seen(Gesture g) {
    if (g == Gesture::None) return true;
    // The gesture's value is its bit number. A stored 5 (binary 101) means Scrape and Spray are
    // seen, while Cut gives 5 >> 1 = 2, whose lowest bit is 0. None is -1, not a valid shift, so
    // it has to be answered before this line.
    return (engine::Prefs::GetInt(kSeenKey, 0) >> static_cast<int>(g) & 1) != 0;
}

void TutorialHand::MarkSeen(Gesture g) {
    // A gesture already marked returns here, so touching away an idle reminder writes nothing to
    // the preferences.
    if (g == Gesture::None || Seen(g)) return;
    // Adds one bit and keeps the others: a stored 1 with Spray becomes 1 | 4 = 5.
    engine::Prefs::SetInt(kSeenKey, engine::Prefs::GetInt(kSeenKey, 0) | 1 << static_cast<int>(g));
    engine::Prefs::Save();
}

void TutorialHand::Start() {
    if (CutManager* cut = gameManager ? gameManager->cutManager : nullptr) {
        cut_ = engine::WeakRef<CutManager>(cut);
        // The callback holds this object's pointer, so OnDestroy has to unsubscribe it. The flag
        // starts false and keeps the last value sent, so the Cut gesture cannot appear before the
        // event has reported true.
        cutHandle_ = cut->OnCuttingLineIsDrawn.Subscribe([this](bool drawn) { cuttingAllowed_ = drawn; });
    }
    Show(false);
}

void TutorialHand::OnDestroy() {
    if (CutManager* cut = cut_.get())
        if (cutHandle_) cut->OnCuttingLineIsDrawn.Unsubscribe(cutHandle_);
}

TutorialHand::Gesture TutorialHand::CurrentGesture() const {
    GameManager* game = gameManager;
    // The function is tested before it is called, because calling an empty std::function throws.
    if (!game || (covered && covered())) return Gesture::None;
    switch (game->CurrentGameState()) {
        case GameState::Scrape: {
            const ScrapeManager* scrape = game->scrapeManager;
            if (scrape && scrape->IsGameplayActive() && scrape->DelayedGameplayStarted() && !scrape->IsFinishing() &&
                !scrape->IsFullyPainted())
                return Gesture::Scrape;
            break;
        }
        case GameState::Cut: {
            const CutManager* cut = game->cutManager;
            if (cut && cut->IsGameplayActive() && !cut->IsFinishing() && cuttingAllowed_ && cut->physicalButton &&
                cut->physicalButton->IsEnabled())
                return Gesture::Cut;
            break;
        }
        case GameState::Paint: {
            const PaintManager* paint = game->paintManager;
            if (!paint || !paint->IsGameplayActive() || !paint->CanPaint) break;
            // A button under a hidden parent does not count. Once Done can be pressed, Confirm
            // takes the place of Spray.
            const bool confirmable = confirmButton && confirmButton->gameObject()->activeInHierarchy() &&
                                     confirmButton->interactable();
            return confirmable ? Gesture::Confirm : Gesture::Spray;
        }
        default: break;
    }
    return Gesture::None;
}

void TutorialHand::Update() {
    const Gesture now = CurrentGesture();
    // Both timers restart with the gesture, so idle time gathered in one stage cannot bring up the
    // reminder early in the next.
    if (now != gesture_) {
        gesture_ = now;
        idle_ = 0.0f;
        clock_ = 0.0f;
        Show(false);
    }
    // The hand needs no hiding here: the change to None has already done it above.
    if (now == Gesture::None) return;
    if (engine::Input::touchCount() > 0) {
        // Must run before Show(false) clears shown_. A touch that was already down when the
        // gesture began marks nothing, since the hand had not appeared yet.
        if (shown_) MarkSeen(now);  // the hand goes at the first touch
        Show(false);
        idle_ = 0.0f;
        return;
    }
    const float dt = engine::Time::deltaTime();
    idle_ += dt;
    // An unseen gesture shows on the first untouched frame, a seen one after 3 seconds. idle_
    // keeps growing while the hand is up, so it stays wanted until a touch or a change of gesture.
    const bool wanted = !Seen(now) || idle_ >= kIdleSeconds;
    // Only the step from hidden to shown restarts the animation, so this test has to come before
    // Show sets shown_.
    if (wanted && !shown_) {
        clock_ = 0.0f;
        if (captionText) captionText->SetText(CaptionFor(now));
    }
    Show(wanted);
    if (shown_) Place(dt);
}

void TutorialHand::Show(bool on) {
    // Set even when no hand object is wired, so ShownGesture and the seen bits do not depend on
    // the picture. The comparisons below avoid repeated SetActive calls, as Update comes here
    // every frame.
    shown_ = on;
    if (hand && hand->gameObject()->activeSelf() != on) hand->gameObject()->SetActive(on);
    const bool words = on && !CaptionFor(gesture_).empty();
    if (caption && caption->gameObject()->activeSelf() != words) caption->gameObject()->SetActive(words);
}

// Where the gesture happens, in the area's units from its bottom-left.
bool TutorialHand::Target(Vec2& at) {
    GameManager* game = gameManager;
    if (!game || !area) return false;
    const engine::Rect r = area->rect();
    // Only Confirm sets this, so a value left from an earlier gesture would push the caption too
    // high.
    clearAbove_ = 0.0f;
    // Scales viewport fractions to the area's size: (0.5, 0.25) in a 1080 by 1920 area gives (540,
    // 480). Without a main camera it returns false and leaves `at` alone.
    auto fromWorld = [&](engine::Vec3 world) {
        engine::Camera* camera = engine::Camera::main();
        if (!camera) return false;
        const engine::Vec3 v = camera->WorldToViewportPoint(world);
        at = {v.x * r.width, v.y * r.height};
        return true;
    };
    switch (gesture_) {
        case Gesture::Scrape:
            return game->scrapeManager && fromWorld({0.0f, game->scrapeManager->levelTopY, 0.0f});
        case Gesture::Cut:
            return game->cutManager && game->cutManager->physicalButton &&
                   fromWorld(game->cutManager->physicalButton->transform().position());
        case Gesture::Spray: return game->levelManager && fromWorld(game->levelManager->LayerPaintPosition());
        case Gesture::Confirm: {
            auto* button = confirmButton ? confirmButton->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
            if (!button) return false;
            const engine::Rect b = button->CanvasRect();
            // Aims a little below the button's middle. For a button at y 100 and 80 high, the
            // target is 132 and clearAbove_ becomes 48.
            at = {b.x + b.width * 0.5f, b.y + b.height * 0.4f};
            clearAbove_ = b.y + b.height - at.y;  // words above the hand stay off the button
            return true;
        }
        case Gesture::None: break;
    }
    return false;
}

void TutorialHand::Place(float dt) {
    clock_ += dt;
    Vec2 at;
    if (!hand || !Target(at)) return;
    // Kept before the drag offset is added, because the caption is placed from the resting point.
    const Vec2 target = at;
    float scale = 1.0f;
    // The sine starts at the target, reaches 170 units right after 0.4 s and 170 left after 1.2 s,
    // and is back after 1.6 s.
    if (gesture_ == Gesture::Scrape || gesture_ == Gesture::Spray) {
        // Side to side over the piece, easing at each end.
        at.x += kDragReach * std::sin(clock_ / kDragPeriod * 2.0f * kPi);
    } else {
        // Down and held (cut) or down and up (tap): the hand sinks a little while pressing.
        const float phase = std::fmod(clock_, kPressPeriod) / kPressPeriod;
        // With a 1.2 s period, the cut hold lasts from 0.3 to 1.08 s and the tap from 0.42 to 0.66
        // s.
        const bool down = gesture_ == Gesture::Cut ? phase > 0.25f && phase < 0.9f : phase > 0.35f && phase < 0.55f;
        scale = down ? 0.85f : 1.0f;
    }
    hand->SetAnchoredPosition(at);
    // The pivot is the fingertip, so the shrinking hand keeps pointing at the same spot.
    hand->transform().SetLocalScale({scale, scale, 1.0f});
    if (caption && area) {
        // Below the hand, or above it near the bottom of the screen; kept inside the screen.
        const engine::Rect r = area->rect();
        const Vec2 size = caption->rect().size();
        const float handHeight = hand->rect().height;
        // It stays put while the hand moves.
        float y = target.y - handHeight - size.y * 0.5f - 20.0f;
        // The caption moves above when its lower edge would fall in the bottom fifth. In a 1920
        // high area the limit is 384: target 600, hand 200 and caption 80 give y 340 with its edge
        // at 300, so y becomes 660 when clearAbove_ is 0.
        if (y - size.y * 0.5f < r.height * 0.2f) y = target.y + clearAbove_ + size.y * 0.5f + 20.0f;
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // does not allow. A caption 1100 wide in a 1080 area gets 570 for both bounds and so keeps
        // its left margin of 20.
        const float x = std::clamp(target.x, size.x * 0.5f + 20.0f, std::max(size.x * 0.5f + 20.0f, r.width - size.x * 0.5f - 20.0f));
        caption->SetAnchoredPosition({x, y});
    }
}
