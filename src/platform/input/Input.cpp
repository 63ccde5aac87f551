/*
 * Turns queued pointer and key events into the state that one frame reads. The Queue calls only
 * append; BeginInput then retires finished fingers, promotes the rest, rebuilds the touch list,
 * derives the mouse from that list and promotes the keys last. The getters read this result, which
 * holds still until the next BeginInput or ResetInput. All of it sits in one State shared without
 * locks, so feeding and reading belong on one thread.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <utility>

#include "platform/core/FrameSystems.h"

namespace engine {
namespace {

struct Queued {
    enum class Kind { Press, Move, Release } kind;
    Vec2 position;
};

struct Finger {
    int id = 0;
    // Stays true through the Ended or Canceled frame as well; the BeginInput after that clears it.
    bool down = false;    // held after this frame's promotion
    bool listed = false;  // shown in this frame's touch list
    // Landing number, renewed by each press; it sorts the touch list oldest first.
    std::uint64_t order = 0;
    Touch touch;
    std::deque<Queued> queue;
};

constexpr int kKeyCount = static_cast<int>(KeyCode::Count);

struct State {
    std::vector<Finger> fingers;
    std::vector<Touch> touches;
    std::uint64_t nextOrder = 0;
    bool cancelRequested = false;
    bool mouseHeld = false;
    bool mouseDown = false;
    bool mouseUp = false;
    Vec2 pointer{0, 0};
    std::array<bool, kKeyCount> keyHeld{};
    std::array<bool, kKeyCount> keyDown{};
    std::array<bool, kKeyCount> keyUp{};
    std::deque<std::pair<KeyCode, bool>> keyQueue;
};

State& S() {
    static State s;
    return s;
}

// Adds a slot for an unknown id. The reference is good only until the fingers vector next changes,
// so callers use it at once.
Finger& FingerFor(int id) {
    auto& fingers = S().fingers;
    for (auto& f : fingers)
        if (f.id == id) return f;
    fingers.push_back(Finger{});
    fingers.back().id = id;
    return fingers.back();
}

// Shuts out None and Count. PromoteKeys indexes its arrays unchecked because only keys that passed
// here are queued.
bool ValidKey(KeyCode key) {
    int k = static_cast<int>(key);
    return k > 0 && k < kKeyCount;
}

// A finger that is down takes events up to its first release; one that is up takes them up to its
// first press. Two taps queued together (press, release, press, release) therefore read Began,
// Ended, Began, Ended over four frames.
void PromoteFinger(Finger& f, bool cancel) {
    if (f.down) {
        if (cancel) {
            f.touch.phase = TouchPhase::Canceled;
            f.touch.deltaPosition = Vec2(0);
            return;  // anything queued after the cancel waits for the next frame
        }
        // The delta spans the whole frame: from x 10, moves to 15 and then 12 give +2, while a
        // move out and back reads Stationary.
        Vec2 start = f.touch.position;
        Vec2 pos = start;
        bool ended = false;
        while (!f.queue.empty()) {
            Queued q = f.queue.front();
            f.queue.pop_front();
            pos = q.position;
            if (q.kind == Queued::Kind::Release) {
                ended = true;
                break;  // a press after this release starts a new touch once this one is gone
            }
        }
        f.touch.position = pos;
        f.touch.deltaPosition = pos - start;
        if (ended)
            f.touch.phase = TouchPhase::Ended;
        else
            f.touch.phase = (pos != start) ? TouchPhase::Moved : TouchPhase::Stationary;
        return;
    }
    while (!f.queue.empty()) {
        Queued q = f.queue.front();
        f.queue.pop_front();
        if (q.kind == Queued::Kind::Press) {
            f.down = true;
            f.listed = true;
            f.order = ++S().nextOrder;
            f.touch = Touch{f.id, q.position, Vec2(0), TouchPhase::Began};
            break;  // moves and a release queued behind the press show from the next frame on
        }
        if (q.kind == Queued::Kind::Move && f.id == 0) S().pointer = q.position;
        // A release of a finger that is not down has nothing to end.
    }
}

void PromoteKeys() {
    State& s = S();
    s.keyDown.fill(false);
    s.keyUp.fill(false);
    std::array<bool, kKeyCount> changed{};
    // Keeps the order of what must wait. Down, up, down of one key in a single queue shows as down
    // this frame, up in the next and down in the third.
    std::deque<std::pair<KeyCode, bool>> later;
    for (auto& [key, down] : s.keyQueue) {
        int k = static_cast<int>(key);
        if (changed[k]) {
            later.emplace_back(key, down);  // this key already changed in this frame
            continue;
        }
        if (down && !s.keyHeld[k]) {
            s.keyHeld[k] = true;
            s.keyDown[k] = true;
            changed[k] = true;
        } else if (!down && s.keyHeld[k]) {
            s.keyHeld[k] = false;
            s.keyUp[k] = true;
            changed[k] = true;
        }
        // Repeats of a held key and releases of a free key change nothing.
    }
    s.keyQueue = std::move(later);
}

}  // namespace

int Input::touchCount() { return static_cast<int>(S().touches.size()); }

Touch Input::GetTouch(int index) {
    const auto& t = S().touches;
    if (index < 0 || index >= static_cast<int>(t.size())) return Touch{};
    return t[index];
}

const std::vector<Touch>& Input::touches() { return S().touches; }

// The pointer leads into the touch list, which BeginInput refills, so don't keep it across frames.
const Touch* Input::FindTouch(int fingerId) {
    for (const auto& t : S().touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

bool Input::GetMouseButton(int button) { return button == 0 && S().mouseHeld; }
bool Input::GetMouseButtonDown(int button) { return button == 0 && S().mouseDown; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().mouseUp; }
Vec2 Input::mousePosition() { return S().pointer; }

bool Input::GetKey(KeyCode key) { return ValidKey(key) && S().keyHeld[static_cast<int>(key)]; }
bool Input::GetKeyDown(KeyCode key) { return ValidKey(key) && S().keyDown[static_cast<int>(key)]; }
bool Input::GetKeyUp(KeyCode key) { return ValidKey(key) && S().keyUp[static_cast<int>(key)]; }

void Input::QueuePress(Vec2 position, int fingerId) {
    FingerFor(fingerId).queue.push_back({Queued::Kind::Press, position});
}
void Input::QueueMove(Vec2 position, int fingerId) {
    FingerFor(fingerId).queue.push_back({Queued::Kind::Move, position});
}
void Input::QueueRelease(Vec2 position, int fingerId) {
    FingerFor(fingerId).queue.push_back({Queued::Kind::Release, position});
}

// Drops only what is queued so far. A press queued after this call, for a finger that was down,
// begins in the frame after its Canceled one.
void Input::CancelAllTouches() {
    for (auto& f : S().fingers) f.queue.clear();
    S().cancelRequested = true;
}

void Input::QueueKeyDown(KeyCode key) {
    if (ValidKey(key)) S().keyQueue.emplace_back(key, true);
}
void Input::QueueKeyUp(KeyCode key) {
    if (ValidKey(key)) S().keyQueue.emplace_back(key, false);
}

namespace frame {

void BeginInput() {
    State& s = S();
    // Fingers that showed their last frame (ended or canceled) leave the list now.
    for (auto& f : s.fingers)
        if (f.listed && (f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled)) {
            // Must happen before promotion: a press waiting behind the release can then begin in
            // this same frame, where a finger still marked down would swallow it as a move.
            f.listed = false;
            f.down = false;
        }
    bool cancel = s.cancelRequested;
    s.cancelRequested = false;
    for (auto& f : s.fingers) PromoteFinger(f, cancel);

    // These point into s.fingers, so no finger may be added or removed until the touches are
    // copied out. The sort is needed because slots stand in order of their first queued event, not
    // of landing.
    std::vector<const Finger*> listed;
    for (const auto& f : s.fingers)
        if (f.listed) listed.push_back(&f);
    std::sort(listed.begin(), listed.end(), [](const Finger* a, const Finger* b) { return a->order < b->order; });
    s.touches.clear();
    for (const Finger* f : listed) s.touches.push_back(f->touch);

    // Ended and Canceled touches don't count as held, so the up edge falls in the frame that lists
    // the last finger's end. If another finger begins in that very frame, neither edge fires.
    bool held = std::any_of(s.touches.begin(), s.touches.end(), [](const Touch& t) { return t.IsDown(); });
    s.mouseDown = held && !s.mouseHeld;
    s.mouseUp = !held && s.mouseHeld;
    s.mouseHeld = held;
    // An ended finger still counts, so on release the pointer is where it lifted. With no touches
    // it keeps its last or hover position.
    if (!s.touches.empty()) s.pointer = s.touches.front().position;

    // A finger that only hovered goes here; an ended one stays until its last frame has been
    // shown.
    s.fingers.erase(std::remove_if(s.fingers.begin(), s.fingers.end(),
                                   [](const Finger& f) { return !f.listed && !f.down && f.queue.empty(); }),
                    s.fingers.end());
    PromoteKeys();
}

// Forgets held keys and fingers without reporting any up edge.
void ResetInput() { S() = State{}; }

}  // namespace frame
}  // namespace engine
