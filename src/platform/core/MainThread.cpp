/*
 * Hands work from any thread to the one that calls Drain. Post appends under a lock, and Drain
 * runs the queued functions in posting order.
 */
#include "platform/core/MainThread.h"

#include <deque>
#include <mutex>

namespace engine {
namespace {
struct Queue {
    std::mutex mutex;
    std::deque<std::function<void()>> items;
    // Until MarkCurrentThreadAsMain is called, the main thread is whichever one first touched the
    // queue.
    std::thread::id main = std::this_thread::get_id();
};
Queue& Q() {
    static Queue q;
    return q;
}
}  // namespace

void MainThread::Post(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard lock(Q().mutex);
    Q().items.push_back(std::move(fn));
}

int MainThread::Drain() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(Q().mutex);
        // Swapping the queue out lets functions run unlocked, so they may call Post; what they add
        // waits for the next Drain.
        batch.swap(Q().items);
    }
    for (auto& fn : batch) fn();
    return static_cast<int>(batch.size());
}

int MainThread::PendingCount() {
    std::lock_guard lock(Q().mutex);
    return static_cast<int>(Q().items.size());
}
bool MainThread::IsMainThread() { return std::this_thread::get_id() == Q().main; }
void MainThread::MarkCurrentThreadAsMain() { Q().main = std::this_thread::get_id(); }
void MainThread::Clear() {
    std::lock_guard lock(Q().mutex);
    Q().items.clear();
}

}  // namespace engine
