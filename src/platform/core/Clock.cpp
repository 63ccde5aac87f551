/*
 * Provides real time from the system clocks and manual time computed from a start date plus the
 * seconds advanced.
 */
#include "platform/core/Clock.h"

namespace engine {

double SystemClock::MonotonicSeconds() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
std::chrono::system_clock::time_point SystemClock::Now() const { return std::chrono::system_clock::now(); }

ManualClock::ManualClock(std::chrono::system_clock::time_point start) : start_(start) {}

std::chrono::system_clock::time_point ManualClock::Now() const {
    using namespace std::chrono;
    return start_ + duration_cast<system_clock::duration>(duration<double>(seconds_));
}
void ManualClock::SetDate(std::chrono::system_clock::time_point when) {
    using namespace std::chrono;
    // Subtracting the seconds already advanced makes Now() return `when` without moving
    // MonotonicSeconds: after 10 s, the start becomes `when` minus 10 s.
    start_ = when - duration_cast<system_clock::duration>(duration<double>(seconds_));
}

}  // namespace engine
