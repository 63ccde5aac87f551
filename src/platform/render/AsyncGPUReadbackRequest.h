#pragma once
// Handle of one asynchronous read-back. Copies share the same answer, so a
// routine can poll done() while the callback holds its own copy.
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class AsyncGPUReadbackRequest {
public:
    // An empty handle reads as done with an error.
    AsyncGPUReadbackRequest() = default;

    // The answer has arrived, successful or not.
    bool done() const { return !state_ || state_->done; }
    // The read-back failed; GetData() stays empty.
    bool hasError() const { return !state_ || state_->error; }
    int width() const { return state_ ? state_->width : 0; }
    int height() const { return state_ ? state_->height : 0; }
    // RGBA bytes as they were when the request was made, rows from the bottom;
    // empty until done() without an error.
    const std::vector<std::uint8_t>& GetData() const;

private:
    friend class AsyncGPUReadback;
    struct State {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> pixels;  // taken at the request, handed over when done
        bool done = false;
        bool error = false;
    };
    explicit AsyncGPUReadbackRequest(std::shared_ptr<State> s) : state_(std::move(s)) {}
    std::shared_ptr<State> state_;
};

}  // namespace engine
