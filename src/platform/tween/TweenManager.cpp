/*
 * Keeps tween records in one table keyed by id and moves them through time. Tick adds the frame
 * time to each top-level record and hands the total to Goto, which splits it into loop and
 * progress, eases that, and either writes a value through the record's plug or drives a sequence's
 * timeline. A timeline moves its children through the same Goto, so Tick skips records that have a
 * parent. User callbacks, getters and setters can kill records at nearly any step, so removed
 * records sit in a graveyard until the outermost Busy scope closes, and the code checks killed
 * after running them.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/FrameSystems.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/tween/TweenRecord.h"

namespace engine {
namespace {

using detail::SequenceItem;
using detail::TweenKind;
using detail::TweenPlug;
using detail::TweenRecord;

// Frame times are sums of floats: ten steps of 0.1 land a hair off 1.0. A
// position this close to a loop boundary or the end counts as on it.
constexpr double kEps = 1e-5;

// A record is owned by live or by graveyard, never both. Ids in order may be stale or belong to
// tweens since moved into a sequence, so readers look each one up again and CompactOrder drops the
// leftovers.
struct ManagerState {
    std::unordered_map<std::uint64_t, std::unique_ptr<TweenRecord>> live;
    std::vector<std::uint64_t> order;  // top-level tweens in creation order
    // Killed records wait here until no tween code is on the call stack, so a
    // callback that kills its own tween never pulls the record from under it.
    std::vector<std::unique_ptr<TweenRecord>> graveyard;
    std::uint64_t nextId = 0;
    int depth = 0;
};

// Built on first use, so a tween made while other files' statics are being initialised still finds
// a working table.
ManagerState& S() {
    static ManagerState s;
    return s;
}

// Marks a stretch of tween code on the call stack. Scopes nest, and only the outermost one frees
// the graveyard.
class Busy {
public:
    Busy() { ++S().depth; }
    ~Busy() {
        auto& s = S();
        if (--s.depth > 0) return;
        // Freeing a record frees its callbacks, whose captures may call back in here.
        while (!s.graveyard.empty()) {
            // Moved to a local first: a capture's destructor may kill another tween and open its
            // own Busy, which must not touch the vector being cleared. The loop then picks up
            // whatever was added meanwhile.
            auto dead = std::move(s.graveyard);
            s.graveyard.clear();
            dead.clear();
        }
    }
    // A copy would lower depth without having raised it.
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;
};

// ---- values -----------------------------------------------------------------

template <typename T>
T Add(const T& a, const T& b) { return a + b; }
template <typename T>
T Sub(const T& a, const T& b) { return a - b; }
template <typename T>
T Scale(const T& a, double k) { return a * static_cast<float>(k); }
inline double Length(float v) { return std::fabs(v); }
inline double Length(const Vec2& v) { return glm::length(v); }
inline double Length(const Vec3& v) { return glm::length(v); }

Color Add(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
Color Sub(const Color& a, const Color& b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
Color Scale(const Color& a, double k) {
    float f = static_cast<float>(k);
    return {a.r * f, a.g * f, a.b * f, a.a * f};
}
// Alpha counts as a fourth component, so fading only alpha from 1 to 0 has length 1 for
// speed-based tweens.
inline double Length(const Color& c) { return std::sqrt(c.r * c.r + c.g * c.g + c.b * c.b + c.a * c.a); }

// A value that moves in a straight line: floats, vectors, colours.
template <typename T>
class LinearPlug : public TweenPlug {
public:
    LinearPlug(std::function<T()> get, std::function<void(T)> set, const T& given)
        : get_(std::move(get)), set_(std::move(set)), given_(given) {}

    // With a current value of 2 and a given value of 5: plain runs from 2 by +3, relative from 2
    // by +5, from runs from 5 by -3, and both together from 7 by -5.
    void Capture(bool relative, bool from) override {
        T now = get_ ? get_() : T{};
        T target = relative ? Add(now, given_) : given_;
        start_ = from ? target : now;
        change_ = Sub(from ? now : target, start_);
    }
    void Apply(long long loop, float e, bool incremental) override {
        // Incremental counts the earlier loops as whole changes: start 2, change 3, loop 2 at e =
        // 0.5 gives k = 2.5 and writes 9.5.
        double k = incremental ? static_cast<double>(loop) + e : static_cast<double>(e);
        if (set_) set_(Add(start_, Scale(change_, k)));
    }
    double Distance() const override { return Length(change_); }

private:
    std::function<T()> get_;
    std::function<void(T)> set_;
    T given_;
    T start_{};
    T change_{};
};

// A rotation along the shorter arc; relative means "turned further by".
class QuatPlug : public TweenPlug {
public:
    QuatPlug(std::function<Quat()> get, std::function<void(Quat)> set, const Quat& given)
        : get_(std::move(get)), set_(std::move(set)), given_(glm::normalize(given)) {}

    void Capture(bool relative, bool from) override {
        Quat now = get_ ? glm::normalize(get_()) : Quat(1, 0, 0, 0);
        Quat target = relative ? now * given_ : given_;
        start_ = from ? target : now;
        Quat end = from ? now : target;
        // The change is expressed in the start's own frame, so start_ * change_ gives the end.
        // Apply must therefore multiply on the right too.
        change_ = glm::normalize(glm::inverse(start_) * end);
        // w is the cosine of half the angle, so a negative w means more than 180 degrees. Both
        // signs describe the same rotation, and flipping turns 270 degrees one way into 90 the
        // other.
        if (change_.w < 0) change_ = -change_;  // the shorter way round
    }
    void Apply(long long loop, float e, bool incremental) override {
        Quat base = start_;
        // Rotations add up by multiplication, so earlier loops are multiplied in one at a time:
        // loop 2 of a 90-degree change begins at 180 degrees.
        if (incremental)
            for (long long i = 0; i < loop; ++i) base = base * change_;
        if (set_) set_(glm::normalize(base * glm::slerp(Quat(1, 0, 0, 0), change_, e)));
    }
    double Distance() const override {
        // Rounding can push w slightly past 1, where acos returns NaN, hence the clamp. A w of
        // 0.7071 gives 90 degrees.
        return glm::degrees(2.0 * std::acos(std::clamp(static_cast<double>(change_.w), -1.0, 1.0)));
    }

private:
    std::function<Quat()> get_;
    std::function<void(Quat)> set_;
    Quat given_;
    Quat start_{1, 0, 0, 0};
    Quat change_{1, 0, 0, 0};
};

// ---- records ----------------------------------------------------------------

TweenRecord& NewRecord(TweenKind kind) {
    auto& s = S();
    auto owned = std::make_unique<TweenRecord>();
    // The record keeps its heap address when the pointer moves into the map, so this reference
    // outlives the move and any rehash.
    TweenRecord& r = *owned;
    // Incremented before use, so the first id is 1 and 0 stays free to mean "no tween".
    r.id = ++s.nextId;
    r.kind = kind;
    s.live.emplace(r.id, std::move(owned));
    s.order.push_back(r.id);
    return r;
}

double LoopLength(const TweenRecord& r) { return r.kind == TweenKind::Sequence ? r.timelineLength : r.duration; }

double FullLength(const TweenRecord& r) {
    // Infinity makes every "has it reached the end" comparison fail for endless tweens. Three
    // loops of 0.5 s give 1.5.
    return r.loops < 0 ? std::numeric_limits<double>::infinity() : LoopLength(r) * r.loops;
}

void Remove(TweenRecord& r, bool fireCallbacks);

// Call only from inside a catch block: the bare throw rethrows the exception being handled, and
// with none it would end the program.
void LogCaught() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Exception(e.what());
    } catch (...) {
        Log::Exception("unknown exception in tween");
    }
}

// Runs a callback of r. A throwing callback is logged and its tween killed
// without further callbacks. Returns whether r is still alive.
bool Fire(TweenRecord& r, const std::function<void()>& fn) {
    if (fn && !r.killed) {
        std::function<void()> call = fn;  // the tween may replace or drop its own callback
        try {
            call();
        } catch (...) {
            LogCaught();
            Remove(r, false);
        }
    }
    // r can still be read after a callback that killed it, because callers hold a Busy scope
    // further up the stack.
    return !r.killed;
}

// Runs plug code, whose getter or setter may throw. False means r was killed without callbacks and
// the caller must stop. True does not promise r is alive, as a setter may kill its own tween; the
// killed check in Fire then ends the move.
template <typename Fn>
bool SafePlug(TweenRecord& r, Fn&& fn) {
    try {
        fn();
        return true;
    } catch (...) {
        LogCaught();
        Remove(r, false);
        return false;
    }
}

void Remove(TweenRecord& r, bool fireCallbacks) {
    if (r.killed) return;
    Busy busy;
    // Set before anything else runs, so a callback that kills this tween again returns at the
    // check above.
    r.killed = true;
    // Children go first, so their OnKill fires before the sequence's own.
    if (r.kind == TweenKind::Sequence)
        for (std::size_t i = 0; i < r.items.size(); ++i)
            if (r.items[i].tween)
                if (TweenRecord* child = detail::FindTween(r.items[i].tween)) Remove(*child, fireCallbacks);
    auto& s = S();
    auto it = s.live.find(r.id);
    if (it != s.live.end()) {
        // Moved rather than freed: r refers to this record and is still used below.
        s.graveyard.push_back(std::move(it->second));
        s.live.erase(it);
    }
    // Called directly because Fire skips killed records. The record has already left live, so
    // FindTween no longer finds it while OnKill runs.
    if (fireCallbacks && r.onKill) {
        std::function<void()> call = r.onKill;
        try {
            call();
        } catch (...) {
            LogCaught();
        }
    }
}

// The owner of the tween's token has gone: die without a word.
bool Guarded(TweenRecord& r) {
    // An unset weak_ptr also reads as expired, so the flag separates "no guard" from "owner gone".
    if (r.guarded && r.guard.expired()) {
        Remove(r, false);
        return false;
    }
    return true;
}

bool Begin(TweenRecord& r) {
    // Set before OnStart, so a callback that completes the tween moves on to its end instead of
    // starting it a second time.
    r.started = true;
    if (r.plug) {
        if (!SafePlug(r, [&] { r.plug->Capture(r.relative, r.from); })) return false;
        if (r.speedBased) {
            double speed = r.duration;
            // Needs the change that Capture just stored: a distance of 10 at speed 4 becomes 2.5
            // seconds. Clearing the flag afterwards keeps the duration from being converted again.
            r.duration = speed > 0 ? r.plug->Distance() / speed : 0.0;
            r.speedBased = false;
        }
    }
    if (r.loops < 0 && LoopLength(r) <= kEps) r.loops = 1;  // an endless loop of nothing would never end
    return Fire(r, r.onStart);
}

// loop counts from 0 and frac is the progress through it, before yoyo and easing. At the very end,
// loop is the last one with frac 1, not the next with frac 0.
struct LoopPos {
    long long loop;
    double frac;
    bool atEnd;
};

// With three loops of 2 s, position 5 gives loop 2 at 0.5, and position 6 gives loop 2 at 1.0 with
// atEnd set.
LoopPos Split(const TweenRecord& r, double pos) {
    const double d = LoopLength(r);
    if (r.loops >= 0 && pos >= d * r.loops - kEps) return {std::max(0, r.loops - 1), 1.0, true};
    // Also keeps the division below away from a zero length.
    if (d <= kEps) return {0, 1.0, true};
    double q = pos / d;
    double nearest = std::round(q);
    // Multiplying by d compares in seconds. With 2 s loops, position 3.999995 counts as the start
    // of loop 2 rather than the tail of loop 1.
    if (std::fabs(q - nearest) * d < kEps) q = nearest;
    auto loop = static_cast<long long>(std::floor(q));
    return {loop, q - static_cast<double>(loop), false};
}

bool Backward(const TweenRecord& r, long long loop) { return r.loopType == LoopType::Yoyo && (loop % 2) == 1; }

// Subtracting the delay can leave a hair below zero; without the snap such a tween would read as
// not yet begun.
double SnapZero(double pos) { return (pos < 0 && pos > -kEps) ? 0.0 : pos; }

// Common tail of a move: loop counts, OnUpdate, OnLoop, OnComplete.
void Report(TweenRecord& r, const LoopPos& lp, double pos) {
    const int before = r.completedLoops;
    // Read before lastPos is overwritten, so moving again to a position at the end does not fire
    // OnComplete twice.
    const bool wasAtEnd = r.lastPos >= 0 && r.loops >= 0 && r.lastPos >= FullLength(r) - kEps;
    r.completedLoops = lp.atEnd ? r.loops : static_cast<int>(lp.loop);
    r.lastPos = lp.atEnd ? FullLength(r) : pos;
    if (!Fire(r, r.onUpdate)) return;
    // One step can cross several boundaries: going from 1 completed loop to 4 fires OnLoop three
    // times. Moving backwards fires none.
    for (int i = before; i < r.completedLoops; ++i)
        if (!Fire(r, r.onLoop)) return;
    if (lp.atEnd && !wasAtEnd) Fire(r, r.onComplete);
}

void Goto(TweenRecord& r, double t);

// t: seconds from the tween's creation (its delay included).
void GotoValue(TweenRecord& r, double t) {
    if (!Guarded(r)) return;
    const double pos = SnapZero(t - r.delay);
    if (pos < 0) {
        // Its sequence rewound past it: back to the start values.
        if (r.started && r.lastPos >= 0) {
            // Keeps a second rewind from writing the value again. started stays true, so playing
            // forward reuses the captured values and does not repeat OnStart.
            r.lastPos = -1.0;
            r.completedLoops = 0;
            if (r.plug && !SafePlug(r, [&] { r.plug->Apply(0, 0.0f, false); })) return;
            Fire(r, r.onUpdate);
        }
        return;
    }
    // Time beyond the delay is not lost: with a delay of 0.1, t = 0.15 starts the tween and
    // applies position 0.05 at once.
    if (!r.started && !Begin(r)) return;
    const LoopPos lp = Split(r, pos);
    // After two yoyo loops the end is loop 1 with frac 1, which flips to 0, so the tween finishes
    // on its start value.
    const double f = Backward(r, lp.loop) ? 1.0 - lp.frac : lp.frac;
    const float e = EaseValue(r.ease, static_cast<float>(f), r.overshoot);
    if (r.plug &&
        !SafePlug(r, [&] { r.plug->Apply(lp.loop, e, r.loopType == LoopType::Incremental); }))
        return;
    Report(r, lp, pos);
}

bool RewindChildren(TweenRecord& s) {
    // Back to front, so when several children drive the same value the earliest writes last and
    // its start value is what remains.
    for (std::size_t k = s.items.size(); k-- > 0;) {
        if (!s.items[k].tween) continue;
        TweenRecord* c = detail::FindTween(s.items[k].tween);
        // Skips children the timeline has not entered or has already rewound.
        if (!c || c->parent != s.id || c->parentLocal < 0) continue;
        c->parentLocal = -1.0;
        Goto(*c, -1.0);
        if (s.killed) return false;
    }
    return true;
}

// Moves the timeline of the current loop from a to b (either way), driving the
// tweens it passes and firing the callbacks it crosses. a = -1 means "entering
// the loop", so items at 0 run too.
bool RunTimeline(TweenRecord& s, double a, double b) {
    const bool forward = b >= a;
    const std::size_t n = s.items.size();
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = forward ? k : n - 1 - k;
        const SequenceItem& item = s.items[i];
        if (!item.tween) {
            // The edge being left is excluded and the one reached is included: a callback at 1.0
            // fires on the move from 0.5 to 1.0, but not again from 1.0 to 1.5.
            bool crossed = forward ? (a < item.at && item.at <= b) : (b <= item.at && item.at < a);
            if (crossed && !Fire(s, item.callback)) return false;
            continue;
        }
        TweenRecord* c = detail::FindTween(item.tween);
        if (!c || c->parent != s.id) continue;  // killed on its own
        const double local = b - item.at;
        // For an item at 2 with length 3, timeline 1 gives -1, timeline 4 gives 2 and timeline 9
        // gives 3.
        const double clamped = local < -kEps ? -1.0 : std::clamp(local, 0.0, item.length);
        if (clamped == c->parentLocal) continue;  // still before it, or still past its end
        c->parentLocal = clamped;
        // A child that reaches its end is not removed here. It stays live so that a later loop can
        // move it back, and goes when its sequence does.
        Goto(*c, clamped);
        if (s.killed) return false;
    }
    s.seqTimeline = b;
    return true;
}

void RewindTimeline(TweenRecord& s) {
    if (!RewindChildren(s)) return;
    s.seqLoop = 0;
    s.seqTimeline = -1.0;
}

void GotoSequence(TweenRecord& s, double t) {
    if (!Guarded(s)) return;
    const double pos = SnapZero(t - s.delay);
    if (pos < 0) {
        if (s.started && s.lastPos >= 0) {
            RewindTimeline(s);
            if (s.killed) return;
            s.lastPos = -1.0;
            s.completedLoops = 0;
        }
        return;
    }
    if (!s.started) {
        // Earlier items first, so whatever ends at an instant is done before what starts then.
        std::stable_sort(s.items.begin(), s.items.end(),
                         [](const SequenceItem& x, const SequenceItem& y) { return x.at < y.at; });
        s.seqLoop = 0;
        s.seqTimeline = -1.0;
        if (!Begin(s)) return;
    }
    const LoopPos lp = Split(s, pos);
    const double d = s.timelineLength;
    if (lp.loop < s.seqLoop) {
        RewindTimeline(s);  // going back across loops: replay from the start
        if (s.killed) return;
    }
    // Plays each passed loop out to its edge, so a step that jumps from loop 0 to loop 2 still
    // runs the children and callbacks in between.
    while (s.seqLoop < lp.loop) {
        const bool back = Backward(s, s.seqLoop);
        if (!RunTimeline(s, s.seqTimeline, back ? 0.0 : d)) return;
        ++s.seqLoop;
        // A yoyo timeline stays at the edge it reached, because the next loop runs back from
        // there.
        if (s.loopType != LoopType::Yoyo) {
            // Restart (and incremental, which a timeline treats the same way):
            // everything goes back to its start values.
            if (!RewindChildren(s)) return;
            // Entering from -1 instead of 0 lets callbacks placed at 0 fire again in the new loop.
            s.seqTimeline = -1.0;
        }
    }
    const double f = Backward(s, lp.loop) ? 1.0 - lp.frac : lp.frac;
    // The ease bends the timeline itself: with a length of 4 s, an eased progress of 0.25 drives
    // the children to second 1.
    const double target = d * EaseValue(s.ease, static_cast<float>(f), s.overshoot);
    if (!RunTimeline(s, s.seqTimeline, target)) return;
    Report(s, lp, pos);
}

void Goto(TweenRecord& r, double t) {
    if (r.kind == TweenKind::Sequence)
        GotoSequence(r, t);
    else
        GotoValue(r, t);
}

bool Finished(const TweenRecord& r) {
    return r.started && r.loops >= 0 && r.lastPos >= 0 && r.lastPos >= FullLength(r) - kEps;
}

void CompleteNow(TweenRecord& r) {
    if (r.loops < 0) {
        // Endless: finish the loop it is in.
        long long current = 0;
        if (r.kind == TweenKind::Sequence) {
            current = r.started ? r.seqLoop : 0;
        } else if (r.lastPos >= 0 && LoopLength(r) > kEps) {
            // Must run while loops is still negative, so Split does not treat the position as the
            // end. At 5 s into 2 s loops this is loop 2, and loops becomes 3.
            current = Split(r, r.lastPos).loop;
        }
        r.loops = static_cast<int>(std::min<long long>(current + 1, std::numeric_limits<int>::max()));
    }
    const double end = r.delay + FullLength(r);
    if (r.parent) r.parentLocal = end;
    Goto(r, end);
}

void KillRecord(TweenRecord& r, bool complete) {
    // A callback fired while this tween is being completed asked to kill it again:
    // the completion under way finishes it.
    if (r.completing) return;
    // Keeps r in memory through CompleteNow, whose callbacks may remove it, so that killed can be
    // read afterwards.
    Busy busy;
    if (complete) {
        r.completing = true;
        CompleteNow(r);
        if (r.killed) return;
    }
    Remove(r, true);
}

// Run after a pass, not on each kill, so order is scanned once however many tweens ended. The
// remaining ids keep their creation order.
void CompactOrder() {
    auto& s = S();
    s.order.erase(std::remove_if(s.order.begin(), s.order.end(),
                                 [&](std::uint64_t id) {
                                     auto it = s.live.find(id);
                                     return it == s.live.end() || it->second->parent != 0;
                                 }),
                  s.order.end());
}

// Ids are copied out because killing changes live, which must not happen while iterating it. A
// null target would match the untargeted tweens, so the caller rules it out.
std::vector<std::uint64_t> LiveIdsInOrder(const void* target) {
    std::vector<std::uint64_t> ids;
    for (auto& [id, r] : S().live)
        if (r->target == target) ids.push_back(id);
    std::sort(ids.begin(), ids.end());  // ids grow with creation: kill oldest first
    return ids;
}

}  // namespace

// ---- internal entry points for the handles and shortcuts ----------------------

namespace detail {

// Killed records have left live, so they are not found even while the graveyard still holds them.
TweenRecord* FindTween(std::uint64_t id) {
    if (id == 0) return nullptr;
    auto& s = S();
    auto it = s.live.find(id);
    return it == s.live.end() ? nullptr : it->second.get();
}

Tween MakeValueTween(std::unique_ptr<TweenPlug> plug, float duration) {
    TweenRecord& r = NewRecord(TweenKind::Value);
    r.plug = std::move(plug);
    r.duration = (duration > 0) ? duration : 0.0;  // also catches NaN
    return Tween(r.id);
}

void KillTween(std::uint64_t id, bool complete) {
    if (TweenRecord* r = FindTween(id)) KillRecord(*r, complete);
}

}  // namespace detail

// ---- factories ----------------------------------------------------------------

Tween TweenManager::To(std::function<float()> get, std::function<void(float)> set, float end, float duration) {
    return detail::MakeValueTween(std::make_unique<LinearPlug<float>>(std::move(get), std::move(set), end), duration);
}
Tween TweenManager::To(std::function<Vec2()> get, std::function<void(Vec2)> set, const Vec2& end, float duration) {
    return detail::MakeValueTween(std::make_unique<LinearPlug<Vec2>>(std::move(get), std::move(set), end), duration);
}
Tween TweenManager::To(std::function<Vec3()> get, std::function<void(Vec3)> set, const Vec3& end, float duration) {
    return detail::MakeValueTween(std::make_unique<LinearPlug<Vec3>>(std::move(get), std::move(set), end), duration);
}
Tween TweenManager::To(std::function<Quat()> get, std::function<void(Quat)> set, const Quat& end, float duration) {
    return detail::MakeValueTween(std::make_unique<QuatPlug>(std::move(get), std::move(set), end), duration);
}
Tween TweenManager::To(std::function<Color()> get, std::function<void(Color)> set, const Color& end, float duration) {
    return detail::MakeValueTween(std::make_unique<LinearPlug<Color>>(std::move(get), std::move(set), end), duration);
}

Tween TweenManager::DelayedCall(float seconds, std::function<void()> fn, bool unscaled) {
    TweenRecord& r = NewRecord(TweenKind::Call);
    r.duration = (seconds > 0) ? seconds : 0.0;
    r.ease = Ease::Linear;
    r.unscaled = unscaled;
    // The wait is the record's duration and fn sits in the ordinary OnComplete slot, so completing
    // the call early runs fn and a plain kill skips it.
    r.onComplete = std::move(fn);
    return Tween(r.id);
}

Sequence TweenManager::NewSequence() {
    TweenRecord& r = NewRecord(TweenKind::Sequence);
    // Linear keeps timeline seconds equal to elapsed seconds, which is how items are placed.
    r.ease = Ease::Linear;
    return Sequence(r.id);
}

int TweenManager::KillTarget(const void* target, bool complete) {
    if (!target) return 0;
    Busy busy;
    int killed = 0;
    for (std::uint64_t id : LiveIdsInOrder(target))
        if (TweenRecord* r = detail::FindTween(id)) {
            KillRecord(*r, complete);
            ++killed;
        }
    return killed;
}

int TweenManager::KillAll(bool complete) {
    Busy busy;
    int killed = 0;
    // A copy, since callbacks may add tweens during the loop. Those new ones are not killed.
    const std::vector<std::uint64_t> ids = S().order;
    for (std::uint64_t id : ids) {
        TweenRecord* r = detail::FindTween(id);
        if (!r || r->parent != 0) continue;
        KillRecord(*r, complete);
        ++killed;
    }
    CompactOrder();
    return killed;
}

int TweenManager::ActiveCount() {
    int n = 0;
    for (auto& [id, r] : S().live)
        if (r->parent == 0) ++n;
    return n;
}

bool TweenManager::IsTweening(const void* target) {
    if (!target) return false;
    for (auto& [id, r] : S().live)
        if (r->target == target) return true;
    return false;
}

void TweenManager::Tick() {
    Busy busy;
    const double scaled = Time::deltaTime();
    const double unscaled = Time::unscaledDeltaTime();
    // Tweens made by callbacks during this pass wait for the next frame.
    const std::vector<std::uint64_t> ids = S().order;
    for (std::uint64_t id : ids) {
        TweenRecord* r = detail::FindTween(id);
        if (!r || r->parent != 0) continue;
        const double dt = r->unscaled ? unscaled : scaled;
        // A tween that has not started still goes through, so one without a delay takes its first
        // value even while time stands still.
        if (dt <= 0 && r->started) continue;  // paused by timeScale 0: nothing moves, nothing fires
        r->elapsed += dt;
        Goto(*r, r->elapsed);
        // Runs after Goto, so OnKill follows OnComplete.
        if (!r->killed && Finished(*r)) Remove(*r, true);
    }
    CompactOrder();
}

void TweenManager::Reset() {
    Busy busy;
    std::vector<std::uint64_t> ids;
    for (auto& [id, r] : S().live) ids.push_back(id);
    for (std::uint64_t id : ids)
        if (TweenRecord* r = detail::FindTween(id)) Remove(*r, false);
    // Cleared before Busy frees the records, so a tween made by a capture's destructor keeps its
    // place in order.
    S().order.clear();
}

namespace frame {
void TickTweens() { TweenManager::Tick(); }
void ResetTweens() { TweenManager::Reset(); }
}  // namespace frame

}  // namespace engine
