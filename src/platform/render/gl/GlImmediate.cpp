/*
 * Draws lists of coloured triangles with two programs that share one vertex array and one buffer.
 * Initialize has to succeed first, with a GL context current; then Draw and DrawSolid set up their
 * program and pass the vertices to Stream, which refills the buffer and draws. Both programs
 * output colour multiplied by alpha, and blending is left to the caller.
 */
#include "platform/render/gl/GlImmediate.h"

#include <GLES3/gl3.h>

#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

namespace engine {
namespace {

// No attribute locations are declared here, so the indices 0, 2 and 3 enabled in Initialize must
// be the ones these names are bound to in both programs.
constexpr const char* kVertex = R"(#version 300 es
in vec3 aPosition;
in vec2 aUV;
in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// With uDot set, the texture coordinate is mapped to -1..1 and its distance from the centre fades
// the alpha: full up to 0.55, zero from 1.0 on. Corners, at about 1.41, vanish, so a quad shows as
// a soft disc.
constexpr const char* kFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uTex;
uniform int uDot;
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTex, vUV) * vColor;
    if (uDot == 1) c.a *= 1.0 - smoothstep(0.55, 1.0, length(vUV * 2.0 - 1.0));
    fragColor = vec4(c.rgb * c.a, c.a);
}
)";

// Untextured boxes: the same result as sampling a white texel (1.0 times the
// colour is the colour), without a texture fetch per pixel, which is most of
// what a software renderer spends on a screen of plain panels.
constexpr const char* kSolidFragment = R"(#version 300 es
precision mediump float;
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor.rgb * vColor.a, vColor.a);
}
)";

}  // namespace

GlImmediate::~GlImmediate() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
}

bool GlImmediate::Initialize(std::string& error) {
    if (!program_.Build(kVertex, kFragment)) {
        error = program_.error();
        return false;
    }
    if (!solid_.Build(kVertex, kSolidFragment)) {
        error = solid_.error();
        return false;
    }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(FlatVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(FlatVertex, position)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(FlatVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(FlatVertex, color)));
    glBindVertexArray(0);
    program_.Use();
    // A uniform belongs to the program in use and keeps its value, so setting the sampler to unit
    // 0 once is enough. Draw must bind its texture on that same unit.
    glUniform1i(program_.Uniform("uTex"), 0);
    return true;
}

void GlImmediate::Draw(const std::vector<FlatVertex>& triangles, unsigned texture, const Mat4& viewProjection, bool dot) {
    if (triangles.empty()) return;
    program_.Use();
    glUniformMatrix4fv(program_.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    // Sent on every call, since the value from the previous draw would otherwise stick.
    glUniform1i(program_.Uniform("uDot"), dot ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    Stream(triangles);
}

void GlImmediate::DrawSolid(const std::vector<FlatVertex>& triangles, const Mat4& viewProjection) {
    if (triangles.empty()) return;
    solid_.Use();
    glUniformMatrix4fv(solid_.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    Stream(triangles);
}

void GlImmediate::Stream(const std::vector<FlatVertex>& triangles) {
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Orphan the old contents so the driver never waits on the previous draw.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size() * sizeof(FlatVertex)), triangles.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(triangles.size()));
    // Unbinding keeps attribute setup done elsewhere from altering this vertex array.
    glBindVertexArray(0);
}

}  // namespace engine
