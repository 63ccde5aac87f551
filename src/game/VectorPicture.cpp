#include "game/VectorPicture.h"

#include <algorithm>
#include <cstdint>
#include <vector>
#include <cmath>
#include <limits>

#include "platform/render/Texture2D.h"

using engine::Color;
using engine::Vec2;

namespace {
constexpr float kSamples[4][2] = {{0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}};

bool InsideEvenOdd(const std::vector<VectorPicture::Polygon>& polygons, Vec2 p) {
    bool inside = false;
    for (const auto& poly : polygons) {
        for (std::size_t i = 0, n = poly.size(), j = n - 1; i < n; j = i++) {
            const Vec2& a = poly[i];
            const Vec2& b = poly[j];
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
        }
    }
    return inside;
}

void Blend(engine::Texture2D& t, int x, int y, const Color& c, float k) {
    if (k <= 0.0f) return;
    Color d = t.GetPixel(x, y);
    float a = c.a * k;
    float outA = a + d.a * (1.0f - a);
    Color out;
    if (outA <= 0.0f) {
        out = Color::Clear();
    } else {
        out.r = (c.r * a + d.r * d.a * (1.0f - a)) / outA;
        out.g = (c.g * a + d.g * d.a * (1.0f - a)) / outA;
        out.b = (c.b * a + d.b * d.a * (1.0f - a)) / outA;
        out.a = outA;
    }
    t.SetPixel(x, y, out);
}

// x (in pixels) held to -1 .. width + 1; NaN becomes width + 1 (no pixels).
float ToPictureSpan(float x, int width) {
    const float hi = static_cast<float>(width) + 1.0f;
    if (!(x < hi)) return hi;
    return x > -1.0f ? x : -1.0f;
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float len2 = glm::dot(ab, ab);
    float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}
}  // namespace

std::shared_ptr<engine::Texture2D> VectorPicture::Make(int width, int height, const std::string& name,
                                                       const Color& background) {
    auto t = std::make_shared<engine::Texture2D>(width, height, name);
    t->Fill(background);
    return t;
}

float VectorPicture::Coverage(const std::vector<Polygon>& polygons, Vec2 areaMin, Vec2 areaMax, int width, int height,
                              int x, int y) {
    Vec2 size = areaMax - areaMin;
    int hits = 0;
    for (const auto& s : kSamples) {
        Vec2 p{areaMin.x + (x + s[0]) / width * size.x, areaMin.y + (y + s[1]) / height * size.y};
        if (InsideEvenOdd(polygons, p)) ++hits;
    }
    return hits / 4.0f;
}

void VectorPicture::Fill(engine::Texture2D& picture, Vec2 areaMin, Vec2 areaMax, const std::vector<Polygon>& polygons,
                         const Color& color) {
    if (polygons.empty()) return;
    const int w = picture.width(), h = picture.height();
    Vec2 size = areaMax - areaMin;
    if (w <= 0 || h <= 0 || size.x <= 0 || size.y <= 0) return;
    // Scanlines: two sample rows per pixel row, two sample columns per pixel.
    std::vector<int> hits(static_cast<std::size_t>(w));
    std::vector<float> crossings;
    for (int y = 0; y < h; ++y) {
        std::fill(hits.begin(), hits.end(), 0);
        bool any = false;
        for (float sy : {0.25f, 0.75f}) {
            float py = areaMin.y + (y + sy) / h * size.y;
            crossings.clear();
            for (const auto& poly : polygons)
                for (std::size_t i = 0, n = poly.size(), j = n - 1; i < n; j = i++) {
                    const Vec2& a = poly[i];
                    const Vec2& b = poly[j];
                    if ((a.y > py) != (b.y > py)) {
                        float x = (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x;
                        // Huge coordinates can overflow to NaN, which cannot be sorted.
                        crossings.push_back(std::isnan(x) ? std::numeric_limits<float>::infinity() : x);
                    }
                }
            std::sort(crossings.begin(), crossings.end());
            for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
                // Sample columns whose position lies in [crossings[k], crossings[k + 1]).
                // Held to just outside the picture before they become pixel
                // indexes: a point far outside the area (or an edge whose
                // crossing is not a number) must not reach an int cast.
                float from = ToPictureSpan((crossings[k] - areaMin.x) / size.x * w, w);
                float to = ToPictureSpan((crossings[k + 1] - areaMin.x) / size.x * w, w);
                for (float sx : {0.25f, 0.75f}) {
                    int first = std::max(0, static_cast<int>(std::ceil(from - sx)));
                    int last = std::min(w - 1, static_cast<int>(std::ceil(to - sx)) - 1);
                    for (int x = first; x <= last; ++x) ++hits[static_cast<std::size_t>(x)];
                    any = any || first <= last;
                }
            }
        }
        if (!any) continue;
        for (int x = 0; x < w; ++x)
            if (hits[static_cast<std::size_t>(x)]) Blend(picture, x, y, color, hits[static_cast<std::size_t>(x)] / 4.0f);
    }
}

