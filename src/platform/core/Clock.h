#pragma once
// Where wall-clock time comes from. The real clock reads the system; tests use
// a manual clock so dates and real-time waits are under their control.
#include <chrono>
#include <cstdint>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since some fixed point; only differences matter.
    virtual double MonotonicSeconds() const = 0;
    // Calendar time (for day counts, session ids, timestamps).
    virtual std::chrono::system_clock::time_point Now() const = 0;
};

class SystemClock : public Clock {
public:
    double MonotonicSeconds() const override;
    std::chrono::system_clock::time_point Now() const override;
};

// A clock that only moves when told to.
class ManualClock : public Clock {
public:
    explicit ManualClock(std::chrono::system_clock::time_point start =
                             std::chrono::system_clock::time_point(std::chrono::seconds(1798761600)));
    double MonotonicSeconds() const override { return seconds_; }
    std::chrono::system_clock::time_point Now() const override;
    void Advance(double seconds) { seconds_ += seconds; }
    void SetDate(std::chrono::system_clock::time_point when);

private:
    double seconds_ = 0.0;
    std::chrono::system_clock::time_point start_;
};

}  // namespace engine
