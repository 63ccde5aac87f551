/*
 * Turns control points into a world-space polyline with running distances, and answers position,
 * length and projection queries from it. Setters only mark the cache stale; public queries call
 * Refresh, which rebuilds the samples, distances and face normal together when the points,
 * settings or transform have changed. SampleAtDistance is the shared lookup beneath Evaluate and
 * SampleRange, and it relies on its callers having refreshed. The cache members are mutable
 * because the rebuild happens inside const queries.
 */
#include "platform/spline/SplinePath.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

namespace engine {

namespace {
// Gives the fallback for a vector too short to have a usable direction, which avoids dividing by a
// length near zero.
Vec3 Unit(const Vec3& v, const Vec3& fallback) {
    float len = glm::length(v);
    return len > 1e-12f ? v / len : fallback;
}

// Centripetal Catmull-Rom (Barry-Goldman): the knot spacing is the square root
// of the chord length, which keeps the curve from looping at uneven points.
Vec3 CatmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float s) {
    // The lower bound keeps neighbouring knots apart when two points coincide; without it the
    // divisions below would be by zero.
    auto knot = [](const Vec3& a, const Vec3& b) { return std::max(std::sqrt(glm::length(b - a)), 1e-4f); };
    float t0 = 0.0f;
    float t1 = t0 + knot(p0, p1);
    float t2 = t1 + knot(p1, p2);
    float t3 = t2 + knot(p2, p3);
    // Maps s from 0..1 onto the middle knot span, so s = 0 gives p1 and s = 1 gives p2; p0 and p3
    // only shape the curve.
    float t = t1 + (t2 - t1) * s;
    Vec3 a1 = (t1 - t) / (t1 - t0) * p0 + (t - t0) / (t1 - t0) * p1;
    Vec3 a2 = (t2 - t) / (t2 - t1) * p1 + (t - t1) / (t2 - t1) * p2;
    Vec3 a3 = (t3 - t) / (t3 - t2) * p2 + (t - t2) / (t3 - t2) * p3;
    Vec3 b1 = (t2 - t) / (t2 - t0) * a1 + (t - t0) / (t2 - t0) * a2;
    Vec3 b2 = (t3 - t) / (t3 - t1) * a2 + (t - t1) / (t3 - t1) * a3;
    return (t2 - t) / (t2 - t1) * b1 + (t - t1) / (t2 - t1) * b2;
}
}  // namespace

void SplinePath::SetPoints(std::vector<Vec3> points, bool closed) {
    points_ = std::move(points);
    closed_ = closed;
    dirty_ = true;
}

void SplinePath::SetClosed(bool closed) {
    closed_ = closed;
    dirty_ = true;
}

void SplinePath::SetType(SplineType type) {
    type_ = type;
    dirty_ = true;
}

void SplinePath::SetSamplesPerSegment(int samples) {
    // At least 1, since the count is a divisor in BuildLocalSamples and a count of 0 would emit no
    // segment starts.
    samplesPerSegment_ = std::max(1, samples);
    dirty_ = true;
}

void SplinePath::SetFaceNormal(const Vec3& localNormal) {
    faceNormal_ = localNormal;
    dirty_ = true;
}

void SplinePath::ClearFaceNormal() {
    faceNormal_.reset();
    dirty_ = true;
}

Vec3 SplinePath::GetPointPosition(int index) const {
    // Without a game object there is no transform to apply, so the local point is returned as it
    // is.
    if (!gameObject()) return index >= 0 && index < pointCount() ? points_[index] : Vec3(0.0f);
    if (index < 0 || index >= pointCount()) return transform().position();
    return transform().TransformPoint(points_[index]);
}

