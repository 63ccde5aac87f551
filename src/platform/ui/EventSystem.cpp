/*
 * Turns the frame's touches into pointer calls on widgets and scroll views, and answers whether a
 * point lies over the UI. Update keeps one Pointer record per finger from Began until the finger
 * ends or vanishes, and Release is the shared ending for all of them. Press makes the same calls
 * on a widget without any record. Widget callbacks may change the list or disable this system, so
 * a record is taken off the list before it is released.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIRaycaster.h"

namespace engine {
namespace {

WeakRef<EventSystem> g_current;

// A finger id the real input never uses, for presses made by code.
constexpr int kScriptedFinger = -100;

Scene* CurrentScene() {
    Engine* e = Engine::Current();
    return e ? &e->scene() : nullptr;
}

// Only the topmost graphic counts: if it leads to no widget, the result is null even when a widget
// lies beneath it.
Selectable* WidgetUnder(Scene& scene, Vec2 p) {
    Graphic* hit = UIRaycaster::Raycast(scene, p);
    return hit ? UIRaycaster::ClickHandlerFor(hit->gameObject()) : nullptr;
}

bool OnScreen(Vec2 p) {
    return p.x >= 0 && p.y >= 0 && p.x <= static_cast<float>(Screen::width()) &&
           p.y <= static_cast<float>(Screen::height());
}

}  // namespace

EventSystem* EventSystem::current() { return g_current.get(); }

void EventSystem::OnEnable() { g_current = this; }

void EventSystem::OnDisable() {
    // Emptying the member first means a callback that comes back into this object finds no finger
    // to release twice. No touch is at hand here, so the press position stands in for the current
    // one.
    auto held = std::move(pointers_);
    pointers_.clear();
    for (auto& p : held) {
        PointerEventData e{p.fingerId, p.pressPosition, p.pressPosition, Vec2(0)};
        Release(p, e, false);
    }
    // A system enabled later may have taken over already, and it must stay current.
    if (g_current.get() == this) g_current.Reset();
}

void EventSystem::OnApplicationPause(bool paused) {
    if (paused) Input::CancelAllTouches();
}

// The record comes by value, so it outlives changes to the list. A drag ends before the widget
// gets its pointer-up, and a click comes last.
void EventSystem::Release(Pointer p, const PointerEventData& e, bool mayClick) {
    if (p.dragging)
        if (ScrollRect* d = p.drag.get()) d->OnEndDrag(e);
    Selectable* s = p.press.get();
    if (!s) return;
    s->OnPointerUp(e);
    if (!mayClick || !gameObject()) return;
    // The pointer-up handler may have moved, covered or destroyed the widget, so the scene is cast
    // again and the weak reference read again before the click.
    if (Scene* scene = gameObject()->scene(); scene && WidgetUnder(*scene, e.position) == s && p.press.get())
        s->OnPointerClick(e);
}

void EventSystem::Update() {
    if (current() != this || !gameObject() || !gameObject()->scene()) return;
    Scene& scene = *gameObject()->scene();
    const std::vector<Touch> touches = Input::touches();  // widgets may feed input while we run
    auto find = [this](int id) {
        return std::find_if(pointers_.begin(), pointers_.end(), [id](const Pointer& p) { return p.fingerId == id; });
    };

    // Fingers that vanished without ending (input was reset) let go quietly.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        bool present = std::any_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == it->fingerId; });
        if (present) {
            ++it;
            continue;
        }
        Pointer p = *it;
        it = pointers_.erase(it);
        Release(p, PointerEventData{p.fingerId, p.pressPosition, p.pressPosition, Vec2(0)}, false);
        it = pointers_.begin();  // the release may have changed the list
    }

    for (const Touch& t : touches) {
        if (current() != this) break;  // a widget turned the event system off
        auto it = find(t.fingerId);
        PointerEventData e{t.fingerId, t.position, it != pointers_.end() ? it->pressPosition : t.position,
                           t.deltaPosition};
        switch (t.phase) {
            case TouchPhase::Began: {
                // A finger that begins again without having ended lets go of its old press first,
                // so it does not hold two records.
                if (it != pointers_.end()) {
                    Pointer old = *it;
                    pointers_.erase(it);
                    Release(old, e, false);
                }
                Pointer p;
                p.fingerId = t.fingerId;
                p.pressPosition = t.position;
                Graphic* hit = UIRaycaster::Raycast(scene, t.position);
                GameObject* hitObject = hit ? hit->gameObject() : nullptr;
                p.press = UIRaycaster::ClickHandlerFor(hitObject);
                p.drag = UIRaycaster::DragHandlerFor(hitObject);
                // Stored before the pointer-down call: if that handler disables the system,
                // OnDisable finds the record and sends the matching pointer-up.
                pointers_.push_back(p);
                if (Selectable* s = p.press.get()) s->OnPointerDown(e);
                break;
            }
            case TouchPhase::Moved:
            case TouchPhase::Stationary: {
                if (it == pointers_.end()) break;  // down before we were listening
                if (it->dragging) {
                    ScrollRect* d = it->drag.get();
                    if (d && t.phase == TouchPhase::Moved) d->OnDrag(e);
                    break;
                }
                ScrollRect* d = it->drag.get();
                // Distance is measured from the press position, not from the last frame, so slow
                // movement adds up. With the default threshold of 10, an offset of (6, 8) has
                // length 10 and starts the drag.
                if (d && glm::length(t.position - it->pressPosition) >= dragThreshold_) {
                    it->dragging = true;
                    Selectable* s = it->press.get();
                    // The press is dropped before its pointer-up, so a later Release cannot send a
                    // second one or a click. The scroll view is copied out as well, because the
                    // callback may change the list and leave the iterator invalid.
                    it->press.Reset();
                    WeakRef<ScrollRect> drag = it->drag;
                    if (s) s->OnPointerUp(e);  // the scroll view takes the finger: no click
                    if (ScrollRect* live = drag.get(); live && current() == this) live->OnBeginDrag(e);
                    break;
                }
                // Checked for a stationary finger too, since the widget can move or be covered
                // while the finger rests.
                if (Selectable* s = it->press.get()) s->SetPointerInside(t.fingerId, WidgetUnder(scene, t.position) == s);
                break;
            }
            case TouchPhase::Ended:
            case TouchPhase::Canceled: {
                if (it == pointers_.end()) break;
                Pointer p = *it;
                pointers_.erase(it);
                Release(p, e, t.phase == TouchPhase::Ended);
                break;
            }
        }
    }
}

bool EventSystem::IsPointerOverUIElement(Vec2 screenPoint) {
    Scene* scene = CurrentScene();
    if (!scene) return false;
    // Several systems ask about the same finger each frame; the tree is cast
    // once per point and frame, and again only if something moved or changed
    // activity in between.
    struct Answer {
        Vec2 point;
        bool over;
    };
    static std::vector<Answer> answers;
    static const Scene* answersScene = nullptr;
    static long long answersFrame = -1;
    static std::uint64_t answersVersion = 0;
    // A change of scene, frame or scene version throws away every stored answer, so setters that
    // affect hit tests must raise the version to be noticed within the same frame.
    if (answersScene != scene || answersFrame != Time::frameCount() || answersVersion != Transform::sceneVersion()) {
        answers.clear();
        answersScene = scene;
        answersFrame = Time::frameCount();
        answersVersion = Transform::sceneVersion();
    }
    // Points must match exactly; misses are stored as well as hits.
    for (const Answer& a : answers)
        if (a.point == screenPoint) return a.over;
    const bool over = UIRaycaster::Raycast(*scene, screenPoint) != nullptr;
    answers.push_back({screenPoint, over});
    return over;
}

bool EventSystem::IsPointerOverUIElement() { return IsPointerOverUIElement(Input::mousePosition()); }

bool EventSystem::IsPointerOverGameObject(int fingerId) {
    if (fingerId == -1) return IsPointerOverUIElement();
    const Touch* t = Input::FindTouch(fingerId);
    // A finger that is not in the touch list counts as not over the UI.
    return t && IsPointerOverUIElement(t->position);
}

bool EventSystem::Press(Selectable* target) {
    const SceneManager::HoldLoads hold;  // a click that reloads the scene finishes first
    EventSystem* es = current();
    if (!target || !es || !es->isActiveAndEnabled() || !target->IsInteractable()) return false;
    Scene* scene = target->gameObject()->scene();
    RectTransform* rt = target->GetComponent<RectTransform>();
    if (!scene || !rt) return false;
    Rect r = rt->ScreenRect();
    // The centre first, then the middles of the four quarters, for widgets partly covered.
    const Vec2 spots[] = {{0.5f, 0.5f}, {0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}};
    for (Vec2 f : spots) {
        // For a box at x 100 that is 200 wide, the centre try lands at 200 and the quarter tries
        // at 150 and 250.
        Vec2 p(r.x + r.width * f.x, r.y + r.height * f.y);
        if (!OnScreen(p) || !rt->ContainsScreenPoint(p) || WidgetUnder(*scene, p) != target) continue;
        PointerEventData e{kScriptedFinger, p, p, Vec2(0)};
        WeakRef<Selectable> alive(target);
        target->OnPointerDown(e);
        // Each handler may destroy the target, so it is checked before every further call. The
        // result is still true, because the press did begin.
        if (alive) target->OnPointerUp(e);
        if (alive) target->OnPointerClick(e);
        return true;
    }
    return false;
}

}  // namespace engine
