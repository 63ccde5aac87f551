/*
 * Imitates an asynchronous read-back on the CPU. Request copies the texture's bytes into a state
 * shared with the returned handle and queues it; Tick counts the queued entries down, marks the
 * due ones done and runs their callbacks. The queue and the test knobs live in one process-wide
 * object.
 */
#include "platform/render/AsyncGPUReadback.h"

#include <cstring>
#include <vector>

namespace engine {
namespace {

constexpr int kDefaultLatency = 2;

struct ReadbackQueue {
    struct Entry {
        AsyncGPUReadbackRequest request;
        AsyncGPUReadback::Callback callback;
        int framesLeft;
    };
    std::vector<Entry> pending;  // in request order
    int latency = kDefaultLatency;
    bool supported = true;
    bool failNext = false;
    bool neverComplete = false;
};

ReadbackQueue& Queue() {
    static ReadbackQueue q;
    return q;
}
}  // namespace

AsyncGPUReadbackRequest AsyncGPUReadback::Request(const Texture* source, Callback callback, bool withPixels) {
    ReadbackQueue& q = Queue();
    auto state = std::make_shared<AsyncGPUReadbackRequest::State>();
    bool fail = !source || !q.supported || q.failNext;
    // Used up by this request even if it fails for another reason or never answers.
    q.failNext = false;
    if (source) {
        state->width = source->width();
        state->height = source->height();
    }
    if (!fail && withPixels) state->pixels = source->bytes();
    AsyncGPUReadbackRequest handle(state);
    // Leaves before queueing, so the handle stays undone, the callback is dropped and PendingCount
    // does not count it.
    if (q.neverComplete) return handle;
    state->error = fail;  // only visible once done
    // The latency is fixed here; changing the knob later affects only new requests.
    q.pending.push_back({handle, std::move(callback), q.latency});
    return handle;
}

void AsyncGPUReadback::Tick() {
    ReadbackQueue& q = Queue();
    // Split off the due answers first: callbacks may make new requests, which
    // join `pending` and age from the next tick. A quiet frame allocates nothing.
    std::vector<ReadbackQueue::Entry> due;
    std::size_t keep = 0;
    for (std::size_t i = 0; i < q.pending.size(); ++i) {
        auto& e = q.pending[i];
        // With a latency of 2, the first tick leaves 1 and the second reaches 0, which makes the
        // entry due.
        if (--e.framesLeft <= 0) {
            due.push_back(std::move(e));
        } else {
            // Closes the gaps in place and in order. If the first and third of three entries are
            // due, the second moves to slot 0 and keep ends at 1. The index check avoids moving an
            // entry onto itself.
            if (keep != i) q.pending[keep] = std::move(e);
            ++keep;
        }
    }
    q.pending.erase(q.pending.begin() + static_cast<std::ptrdiff_t>(keep), q.pending.end());
    for (auto& e : due) {
        // Set before the callback, which would otherwise get no pixels from GetData().
        e.request.state_->done = true;
        if (e.request.state_->error) e.request.state_->pixels.clear();
        if (e.callback) e.callback(e.request);
    }
}

void AsyncGPUReadback::Reset() {
    ReadbackQueue& q = Queue();
    // Handles of dropped requests never become done, so a routine polling one needs its own way
    // out.
    q.pending.clear();
    q.latency = kDefaultLatency;
    q.supported = true;
    q.failNext = false;
    q.neverComplete = false;
}

int AsyncGPUReadback::PendingCount() { return static_cast<int>(Queue().pending.size()); }
bool AsyncGPUReadback::IsSupported() { return Queue().supported; }
void AsyncGPUReadback::SetSupported(bool supported) { Queue().supported = supported; }
void AsyncGPUReadback::SetLatencyFrames(int frames) { Queue().latency = frames < 1 ? 1 : frames; }
int AsyncGPUReadback::LatencyFrames() { return Queue().latency; }
void AsyncGPUReadback::SetFailNext(bool fail) { Queue().failNext = fail; }
void AsyncGPUReadback::SetNeverComplete(bool never) { Queue().neverComplete = never; }

}  // namespace engine
