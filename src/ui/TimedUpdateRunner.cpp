/*
 * Runs timed callbacks as coroutines on the component that woke up last, which Instance() hands
 * out.
 */
#include "ui/TimedUpdateRunner.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/routine/Routine.h"

namespace {
TimedUpdateRunner* g_runner = nullptr;

// Takes the callbacks by value, so the coroutine owns them after the caller has returned.
engine::Routine UpdateRoutine(float duration, std::function<void(float)> onUpdate, std::function<void()> onCompleted) {
    float t = 0.0f;
    // With a duration of 1.0 and frames of 0.4, onUpdate gets 0.4, 0.8 and 1.0. A duration of zero
    // or less goes straight to onCompleted.
    while (duration > t) {
        co_await engine::NextFrame();
        t += engine::Time::deltaTime();
        if (onUpdate) onUpdate(std::max(0.0f, std::min(t, duration)));
    }
    if (onCompleted) onCompleted();
}
}  // namespace

TimedUpdateRunner* TimedUpdateRunner::Instance() { return g_runner; }

void TimedUpdateRunner::Awake() { g_runner = this; }

void TimedUpdateRunner::OnDestroy() {
    // A runner that was already replaced must not clear its successor.
    if (g_runner == this) g_runner = nullptr;
}

engine::RoutineHandle TimedUpdateRunner::UpdateForSeconds(float duration, std::function<void(float)> onUpdate,
                                                          std::function<void()> onCompleted) {
    return engine::StartRoutine(*this, UpdateRoutine(duration, std::move(onUpdate), std::move(onCompleted)));
}

void TimedUpdateRunner::Stop(engine::RoutineHandle handle) { engine::StopRoutine(handle); }
