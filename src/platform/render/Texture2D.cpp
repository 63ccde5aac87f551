/*
 * Copies a block of texels row by row between two pictures of four bytes per texel, after trimming
 * it to the part that lies inside both. The version moves only when something was copied.
 */
#include "platform/render/Texture2D.h"

#include <algorithm>
#include <cstring>

#include "platform/render/RenderTexture.h"

namespace engine {

bool Texture2D::ReadPixels(const RenderTexture& source, int srcX, int srcY, int w, int h, int dstX, int dstY) {
    // Clip against the source, then against this picture.
    if (srcX < 0) { w += srcX; dstX -= srcX; srcX = 0; }
    if (srcY < 0) { h += srcY; dstY -= srcY; srcY = 0; }
    // dstX is negative here: with dstX = -3 and w = 10, the block shrinks to 7 and its source
    // start moves 3 to the right.
    if (dstX < 0) { w += dstX; srcX -= dstX; dstX = 0; }
    if (dstY < 0) { h += dstY; srcY -= dstY; dstY = 0; }
    w = std::min({w, source.width() - srcX, width_ - dstX});
    h = std::min({h, source.height() - srcY, height_ - dstY});
    if (w <= 0 || h <= 0) return false;
    const std::uint8_t* src = source.data();
    for (int row = 0; row < h; ++row) {
        std::memcpy(&pixels_[(static_cast<std::size_t>(dstY + row) * width_ + dstX) * 4],
                    &src[(static_cast<std::size_t>(srcY + row) * source.width() + srcX) * 4],
                    static_cast<std::size_t>(w) * 4);
    }
    ++version_;
    return true;
}

}  // namespace engine
