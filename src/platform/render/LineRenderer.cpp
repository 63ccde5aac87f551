/*
 * Edits the point list of a ribbon, bumping version_ with each change so that a holder of an older
 * version() can tell its copy is stale.
 */
#include "platform/render/LineRenderer.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) {
    positions_.resize(count > 0 ? static_cast<std::size_t>(count) : 0, Vec3(0.0f));
    ++version_;
}

void LineRenderer::SetPosition(int index, const Vec3& position) {
    // Returns before the bump, so an ignored index leaves version() as it was.
    if (index < 0 || index >= positionCount()) return;
    positions_[static_cast<std::size_t>(index)] = position;
    ++version_;
}

Vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vec3(0.0f);
    return positions_[static_cast<std::size_t>(index)];
}

void LineRenderer::AddPosition(const Vec3& position) {
    positions_.push_back(position);
    ++version_;
}

void LineRenderer::SetPositions(std::vector<Vec3> positions) {
    positions_ = std::move(positions);
    ++version_;
}

}  // namespace engine
