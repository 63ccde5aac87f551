#include "platform/routine/RoutineScheduler.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/FrameSystems.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/routine/RoutineTask.h"

namespace engine {
namespace {

using detail::RoutineTask;
using Kind = RoutineWait::Kind;

// Frame times are sums of doubles: 60 steps of 1/60 land a hair below or above
// 1.0. Anything this close to the target counts as reached, so a wait of N
// seconds at a fixed step ends on exactly the N/dt-th frame.
constexpr double kTimeEpsilon = 1e-5;

struct SchedulerState {
    std::vector<std::unique_ptr<RoutineTask>> tasks;  // start order; swept after each pass
    std::unordered_map<std::uint64_t, RoutineTask*> byId;
    std::uint64_t nextId = 0;
    std::uint64_t endOfFramePasses = 0;
    int passDepth = 0;  // > 0 while a tick walks `tasks` (no erasing then)
};

SchedulerState& S() {
    static SchedulerState s;
    return s;
}

bool OwnerGone(const RoutineTask& t) {
    if (!t.hasOwner) return false;
    Component* c = t.owner.get();
    if (!c || c->IsDestroyPending()) return true;
    GameObject* go = c->gameObject();
    return !go || go->IsDestroyPending() || !go->activeInHierarchy();
}

// Frees the frames now, or at the routine's next wait if one of them is running.
void Finish(RoutineTask& t) {
    if (t.finished) return;
    if (t.running > 0) {
        t.stopRequested = true;
        return;
    }
    t.finished = true;
    t.waiting = false;
    S().byId.erase(t.id);
    Routine::Handle root = t.root;
    t.root = {};
    t.current = {};
    t.condition = nullptr;
    // Destroying the outermost frame frees the nested ones it holds; their
    // locals' destructors may start or stop other routines, which is fine here.
    if (root) root.destroy();
}

// Resumes the innermost frame and unwinds finished nested frames into their parents.
void Drive(RoutineTask& t) {
    t.waiting = false;
    t.condition = nullptr;
    ++t.running;
    t.current.resume();
    while (!t.failed && !t.stopRequested && t.current.done()) {
        Routine::Handle parent = t.current.promise().parent;
        if (!parent) break;  // the outermost frame has ended
        t.current = parent;
        parent.resume();  // frees the finished child as its co_await completes
    }
    --t.running;
    if (t.running == 0 && (t.failed || t.stopRequested || !t.root || t.root.done())) Finish(t);
}

bool ConditionHolds(RoutineTask& t) {
    if (!t.condition) return true;
    // Counted as running so a condition that stops its own routine cannot free itself mid-call.
    ++t.running;
    bool holds = false;
    try {
        holds = t.condition();
    } catch (const std::exception& e) {
        Log::Exception(e.what());
        t.failed = true;
    } catch (...) {
        Log::Exception("unknown exception in routine condition");
        t.failed = true;
    }
    --t.running;
    return holds && !t.failed && !t.stopRequested;
}

bool Ready(RoutineTask& t, long long frame) {
    if (!t.waiting || frame <= t.waitFrame) return false;
    switch (t.waitKind) {
        case Kind::Seconds:
            return Time::timeAsDouble() >= t.waitUntil - kTimeEpsilon;
        case Kind::RealtimeSeconds:
            return Time::realtimeSinceStartupAsDouble() >= t.waitUntil - kTimeEpsilon;
        case Kind::NextFrame:
            return true;
        case Kind::Until:
            return ConditionHolds(t);
        case Kind::EndOfFrame:
            return false;
    }
    return false;
}

void Sweep() {
    auto& s = S();
    if (s.passDepth > 0) return;
    s.tasks.erase(std::remove_if(s.tasks.begin(), s.tasks.end(),
                                 [](const std::unique_ptr<RoutineTask>& t) { return t->finished && t->running == 0; }),
                  s.tasks.end());
}

template <typename Step>
void Pass(Step&& step) {
    auto& s = S();
    ++s.passDepth;
    // Routines started during the pass have already run to their first wait.
    const std::size_t count = s.tasks.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineTask* t = s.tasks[i].get();
        if (t->finished || t->running > 0) continue;
        if (OwnerGone(*t)) {
            Finish(*t);
            continue;
        }
        step(*t);
    }
    --s.passDepth;
    Sweep();
}

std::uint64_t Launch(Routine routine, Component* owner) {
    auto& s = S();
    auto task = std::make_unique<RoutineTask>();
    RoutineTask* t = task.get();
    t->id = ++s.nextId;
    t->root = routine.Release();
    t->current = t->root;
    t->root.promise().task = t;
    if (owner) {
        t->hasOwner = true;
        t->owner = WeakRef<Component>(owner);
    }
    s.byId[t->id] = t;
    s.tasks.push_back(std::move(task));
    const std::uint64_t id = t->id;
    Drive(*t);
    return id;
}

}  // namespace

