/*
 * Supplies the coroutine half of routines: who owns a frame, how one routine runs nested in
 * another, and how a wait is recorded. A wait does no timing itself; it writes its kind and target
 * into the shared RoutineTask, which the scheduler reads on later frames to decide when to resume.
 * The task's `current` handle has to name the innermost suspended frame, so both await_suspend
 * methods update it.
 */
#include "platform/routine/Routine.h"

#include <cmath>
#include <exception>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/routine/RoutineTask.h"

namespace engine {

Routine Routine::promise_type::get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }

void Routine::promise_type::unhandled_exception() noexcept {
    // A throwing routine must not take the frame loop down: log it and end the
    // whole routine (an awaiting parent does not carry on after a failed child).
    try {
        // Legal only because the coroutine machinery calls this from inside its own catch handler,
        // so there is a current exception to rethrow and sort by type.
        throw;
    } catch (const std::exception& e) {
        Log::Exception(e.what());
    } catch (...) {
        Log::Exception("unknown exception in routine");
    }
    if (task) task->failed = true;
}

Routine::Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

Routine::Handle Routine::Release() noexcept {
    Handle h = handle_;
    handle_ = {};
    return h;
}

// Returning true leaves the awaiting routine suspended, while false lets it go on at once.
bool Routine::await_suspend(Handle awaiting) {
    detail::RoutineTask* task = awaiting.promise().task;
    Handle child = handle_;
    child.promise().parent = awaiting;
    child.promise().task = task;
    if (task) task->current = child;
    child.resume();
    if (!task) return !child.done();
    // A failed or stopped task is torn down by whoever resumed its outermost frame.
    if (task->failed || task->stopRequested) return true;
    if (child.done()) {
        // Without this, `current` would still name the finished child, whose frame is about to be
        // freed, and the scheduler's Drive would go on to read it.
        task->current = awaiting;
        return false;  // carry on at once; the child frame goes with this Routine
    }
    return true;
}

namespace {
// NaN needs its own test because it compares false with 0. Both -2 and NaN become 0, which still
// waits for a later frame.
double NonNegative(double seconds) { return (std::isnan(seconds) || seconds < 0.0) ? 0.0 : seconds; }
}  // namespace

bool RoutineWait::await_ready() const {
    if (kind_ != Kind::Until) return false;
    // An empty function counts as a condition that holds; calling it would throw.
    return !until_ || until_();
}

void RoutineWait::await_suspend(Routine::Handle routine) const {
    detail::RoutineTask* task = routine.promise().task;
    if (!task) return;  // never happens for a started routine
    task->current = routine;
    task->waiting = true;
    task->waitKind = kind_;
    task->waitFrame = Time::frameCount();
    task->condition = nullptr;
    switch (kind_) {
        case Kind::Seconds:
            // Stored as an absolute time: 0.5 seconds asked at game time 10.0 gives 10.5.
            task->waitUntil = Time::timeAsDouble() + seconds_;
            break;
        case Kind::RealtimeSeconds:
            task->waitUntil = Time::realtimeSinceStartupAsDouble() + seconds_;
            break;
        case Kind::EndOfFrame:
            // A wait begun during pass 5 stores 5 and is not below that pass's mark, so it resumes
            // in pass 6.
            task->endOfFrameMark = detail::EndOfFramePasses();
            break;
        case Kind::Until:
            task->condition = until_;
            break;
        case Kind::NextFrame:
            break;
    }
}

RoutineWait WaitForSeconds(double seconds) { return RoutineWait(RoutineWait::Kind::Seconds, NonNegative(seconds), {}); }
RoutineWait WaitForSecondsRealtime(double seconds) {
    return RoutineWait(RoutineWait::Kind::RealtimeSeconds, NonNegative(seconds), {});
}
RoutineWait NextFrame() { return RoutineWait(RoutineWait::Kind::NextFrame, 0.0, {}); }
RoutineWait EndOfFrame() { return RoutineWait(RoutineWait::Kind::EndOfFrame, 0.0, {}); }
RoutineWait WaitUntil(std::function<bool()> condition) {
    return RoutineWait(RoutineWait::Kind::Until, 0.0, std::move(condition));
}

}  // namespace engine
