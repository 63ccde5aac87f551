/*
 * Checks the triangle lists that ImageFillGeometry makes for partly filled images, by arithmetic
 * alone and with nothing drawn. Filled returns a flat list of points, three to a triangle, inside
 * a unit box. Area turns such a list into the share of the box it covers, and Covers asks whether
 * one point lies in it. The first test sweeps methods, origins, directions and amounts for size
 * and bounds, the second pins down which side a fill starts from, and the last goes through
 * ForImage with a real Image.
 */
#ifdef BURL_HAVE_GL
#include "platform/render/gl/ImageFillGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::FillMethod;
using engine::ImageFillGeometry;
using engine::Vec2;

// Adds up half the absolute cross product of each triangle, so winding does not matter.
// Overlapping triangles are counted twice, which makes an overlap show up as too large an area.
// The corners (0,0), (1,0), (0,1) give |1*1 - 0*0| * 0.5 = 0.5.
float Area(const std::vector<Vec2>& tris) {
    float area = 0.0f;
    // Written as i + 2 < size because size - 2 would wrap round for an empty list, which is an
    // expected result at amount 0.
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
        Vec2 a = tris[i], b = tris[i + 1], c = tris[i + 2];
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

// Takes the sign of the point against the three edges of each triangle. Signs that do not conflict
// mean the point is inside, whichever way the triangle winds, and a point on an edge counts as
// covered.
bool Covers(const std::vector<Vec2>& tris, Vec2 p) {
    auto cross = [](Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
        float d1 = cross(tris[i], tris[i + 1], p), d2 = cross(tris[i + 1], tris[i + 2], p),
              d3 = cross(tris[i + 2], tris[i], p);
        bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
        // For the triangle (0,0), (1,0), (0,1) and the point (1,1) the values are 1, -1 and 1:
        // mixed signs, so the point is outside.
        if (!(neg && pos)) return true;
    }
    return false;
}

// Radial sweeps are exact polygons (the box corners become fan points), but
// only the centre of the box makes the swept share equal the fill amount;
// from an edge or a corner the share follows the angle, not the area.
TEST(ImageFillGeometryTest, FilledAreaMatchesTheAmountAndStaysInsideTheBox) {
    const float amounts[] = {0.0f, 0.1f, 0.25f, 0.5f, 0.8f, 1.0f};
    for (FillMethod method : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial360}) {
        // Straight fills start from one of two opposite sides, the full circle from any of the
        // four edges.
        const int origins = method == FillMethod::Radial360 ? 4 : 2;
        for (int origin = 0; origin < origins; ++origin)
            for (bool clockwise : {true, false})
                for (float amount : amounts) {
                    SCOPED_TRACE("method " + std::to_string(static_cast<int>(method)) + " origin " +
                                 std::to_string(origin) + " clockwise " + std::to_string(clockwise) + " amount " +
                                 std::to_string(amount));
                    auto tris = ImageFillGeometry::Filled(method, origin, amount, clockwise);
                    // Area and Covers skip a leftover one or two points without complaint, so a
                    // broken list has to be caught here.
                    EXPECT_EQ(tris.size() % 3, 0u);
                    // Radial 360 at a quarter or half is exact; elsewhere the share of
                    // the square swept by an angle is not linear, so only check the ends.
                    if (method != FillMethod::Radial360 || amount == 0.0f || amount == 0.25f || amount == 0.5f ||
                        amount == 1.0f) {
                        EXPECT_NEAR(Area(tris), amount, 1e-4f);
                    }
                    for (Vec2 p : tris) {
                        EXPECT_GE(p.x, 0.0f);
                        EXPECT_LE(p.x, 1.0f);
                        EXPECT_GE(p.y, 0.0f);
                        EXPECT_LE(p.y, 1.0f);
                    }
                }
    }
    // Half a sweep is exact for these two by symmetry: 90 degrees from a corner stops on the
    // diagonal, 180 degrees from an edge stops on the middle line. At zero the list itself must be
    // empty, which is stricter than an area of 0.
    for (FillMethod method : {FillMethod::Radial90, FillMethod::Radial180})
        for (int origin = 0; origin < 4; ++origin)
            for (bool clockwise : {true, false}) {
                EXPECT_NEAR(Area(ImageFillGeometry::Filled(method, origin, 1.0f, clockwise)), 1.0f, 1e-4f);
                EXPECT_NEAR(Area(ImageFillGeometry::Filled(method, origin, 0.5f, clockwise)), 0.5f, 1e-4f);
                EXPECT_TRUE(ImageFillGeometry::Filled(method, origin, 0.0f, clockwise).empty());
            }
}

