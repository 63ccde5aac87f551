#pragma once
// A path through control points, open or closed, measured by arc length: a
// percent is a share of the path's length in world units, so something moving
// at a steady percent per second moves at a steady speed.
//
// Control points live in this object's local space; everything the path
// answers is in world space and follows the object's transform (the level
// blank is scaled to the board after its path is authored). The world-space
// samples are rebuilt on the next query after the points or the transform change.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/MathTypes.h"
#include "platform/spline/SplineSample.h"
#include "platform/spline/SplineType.h"

namespace engine {

class SplinePath : public Component {
public:
    // Local control points. A closed path runs from the last point back to the first.
    void SetPoints(std::vector<Vec3> points, bool closed);
    const std::vector<Vec3>& points() const { return points_; }
    int pointCount() const { return static_cast<int>(points_.size()); }
    // World position of a control point; the object's position for an index out of range.
    Vec3 GetPointPosition(int index) const;

    bool isClosed() const { return closed_; }
    void SetClosed(bool closed);
    SplineType type() const { return type_; }
    void SetType(SplineType type);
    // Straight pieces per segment for the curved type (at least 1).
    int samplesPerSegment() const { return samplesPerSegment_; }
    void SetSamplesPerSegment(int samples);

    // Which way the path's face looks, in local space. Without one set, the
    // normal of the control polygon's plane is used (its sign follows the
    // winding), or local up when the points do not span a plane.
    void SetFaceNormal(const Vec3& localNormal);
    void ClearFaceNormal();

    // World units.
    float Length() const;
    // The point at that share of the length. Percents outside 0..1 are clamped
    // (an open path) or wrapped (a closed one).
    SplineSample Evaluate(float percent) const;
    Vec3 EvaluatePosition(float percent) const { return Evaluate(percent).position; }
    // Percent of the point of the path nearest to a world point.
    float Project(const Vec3& worldPoint) const;
    float DistanceToPercent(float distance) const;

    // The stretch between two percents (from <= to, both clamped to 0..1): a
    // sample at each end and one at every sample point of the path between.
    std::vector<SplineSample> SampleRange(float from, float to) const;

    // Moves whenever the world-space samples are rebuilt, so users can tell the path changed.
    std::uint64_t version() const;

private:
    void Refresh() const;
    void BuildLocalSamples(std::vector<Vec3>& out) const;
    SplineSample SampleAtDistance(float distance) const;

    std::vector<Vec3> points_;
    bool closed_ = true;
    SplineType type_ = SplineType::Linear;
    int samplesPerSegment_ = 10;
    std::optional<Vec3> faceNormal_;

    // World-space cache.
    mutable bool dirty_ = true;
    mutable Mat4 cachedMatrix_{1.0f};
    mutable std::vector<Vec3> samples_;      // the path as a polyline
    mutable std::vector<float> cumulative_;  // distance from the start to each sample
    mutable Vec3 worldNormal_{0.0f, 1.0f, 0.0f};
    mutable std::uint64_t version_ = 0;
};

}  // namespace engine
