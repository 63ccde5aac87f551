/*
 * Counts down by posting itself again: with frames = 3 it queues 3, 2 and 1, and fn runs in the
 * third drain.
 */
#include "platform/services/FrameDelay.h"

#include "platform/core/MainThread.h"

namespace engine {

void FrameDelay::Post(int frames, std::function<void()> fn, std::shared_ptr<const bool> alive) {
    if (!fn) return;
    MainThread::Post([frames, fn = std::move(fn), alive = std::move(alive)]() mutable {
        // Checked on each pass, so a dead owner also ends the chain early.
        if (alive && !*alive) return;
        if (frames > 1)
            FrameDelay::Post(frames - 1, std::move(fn), std::move(alive));
        else
            fn();
    });
}

}  // namespace engine
