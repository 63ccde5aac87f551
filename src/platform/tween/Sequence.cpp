/*
 * Lays out a sequence's timeline as items, each a child tween or a callback at an offset in
 * seconds. Two fields of the record steer the layout: timelineLength is where the next append
 * goes, lastAddedAt is where the next join goes. Each builder call gets the record through Open
 * and skips its work when refused, so a chain of calls runs on regardless.
 */
#include "platform/tween/Sequence.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/tween/TweenRecord.h"

namespace engine {
namespace {

using detail::TweenKind;
using detail::TweenRecord;

// The sequence if it can still be laid out, else null (with a warning when it has started).
TweenRecord* Open(std::uint64_t id) {
    TweenRecord* s = detail::FindTween(id);
    if (!s || s->kind != TweenKind::Sequence) return nullptr;
    if (s->started || s->parent != 0) {
        Log::Warning("Sequence already running: nothing more can be added to it");
        return nullptr;
    }
    return s;
}

double NonNegative(float seconds) { return seconds > 0 ? seconds : 0.0; }

void Place(TweenRecord& s, double at, const Tween& tween) {
    TweenRecord* c = detail::FindTween(tween.id());
    if (!c) return;  // already gone: nothing to play
    // Open admits only a sequence without a parent, and this admits only a child without one, so
    // sequences cannot end up containing each other.
    if (c == &s || c->parent != 0 || c->started) {
        Log::Warning("Tween not added to the sequence: it is already running or inside a sequence");
        return;
    }
    // Loops must be positive before the length is worked out below, or it would come out too short
    // or negative.
    if (c->loops < 0) {
        Log::Warning("A tween inside a sequence cannot loop forever: it plays once");
        c->loops = 1;
    }
    if (c->speedBased) {
        Log::Warning("A tween inside a sequence cannot be speed-based: its duration is used as seconds");
        c->speedBased = false;
    }
    c->parent = s.id;
    const double loopLength = c->kind == TweenKind::Sequence ? c->timelineLength : c->duration;
    const double length = c->delay + loopLength * c->loops;
    detail::SequenceItem item;
    item.tween = c->id;
    item.at = at;
    item.length = length;
    s.items.push_back(std::move(item));
    s.timelineLength = std::max(s.timelineLength, at + length);
    s.lastAddedAt = at;
}

}  // namespace

Sequence& Sequence::Append(const Tween& tween) {
    if (TweenRecord* s = Open(id_)) Place(*s, s->timelineLength, tween);
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (TweenRecord* s = Open(id_)) Place(*s, s->lastAddedAt, tween);
    return *this;
}

Sequence& Sequence::Insert(float seconds, const Tween& tween) {
    if (TweenRecord* s = Open(id_)) Place(*s, NonNegative(seconds), tween);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (TweenRecord* s = Open(id_)) {
        // A join after an interval starts together with the gap, an append after it. From a length
        // of 2, an interval of 0.5 puts a join at 2 and an append at 2.5.
        s->lastAddedAt = s->timelineLength;
        s->timelineLength += NonNegative(seconds);
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (TweenRecord* s = Open(id_)) {
        const double shift = NonNegative(seconds);
        for (auto& item : s->items) item.at += shift;
        s->timelineLength += shift;
        // A join that follows starts at the very beginning, alongside the new gap.
        s->lastAddedAt = 0.0;
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (TweenRecord* s = Open(id_)) {
        detail::SequenceItem item;
        item.callback = std::move(fn);
        item.at = s->timelineLength;
        // A callback takes no time: timelineLength stays, and the next append or join starts at
        // the same moment.
        s->lastAddedAt = item.at;
        s->items.push_back(std::move(item));
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> fn) {
    if (TweenRecord* s = Open(id_)) {
        detail::SequenceItem item;
        item.callback = std::move(fn);
        item.at = NonNegative(seconds);
        s->lastAddedAt = item.at;
        // A callback placed past the end stretches the timeline to reach it.
        s->timelineLength = std::max(s->timelineLength, item.at);
        s->items.push_back(std::move(item));
    }
    return *this;
}

}  // namespace engine
