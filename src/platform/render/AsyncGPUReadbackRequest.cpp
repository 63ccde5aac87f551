/*
 * Hands out the pixels by reference, or a static empty vector that outlives the handle.
 */
#include "platform/render/AsyncGPUReadbackRequest.h"

namespace engine {

const std::vector<std::uint8_t>& AsyncGPUReadbackRequest::GetData() const {
    static const std::vector<std::uint8_t> kEmpty;
    if (!state_ || !state_->done || state_->error) return kEmpty;
    return state_->pixels;
}

}  // namespace engine
