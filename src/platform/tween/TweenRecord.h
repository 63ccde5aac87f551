#pragma once
// The tween manager's bookkeeping for one tween. Private to tween/: only the
// .cpp files of this folder include it.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace engine::detail {

// Reads and writes the tweened value. One subclass per kind of value, all in .cpp files.
class TweenPlug {
public:
    virtual ~TweenPlug() = default;
    // Reads the value at the start and fixes where it goes. relative: the given value
    // is an offset; from: the given value is the start and the value found is the end.
    virtual void Capture(bool relative, bool from) = 0;
    // Writes the value at eased progress e (may leave [0, 1] for Back and Elastic)
    // of loop `loop`; incremental loops add one whole change per loop before it.
    virtual void Apply(long long loop, float e, bool incremental) = 0;
    // Size of the change, for speed-based tweens.
    virtual double Distance() const { return 0.0; }
};

enum class TweenKind { Value, Call, Sequence };

struct SequenceItem {
    std::uint64_t tween = 0;         // 0 for a callback
    std::function<void()> callback;  // for a callback
    double at = 0.0;                 // seconds from the start of the timeline
    double length = 0.0;             // the tween's delay plus all its loops
};

struct TweenRecord {
    std::uint64_t id = 0;
    TweenKind kind = TweenKind::Value;
    std::unique_ptr<TweenPlug> plug;  // null for calls and sequences

    // Settings.
    Ease ease = kDefaultEase;
    float overshoot = kDefaultOvershoot;
    double duration = 0.0;  // one loop, seconds (or speed before the start when speedBased)
    double delay = 0.0;
    int loops = 1;  // -1 forever
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    bool relative = false;
    bool from = false;
    bool speedBased = false;
    const void* target = nullptr;
    bool guarded = false;
    std::weak_ptr<const int> guard;
    std::function<void()> onStart, onUpdate, onLoop, onComplete, onKill;

    // State.
    std::uint64_t parent = 0;  // the sequence that drives it; 0 at top level
    double elapsed = 0.0;      // top level: seconds advanced so far, delay included
    double parentLocal = -1.0; // inside a sequence: local time last given by the parent (-1: before its start)
    bool started = false;      // delay over, values captured, OnStart fired
    bool killed = false;
    bool completing = false;   // a kill with completion is under way (its callbacks may ask again)
    double lastPos = -1.0;     // position after the delay last applied; -1 none (or rewound)
    int completedLoops = 0;

    // Sequences.
    std::vector<SequenceItem> items;
    double timelineLength = 0.0;
    double lastAddedAt = 0.0;
    long long seqLoop = 0;        // the loop the timeline is in
    double seqTimeline = -1.0;    // where the timeline is within that loop (-1: before its start)
};

// A live (not killed) tween, or null.
TweenRecord* FindTween(std::uint64_t id);
// Registers a new value tween at top level; its start is read when it starts.
Tween MakeValueTween(std::unique_ptr<TweenPlug> plug, float duration);
// Kills a live tween (no-op for a stale id).
void KillTween(std::uint64_t id, bool complete);

}  // namespace engine::detail
