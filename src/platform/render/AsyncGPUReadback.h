#pragma once
// Reads a texture back "from the GPU" without stalling the frame. The pixels
// are copied when the request is made (later draws do not show up in the
// answer); the answer arrives a few frames later through Tick(), which the
// engine calls once per frame after rendering. The callback is never called
// from inside Request().
//
// Test knobs: the latency in frames, a forced failure of the next request, and
// requests that never answer (for time-out paths). Reset() puts them back.
#include <functional>

#include "platform/render/AsyncGPUReadbackRequest.h"
#include "platform/render/Texture.h"

namespace engine {

class AsyncGPUReadback {
public:
    using Callback = std::function<void(const AsyncGPUReadbackRequest&)>;

    // A null source, or a device without support, fails (after the latency like any answer).
    // withPixels false: the caller only wants to know when the frame's data
    // would be in (and its size); the answer carries no pixels and nothing is copied.
    static AsyncGPUReadbackRequest Request(const Texture* source, Callback callback = {}, bool withPixels = true);
    static AsyncGPUReadbackRequest Request(const Texture& source, Callback callback = {}, bool withPixels = true) {
        return Request(&source, std::move(callback), withPixels);
    }

    // Engine side: ages pending requests by one frame and answers the due ones in request order.
    static void Tick();
    // Drops pending requests without answering them and restores every knob.
    static void Reset();
    static int PendingCount();

    // Whether the device can read back asynchronously (true by default).
    static bool IsSupported();
    static void SetSupported(bool supported);
    // Answers arrive at the n-th Tick after the request (default 2; below 1 counts as 1).
    static void SetLatencyFrames(int frames);
    static int LatencyFrames();
    // The next request fails; the flag clears itself once used.
    static void SetFailNext(bool fail);
    // While set, new requests never answer.
    static void SetNeverComplete(bool never);
};

}  // namespace engine