namespace detail {
std::uint64_t EndOfFramePasses() { return S().endOfFramePasses; }
}  // namespace detail

bool RoutineHandle::IsRunning() const { return RoutineScheduler::IsRunning(*this); }

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    if (!routine.valid() || routine.done()) return {};
    GameObject* go = owner.gameObject();
    if (!go || owner.IsDestroyPending() || go->IsDestroyPending() || !go->activeInHierarchy()) {
        // The routine would be stopped before it ever waits; say so instead of running half of it.
        Log::Warning("Routine not started: object '" + (go ? go->name() : std::string("?")) +
                     "' is inactive or being destroyed");
        return {};
    }
    return RoutineHandle(Launch(std::move(routine), &owner));
}

RoutineHandle RoutineScheduler::Start(Routine routine) {
    if (!routine.valid() || routine.done()) return {};
    return RoutineHandle(Launch(std::move(routine), nullptr));
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    auto& s = S();
    auto it = s.byId.find(handle.id());
    if (it == s.byId.end()) return;
    Finish(*it->second);
}

void RoutineScheduler::StopAll(const Component& owner) {
    auto& s = S();
    ++s.passDepth;
    const std::size_t count = s.tasks.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineTask* t = s.tasks[i].get();
        if (!t->finished && t->hasOwner && t->owner.get() == &owner) Finish(*t);
    }
    --s.passDepth;
    Sweep();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) {
    auto& s = S();
    auto it = s.byId.find(handle.id());
    return it != s.byId.end() && !it->second->finished && !it->second->stopRequested;
}

int RoutineScheduler::RunningCount() {
    int n = 0;
    for (auto& t : S().tasks)
        if (!t->finished && !t->stopRequested) ++n;
    return n;
}

int RoutineScheduler::RunningCount(const Component& owner) {
    int n = 0;
    for (auto& t : S().tasks)
        if (!t->finished && !t->stopRequested && t->hasOwner && t->owner.get() == &owner) ++n;
    return n;
}

void RoutineScheduler::Tick() {
    const long long frame = Time::frameCount();
    Pass([frame](RoutineTask& t) {
        if (Ready(t, frame)) {
            Drive(t);
        } else if (t.failed || t.stopRequested) {
            Finish(t);  // its condition threw or stopped it
        }
    });
}

void RoutineScheduler::TickEndOfFrame() {
    const std::uint64_t mark = ++S().endOfFramePasses;
    Pass([mark](RoutineTask& t) {
        // Only waits begun before this pass: one that waits again from here waits for the next frame's end.
        if (t.waiting && t.waitKind == Kind::EndOfFrame && t.endOfFrameMark < mark) Drive(t);
    });
}

void RoutineScheduler::Reset() {
    auto& s = S();
    ++s.passDepth;
    // Re-reads the size: a frame's destructors may start routines, and those go too.
    for (std::size_t i = 0; i < s.tasks.size(); ++i) Finish(*s.tasks[i]);
    --s.passDepth;
    Sweep();
}

namespace frame {
void TickRoutines() { RoutineScheduler::Tick(); }
void TickEndOfFrameRoutines() { RoutineScheduler::TickEndOfFrame(); }
void ResetRoutines() { RoutineScheduler::Reset(); }
}  // namespace frame

}  // namespace engine