TEST(ImageFillGeometryTest, FillGrowsFromItsOriginInItsDirection) {
    struct Case {
        const char* name;
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        Vec2 inside, outside;
    };
    // Each probe pair straddles the edge of the fill, with y growing upwards. At 0.34 from the
    // right the filled part begins at x = 0.66, so 0.7 is inside and 0.6 outside. Three quarters
    // clockwise from the bottom leaves just the bottom-right quarter empty, hence the outside
    // point (0.8, 0.2).
    const Case cases[] = {
        {"left third", FillMethod::Horizontal, 0, true, 0.34f, {0.3f, 0.5f}, {0.4f, 0.5f}},
        {"right third", FillMethod::Horizontal, 1, true, 0.34f, {0.7f, 0.5f}, {0.6f, 0.5f}},
        {"bottom third", FillMethod::Vertical, 0, true, 0.34f, {0.5f, 0.3f}, {0.5f, 0.4f}},
        {"top third", FillMethod::Vertical, 1, true, 0.34f, {0.5f, 0.7f}, {0.5f, 0.6f}},
        // From the bottom, clockwise on the screen heads left first.
        {"360 bottom clockwise", FillMethod::Radial360, 0, true, 0.25f, {0.2f, 0.2f}, {0.8f, 0.2f}},
        {"360 bottom counter", FillMethod::Radial360, 0, false, 0.25f, {0.8f, 0.2f}, {0.2f, 0.2f}},
        {"360 top clockwise", FillMethod::Radial360, 2, true, 0.25f, {0.8f, 0.8f}, {0.2f, 0.8f}},
        {"360 three quarters", FillMethod::Radial360, 0, true, 0.75f, {0.8f, 0.8f}, {0.8f, 0.2f}},
        {"180 bottom clockwise", FillMethod::Radial180, 0, true, 0.5f, {0.2f, 0.5f}, {0.8f, 0.5f}},
        {"180 left counter", FillMethod::Radial180, 1, false, 0.5f, {0.5f, 0.2f}, {0.5f, 0.8f}},
        {"90 bottom-left clockwise", FillMethod::Radial90, 0, true, 0.5f, {0.2f, 0.8f}, {0.8f, 0.2f}},
        {"90 top-right counter", FillMethod::Radial90, 2, false, 0.5f, {0.2f, 0.8f}, {0.8f, 0.2f}},
        {"90 top-right clockwise", FillMethod::Radial90, 2, true, 0.5f, {0.8f, 0.2f}, {0.2f, 0.8f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto tris = ImageFillGeometry::Filled(c.method, c.origin, c.amount, c.clockwise);
        EXPECT_TRUE(Covers(tris, c.inside));
        EXPECT_FALSE(Covers(tris, c.outside));
    }
}

TEST(ImageFillGeometryTest, OnlyFilledImagesAreCut) {
    engine::Image image;
    image.SetFillAmount(0.2f);
    image.SetFillMethod(FillMethod::Horizontal);
    // Amount and method are already set, but until the type is Filled they must have no effect and
    // the whole box is returned.
    EXPECT_NEAR(Area(ImageFillGeometry::ForImage(image)), 1.0f, 1e-6f);
    // Changing the type is enough: the 0.2 stored earlier now applies.
    image.SetType(engine::ImageType::Filled);
    EXPECT_NEAR(Area(ImageFillGeometry::ForImage(image)), 0.2f, 1e-6f);
}

}  // namespace
#endif  // BURL_HAVE_GL
