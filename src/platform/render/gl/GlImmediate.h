#pragma once
// Geometry rebuilt every frame (line ribbons, particle quads, UI boxes and
// labels) streamed through one buffer and drawn with one small unlit program:
// texture times vertex colour, blended premultiplied. "Dot" draws turn each
// quad's texture square into a soft round spot (particles without a picture).
// Plain boxes go through a twin program that skips the texture.
#include <vector>

#include "platform/math/MathTypes.h"
#include "platform/render/gl/GlProgram.h"

namespace engine {

struct FlatVertex {
    Vec3 position;
    Vec2 uv;
    Color color;  // straight alpha
};

class GlImmediate {
public:
    GlImmediate() = default;
    ~GlImmediate();
    GlImmediate(const GlImmediate&) = delete;
    GlImmediate& operator=(const GlImmediate&) = delete;

    bool Initialize(std::string& error);
    // Triangles, three vertices each. The caller sets blending, depth and culling.
    void Draw(const std::vector<FlatVertex>& triangles, unsigned texture, const Mat4& viewProjection, bool dot = false);
    // The same as Draw with a plain white texture, minus the texture fetch.
    void DrawSolid(const std::vector<FlatVertex>& triangles, const Mat4& viewProjection);

private:
    void Stream(const std::vector<FlatVertex>& triangles);

    GlProgram program_;
    GlProgram solid_;
    unsigned vao_ = 0;
    unsigned vbo_ = 0;
};

}  // namespace engine
