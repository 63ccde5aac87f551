#pragma once
// The one way a worker thread hands work back: Post queues a function that the
// engine runs on the main thread early in the next frame.
#include <functional>
#include <thread>

namespace engine {

class MainThread {
public:
    static void Post(std::function<void()> fn);
    // Runs everything queued so far (work posted while draining waits for the next call).
    static int Drain();
    static int PendingCount();
    static bool IsMainThread();
    static void MarkCurrentThreadAsMain();
    static void Clear();
};

}  // namespace engine
