#pragma once
// A routine is a C++20 coroutine driven by the frame loop:
//
//   engine::Routine Blink() {
//       co_await engine::WaitForSeconds(0.5);
//       light->SetActive(false);
//       co_await engine::NextFrame();
//   }
//   engine::StartRoutine(*this, Blink());
//
// A Routine object owns its coroutine frame until it is handed to StartRoutine
// (RoutineScheduler.h) or awaited by another routine, which then runs it nested
// and carries on when it ends. A Routine that is never started is simply freed.
#include <coroutine>
#include <functional>

namespace engine {

namespace detail {
struct RoutineTask;
}

class Routine {
public:
    struct promise_type {
        Routine get_return_object() noexcept;
        // Lazy: nothing runs until the scheduler (or an awaiting parent) resumes it.
        std::suspend_always initial_suspend() const noexcept { return {}; }
        // Stays suspended at the end so the owner of the frame decides when to free it.
        std::suspend_always final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept;

        detail::RoutineTask* task = nullptr;        // the scheduler entry running this frame; null until started
        std::coroutine_handle<promise_type> parent;  // the routine awaiting this one; null for the outermost
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept;
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }

    // Awaiting a routine runs it at once, nested, until its first wait; the
    // awaiting routine continues in the same frame the nested one ends.
    bool await_ready() const noexcept { return done(); }
    bool await_suspend(Handle awaiting);
    void await_resume() const noexcept {}

    // The scheduler takes the frame over; the Routine is left empty.
    Handle Release() noexcept;

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// What a routine waits for. Made by the functions below; await it at once.
class RoutineWait {
public:
    enum class Kind { Seconds, RealtimeSeconds, NextFrame, EndOfFrame, Until };

    bool await_ready() const;  // WaitUntil whose condition already holds does not suspend
    void await_suspend(Routine::Handle routine) const;
    void await_resume() const noexcept {}

    Kind kind() const { return kind_; }

private:
    friend RoutineWait WaitForSeconds(double);
    friend RoutineWait WaitForSecondsRealtime(double);
    friend RoutineWait NextFrame();
    friend RoutineWait EndOfFrame();
    friend RoutineWait WaitUntil(std::function<bool()>);
    RoutineWait(Kind kind, double seconds, std::function<bool()> until)
        : kind_(kind), seconds_(seconds), until_(std::move(until)) {}

    Kind kind_;
    double seconds_;               // for the two timed waits
    std::function<bool()> until_;  // for WaitUntil
};

// Scaled game time (stops while Time::timeScale is 0). Resumes on the first frame
// whose game time has moved on by `seconds`, never in the frame it was asked in.
RoutineWait WaitForSeconds(double seconds);
// Real time from the engine clock (Time::realtimeSinceStartup); ignores timeScale.
RoutineWait WaitForSecondsRealtime(double seconds);
// Resumes in the routine step of the next frame.
RoutineWait NextFrame();
// Resumes after this frame has been rendered (or after the next render when asked outside a frame).
RoutineWait EndOfFrame();
// Checked once per frame from the next frame on; does not wait at all if it already holds.
RoutineWait WaitUntil(std::function<bool()> condition);

}  // namespace engine
