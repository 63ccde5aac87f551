#pragma once
// Runs routines. A routine started with an owner component stops (its frame is
// freed and none of its code runs again) when that component or its object is
// destroyed, or when the object is deactivated; disabling only the component
// does not stop it. Routines without an owner serve the long-lived services and
// run until they end or are stopped.
//
// Frame order: routines waiting on time, frames or conditions resume after
// Update; routines waiting for the end of the frame resume after the render.
#include <cstdint>

#include "platform/routine/Routine.h"

namespace engine {

class Component;

// A value that names one started routine. Null when default-made or when the
// routine could not start; IsRunning turns false once it ends or is stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsNull() const { return id_ == 0; }
    explicit operator bool() const { return id_ != 0; }
    bool IsRunning() const;
    bool operator==(const RoutineHandle&) const = default;
    std::uint64_t id() const { return id_; }

private:
    friend class RoutineScheduler;
    explicit RoutineHandle(std::uint64_t id) : id_(id) {}
    std::uint64_t id_ = 0;
};

class RoutineScheduler {
public:
    // Runs the routine at once up to its first wait. An owner that is inactive or
    // already being destroyed cannot start routines: a warning is logged and the
    // handle is null.
    static RoutineHandle Start(Component& owner, Routine routine);
    static RoutineHandle Start(Routine routine);
    // Stopping a routine that has ended, or a null handle, does nothing. A routine
    // that stops itself runs on to its next wait and is freed there.
    static void Stop(RoutineHandle handle);
    static void StopAll(const Component& owner);
    static bool IsRunning(RoutineHandle handle);
    static int RunningCount();
    static int RunningCount(const Component& owner);

    // Engine side (see FrameSystems.h).
    static void Tick();
    static void TickEndOfFrame();
    static void Reset();
};

// Shorthands.
inline RoutineHandle StartRoutine(Component& owner, Routine routine) {
    return RoutineScheduler::Start(owner, static_cast<Routine&&>(routine));
}
inline RoutineHandle StartRoutine(Routine routine) { return RoutineScheduler::Start(static_cast<Routine&&>(routine)); }
inline void StopRoutine(RoutineHandle handle) { RoutineScheduler::Stop(handle); }
inline void StopAllRoutines(const Component& owner) { RoutineScheduler::StopAll(owner); }

}  // namespace engine