// Fills out with the polyline in local space, ends included. Four points at 10 samples per segment
// give 31 samples when open (3 * 10 + 1) and 41 when closed (4 * 10 + 1). Fewer than three points
// are joined by straight lines whatever the type.
void SplinePath::BuildLocalSamples(std::vector<Vec3>& out) const {
    const int n = pointCount();
    out.clear();
    if (n == 0) return;
    const int segments = closed_ ? (n > 1 ? n : 0) : n - 1;
    if (type_ == SplineType::Linear || n < 3) {
        out = points_;
        if (closed_ && n > 1) out.push_back(points_[0]);
        return;
    }
    auto at = [&](int i) -> const Vec3& {
        // The second modulo handles negative indices: with n = 4, index -1 gives -1 + 4 = 3, the
        // last point.
        if (closed_) return points_[((i % n) + n) % n];
        return points_[std::clamp(i, 0, n - 1)];
    };
    for (int seg = 0; seg < segments; ++seg) {
        const Vec3& p1 = at(seg);
        const Vec3& p2 = at(seg + 1);
        // Open ends get a mirrored ghost point so the curve leaves straight.
        Vec3 p0 = (!closed_ && seg == 0) ? p1 * 2.0f - p2 : at(seg - 1);
        // A clamped index would repeat p2 here. Mirroring p1 = 0 and p2 = 2 on one axis gives 4
        // instead.
        Vec3 p3 = (!closed_ && seg == segments - 1) ? p2 * 2.0f - p1 : at(seg + 2);
        for (int k = 0; k < samplesPerSegment_; ++k)
            out.push_back(k == 0 ? p1 : CatmullRom(p0, p1, p2, p3, static_cast<float>(k) / samplesPerSegment_));
    }
    // The loop emits the start of each segment but not the final end: the last point of an open
    // path, or the first point again for a closed one.
    out.push_back(at(segments));
}

void SplinePath::Refresh() const {
    Mat4 m = gameObject() ? transform().localToWorldMatrix() : Mat4(1.0f);
    // The matrix is compared on each query because nothing notifies the path when its transform
    // changes.
    if (!dirty_ && m == cachedMatrix_) return;
    cachedMatrix_ = m;
    dirty_ = false;
    ++version_;

    std::vector<Vec3> local;
    BuildLocalSamples(local);
    samples_.resize(local.size());
    for (std::size_t i = 0; i < local.size(); ++i) samples_[i] = Vec3(m * Vec4(local[i], 1.0f));
    // Distances are summed after the transform, so scaling the object changes them. Samples at
    // (0,0,0), (3,0,0) and (3,4,0) give 0, 3, 7.
    cumulative_.assign(samples_.size(), 0.0f);
    for (std::size_t i = 1; i < samples_.size(); ++i)
        cumulative_[i] = cumulative_[i - 1] + glm::length(samples_[i] - samples_[i - 1]);

    Vec3 localNormal(0.0f);
    if (faceNormal_) {
        localNormal = *faceNormal_;
    } else {
        // Newell's method: the polygon's area vector, robust for concave outlines.
        const int n = pointCount();
        // The edge from the last point to the first is counted even on an open path. The corners
        // (0,0,0), (1,0,0), (1,0,1), (0,0,1) give (0,-2,0), twice the area, and the reverse order
        // gives (0,2,0).
        for (int i = 0; i < n; ++i) {
            const Vec3& a = points_[i];
            const Vec3& b = points_[(i + 1) % n];
            localNormal.x += (a.y - b.y) * (a.z + b.z);
            localNormal.y += (a.z - b.z) * (a.x + b.x);
            localNormal.z += (a.x - b.x) * (a.y + b.y);
        }
        if (glm::length(localNormal) < 1e-9f) localNormal = Vec3(0.0f, 1.0f, 0.0f);
    }
    // The inverse transpose keeps the normal perpendicular to the face under uneven scaling. A
    // face normal set to zero length ends up as world up here.
    worldNormal_ = Unit(glm::transpose(glm::inverse(glm::mat3(m))) * localNormal, Vec3(0.0f, 1.0f, 0.0f));
}

std::uint64_t SplinePath::version() const {
    Refresh();
    return version_;
}

float SplinePath::Length() const {
    Refresh();
    return cumulative_.empty() ? 0.0f : cumulative_.back();
}

// Reads the cache without refreshing it, so callers must call Refresh first. With no samples, or a
// path of no length, the tangent, distance and percent keep their defaults.
SplineSample SplinePath::SampleAtDistance(float distance) const {
    SplineSample s;
    s.normal = worldNormal_;
    if (samples_.empty()) {
        s.position = gameObject() ? transform().position() : Vec3(0.0f);
        return s;
    }
    const float length = cumulative_.back();
    if (samples_.size() == 1 || length <= 0.0f) {
        s.position = samples_[0];
        return s;
    }
    distance = std::clamp(distance, 0.0f, length);
    // The segment that starts at or before the distance and runs past it; at
    // the very end, the last segment.
    auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), distance);
    // With distances 0, 3, 7, a distance of 3 finds the entry 7 and gives j = 1, so a query
    // exactly on a corner takes the segment leaving it. A distance of 7 finds nothing and also
    // gives j = 1.
    std::size_t j = it == cumulative_.end() ? cumulative_.size() - 2
                                            : static_cast<std::size_t>(it - cumulative_.begin()) - 1;
    while (j > 0 && cumulative_[j + 1] - cumulative_[j] <= 0.0f) --j;  // skip repeated points at the end
    float segLength = cumulative_[j + 1] - cumulative_[j];
    // For distances 0, 3, 7 and a query at 5, this is (5 - 3) / 4 = 0.5.
    float f = segLength > 0.0f ? (distance - cumulative_[j]) / segLength : 0.0f;
    s.position = samples_[j] + (samples_[j + 1] - samples_[j]) * f;
    s.tangent = Unit(samples_[j + 1] - samples_[j], Vec3(0.0f, 0.0f, 1.0f));
    // Removing the part of the face normal that lies along the tangent makes the two
    // perpendicular. If nothing is left, the face normal is used unchanged.
    s.normal = Unit(worldNormal_ - s.tangent * glm::dot(worldNormal_, s.tangent), worldNormal_);
    s.distance = distance;
    s.percent = distance / length;
    return s;
}

