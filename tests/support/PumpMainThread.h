#pragma once
// Drains the main-thread queue (answers of worker threads arrive through it)
// until a condition holds or the time is up; whether it held.
#include <chrono>
#include <functional>
#include <thread>

#include "platform/core/MainThread.h"

namespace burltest {

inline bool PumpMainThreadUntil(const std::function<bool()>& pred, double seconds = 5.0) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < deadline) {
        engine::MainThread::Drain();
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return pred();
}

}  // namespace burltest
