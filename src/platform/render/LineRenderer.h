#pragma once
// A strip of points drawn as a flat ribbon facing the camera: the laser beam
// (two points) and the burnt cut line (grows one point at a time).
#include <cstdint>
#include <vector>

#include "platform/math/MathTypes.h"
#include "platform/render/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
public:
    int positionCount() const { return static_cast<int>(positions_.size()); }
    // New points start at the origin; shrinking drops the last ones. Negative counts as 0.
    void SetPositionCount(int count);
    // Out-of-range indices are ignored (set) or read as the origin (get).
    void SetPosition(int index, const Vec3& position);
    Vec3 GetPosition(int index) const;
    void AddPosition(const Vec3& position);
    void SetPositions(std::vector<Vec3> positions);
    const std::vector<Vec3>& positions() const { return positions_; }

    // World units across the ribbon at its first and last point.
    float startWidth() const { return startWidth_; }
    float endWidth() const { return endWidth_; }
    void SetWidth(float width) { startWidth_ = endWidth_ = width; ++version_; }
    void SetWidth(float start, float end) { startWidth_ = start; endWidth_ = end; ++version_; }

    Color startColor() const { return startColor_; }
    Color endColor() const { return endColor_; }
    void SetColor(const Color& c) { startColor_ = endColor_ = c; ++version_; }
    void SetColors(const Color& start, const Color& end) { startColor_ = start; endColor_ = end; ++version_; }

    // Joins the last point back to the first.
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; ++version_; }
    // Points are world positions when true, else in the object's own space.
    bool useWorldSpace() const { return useWorldSpace_; }
    void SetUseWorldSpace(bool on) { useWorldSpace_ = on; ++version_; }

    // Bumped whenever points, widths or colours change.
    std::uint64_t version() const { return version_; }

private:
    std::vector<Vec3> positions_;
    float startWidth_ = 0.01f;
    float endWidth_ = 0.01f;
    Color startColor_ = Color::White();
    Color endColor_ = Color::White();
    bool loop_ = false;
    bool useWorldSpace_ = true;
    std::uint64_t version_ = 1;
};

}  // namespace engine