void VectorPicture::Stroke(engine::Texture2D& picture, Vec2 areaMin, Vec2 areaMax, const Polygon& points, bool closed,
                           float width, const Color& color) {
    if (points.size() < 2) return;
    const int w = picture.width(), h = picture.height();
    Vec2 size = areaMax - areaMin;
    float half = width * 0.5f;
    std::size_t segments = closed ? points.size() : points.size() - 1;
    // A sample farther than half the width outside the points' bounds is off
    // every segment, so most of a large picture needs no distance at all. The
    // reach carries a margin well above the rounding of the distances, so only
    // samples that could never count are passed over.
    Vec2 lo = points[0], hi = points[0];
    float extent = std::fabs(half);
    for (const Vec2& q : points) {
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
        extent = std::max({extent, std::fabs(q.x), std::fabs(q.y)});
    }
    const float reach = half + 1e-4f * (1.0f + extent);
    const bool bounded = std::isfinite(lo.x) && std::isfinite(lo.y) && std::isfinite(hi.x) && std::isfinite(hi.y) &&
                         std::isfinite(reach);
    auto offBounds = [&](Vec2 p) {
        return bounded && (p.x < lo.x - reach || p.x > hi.x + reach || p.y < lo.y - reach || p.y > hi.y + reach);
    };
    // The same test for each segment on its own: a sample outside a segment's
    // box grown by the reach is off that segment (a ring of 40 segments then
    // measures a sample against two or three of them instead of all 40).
    struct Box {
        float x0, y0, x1, y1;
    };
    std::vector<Box> boxes;
    if (bounded) {
        boxes.reserve(segments);
        for (std::size_t i = 0; i < segments; ++i) {
            const Vec2 a = points[i], b = points[(i + 1) % points.size()];
            boxes.push_back({std::min(a.x, b.x) - reach, std::min(a.y, b.y) - reach, std::max(a.x, b.x) + reach,
                             std::max(a.y, b.y) + reach});
        }
    }
    if (bounded && w > 0 && h > 0 && size.x > 0 && size.y > 0 && std::isfinite(size.x) && std::isfinite(size.y)) {
        // Segment by segment, over the pixels its box can reach: each sample
        // keeps a bit for "within half the width of some segment", the same
        // test the sample-by-sample walk below makes, so the hits are the same.
        std::vector<std::uint8_t> hit(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
        // Pixels whose samples can fall in [from, to] along an axis, with a pixel to spare.
        auto span = [](float from, float to, float origin, float length, int pixels, int& first, int& last) {
            const float a = (from - origin) / length * static_cast<float>(pixels) - 2.0f;
            const float b = (to - origin) / length * static_cast<float>(pixels) + 2.0f;
            first = a > 0.0f ? (a < static_cast<float>(pixels) ? static_cast<int>(a) : pixels) : 0;
            last = b < static_cast<float>(pixels - 1) ? (b > 0.0f ? static_cast<int>(b) : -1) : pixels - 1;
        };
        for (std::size_t i = 0; i < segments; ++i) {
            const Box& b = boxes[i];
            const Vec2 a0 = points[i], a1 = points[(i + 1) % points.size()];
            int x0, x1, y0, y1;
            span(b.x0, b.x1, areaMin.x, size.x, w, x0, x1);
            span(b.y0, b.y1, areaMin.y, size.y, h, y0, y1);
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    std::uint8_t& bits = hit[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
                    if (bits == 0xF) continue;
                    for (int k = 0; k < 4; ++k) {
                        if (bits & (1u << k)) continue;
                        const Vec2 p{areaMin.x + (x + kSamples[k][0]) / w * size.x, areaMin.y + (y + kSamples[k][1]) / h * size.y};
                        if (p.x < b.x0 || p.x > b.x1 || p.y < b.y0 || p.y > b.y1) continue;
                        if (SegmentDistance(p, a0, a1) <= half) bits = static_cast<std::uint8_t>(bits | (1u << k));
                    }
                }
        }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const unsigned bits = hit[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
                if (bits) Blend(picture, x, y, color, static_cast<float>(__builtin_popcount(bits)) / 4.0f);
            }
        return;
    }
    for (int y = 0; y < h; ++y) {
        if (bounded) {
            bool rowOff = true;
            for (const auto& s : kSamples) {
                const float py = areaMin.y + (y + s[1]) / h * size.y;
                rowOff = rowOff && (py < lo.y - reach || py > hi.y + reach);
            }
            if (rowOff) continue;
        }
        for (int x = 0; x < w; ++x) {
            int hits = 0;
            for (const auto& s : kSamples) {
                Vec2 p{areaMin.x + (x + s[0]) / w * size.x, areaMin.y + (y + s[1]) / h * size.y};
                if (offBounds(p)) continue;
                for (std::size_t i = 0; i < segments; ++i) {
                    if (bounded) {
                        const Box& b = boxes[i];
                        if (p.x < b.x0 || p.x > b.x1 || p.y < b.y0 || p.y > b.y1) continue;
                    }
                    if (SegmentDistance(p, points[i], points[(i + 1) % points.size()]) <= half) {
                        ++hits;
                        break;
                    }
                }
            }
            Blend(picture, x, y, color, hits / 4.0f);
        }
    }
}

VectorPicture::Polygon VectorPicture::Circle(Vec2 centre, float radius, int segments) {
    Polygon out;
    for (int i = 0; i < segments; ++i) {
        float a = 6.28318530718f * i / segments;
        out.push_back(centre + Vec2(std::cos(a), std::sin(a)) * radius);
    }
    return out;
}

VectorPicture::Polygon VectorPicture::Rect(Vec2 min, Vec2 max) {
    return {min, {max.x, min.y}, max, {min.x, max.y}};
}

VectorPicture::Polygon VectorPicture::RoundRect(Vec2 lo, Vec2 hi, float r) {
    constexpr float kPi = 3.14159265f;
    r = std::min({r, (hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f});
    Polygon out;
    const Vec2 corners[4] = {{hi.x - r, hi.y - r}, {lo.x + r, hi.y - r}, {lo.x + r, lo.y + r}, {hi.x - r, lo.y + r}};
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i <= 6; ++i) {
            const float a = kPi * 0.5f * (k + i / 6.0f);
            out.push_back(corners[k] + Vec2(std::cos(a), std::sin(a)) * r);
        }
    return out;
}
