#pragma once
// The shown part of a UI image as triangles in the image's unit square
// ((0, 0) bottom-left .. (1, 1) top-right), used both as the position inside
// the box and as the texture coordinate. Pure geometry, no GL.
//
// Linear fills keep the strip next to their origin edge. Radial fills sweep
// from the origin around a centre: the middle of the box (360), the middle of
// the origin edge (180) or the origin corner (90). Clockwise means clockwise
// on the screen (y up), starting at the side of the origin named by the
// origin for 360 ("Bottom" starts pointing down), and for 90 and 180 at the
// end of the swept span that is reached first going clockwise: from Bottom,
// a 180 fill starts pointing left and ends pointing right.
#include <vector>

#include "platform/math/MathTypes.h"
#include "platform/ui/Image.h"

namespace engine {

class ImageFillGeometry {
public:
    // The whole square, two triangles.
    static std::vector<Vec2> FullQuad();
    // Three points per triangle; empty when nothing shows (amount 0).
    static std::vector<Vec2> Filled(FillMethod method, int origin, float amount, bool clockwise);
    // The triangles an image draws: FullQuad() unless it is a Filled image.
    static std::vector<Vec2> ForImage(const Image& image);
};

}  // namespace engine
