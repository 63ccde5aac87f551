#pragma once
// One started routine as the scheduler sees it. Private to routine/: only
// Routine.cpp and RoutineScheduler.cpp include this.
#include <cstdint>
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/routine/Routine.h"

namespace engine::detail {

struct RoutineTask {
    std::uint64_t id = 0;
    Routine::Handle root;     // the outermost frame; the task frees it
    Routine::Handle current;  // the innermost frame, the one that waits
    bool hasOwner = false;
    WeakRef<Component> owner;  // reads null once the owner is gone

    // What `current` waits for (valid while `waiting`).
    bool waiting = false;
    RoutineWait::Kind waitKind = RoutineWait::Kind::NextFrame;
    long long waitFrame = 0;         // Time::frameCount() when the wait began
    double waitUntil = 0.0;          // game or real seconds to reach, for timed waits
    std::uint64_t endOfFrameMark = 0;  // end-of-frame passes seen when the wait began
    std::function<bool()> condition;   // for WaitUntil

    int running = 0;             // > 0 while one of its frames is on the call stack
    bool failed = false;         // an exception escaped a frame
    bool stopRequested = false;  // stop asked while running; freed at its next wait
    bool finished = false;       // frames freed; the entry only waits to be swept
};

// How many end-of-frame passes the scheduler has begun (see RoutineScheduler.cpp).
std::uint64_t EndOfFramePasses();

}  // namespace engine::detail
