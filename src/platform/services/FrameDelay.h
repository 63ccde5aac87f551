#pragma once
// Runs a function on the main thread a given number of frames from now, by
// passing it through the main-thread queue once per frame (the engine drains
// that queue once per frame; work posted while draining waits for the next).
// The scripted services use it to answer "a few frames later", the way a real
// SDK answers some time after the call.
#include <functional>
#include <memory>

namespace engine {

class FrameDelay {
public:
    // frames <= 1: at the next drain. The function is skipped if `alive` is
    // given and reads false by then (its owner is gone).
    static void Post(int frames, std::function<void()> fn, std::shared_ptr<const bool> alive = nullptr);
};

}  // namespace engine