SplineSample SplinePath::Evaluate(float percent) const {
    Refresh();
    // Exactly 1 is not wrapped, so it stays at the end of a closed path instead of jumping to
    // percent 0.
    if (closed_ && (percent < 0.0f || percent > 1.0f)) percent = Mathf::Repeat(percent, 1.0f);
    percent = Mathf::Clamp01(percent);
    SplineSample s = SampleAtDistance(percent * Length());
    // Puts back the requested share, since a path of no length would otherwise report 0.
    s.percent = percent;
    return s;
}

float SplinePath::DistanceToPercent(float distance) const {
    float length = Length();
    return length > 0.0f ? Mathf::Clamp01(distance / length) : 0.0f;
}

// Checks each segment for its closest point and keeps the nearest. The strict comparison lets the
// earliest win a tie, so the seam of a closed path gives 0 and not 1.
float SplinePath::Project(const Vec3& point) const {
    Refresh();
    float length = Length();
    if (samples_.size() < 2 || length <= 0.0f) return 0.0f;
    float bestDistSq = std::numeric_limits<float>::infinity();
    float bestAlong = 0.0f;
    for (std::size_t j = 0; j + 1 < samples_.size(); ++j) {
        Vec3 a = samples_[j], ab = samples_[j + 1] - samples_[j];
        float lenSq = glm::dot(ab, ab);
        // The clamp keeps the closest point within the segment; a segment of no length is treated
        // as its start point.
        float f = lenSq > 0.0f ? std::clamp(glm::dot(point - a, ab) / lenSq, 0.0f, 1.0f) : 0.0f;
        Vec3 closest = a + ab * f;
        float dSq = glm::dot(point - closest, point - closest);
        if (dSq < bestDistSq) {
            bestDistSq = dSq;
            bestAlong = cumulative_[j] + (cumulative_[j + 1] - cumulative_[j]) * f;
        }
    }
    return bestAlong / length;
}

std::vector<SplineSample> SplinePath::SampleRange(float from, float to) const {
    Refresh();
    std::vector<SplineSample> out;
    from = Mathf::Clamp01(from);
    to = Mathf::Clamp01(to);
    float length = Length();
    if (samples_.size() < 2 || length <= 0.0f || !(to > from)) return out;
    float d0 = from * length, d1 = to * length;
    out.push_back(SampleAtDistance(d0));
    for (std::size_t j = 1; j + 1 < samples_.size(); ++j) {
        // Samples lying on either end of the range are left out because the end samples already
        // cover them.
        if (cumulative_[j] <= d0 || cumulative_[j] >= d1) continue;
        if (cumulative_[j] == cumulative_[j - 1]) continue;  // a repeated point adds nothing
        SplineSample s = SampleAtDistance(cumulative_[j]);
        // At a corner, the sample takes the mean of the two directions so the ribbon mitres.
        Vec3 in = Unit(samples_[j] - samples_[j - 1], s.tangent);
        // s.tangent is the direction leaving the corner, so adding the incoming one gives the
        // middle direction. If the path doubles straight back the sum vanishes and the leaving
        // direction stays.
        s.tangent = Unit(in + s.tangent, s.tangent);
        // The tangent has just changed, so the normal must be made perpendicular to it again.
        s.normal = Unit(worldNormal_ - s.tangent * glm::dot(worldNormal_, s.tangent), worldNormal_);
        out.push_back(s);
    }
    out.push_back(SampleAtDistance(d1));
    return out;
}

}  // namespace engine
