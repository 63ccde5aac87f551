#pragma once
// A picture the GPU draws into: paint masks, the piece's canvas, the peeling
// layer copy. On the CPU it is the same RGBA8 buffer as a Texture2D; the GL
// backend mirrors it into a framebuffer texture whenever version() moves.
#include "platform/render/Texture.h"

namespace engine {

class RenderTexture : public Texture {
public:
    // depth: bits of depth buffer (0 = none; the game's masks never need one).
    RenderTexture(int width, int height, int depth = 0, std::string name = {})
        : Texture(width, height, std::move(name)), depth_(depth) {}

    int depth() const { return depth_; }

private:
    int depth_;
};

}  // namespace engine
