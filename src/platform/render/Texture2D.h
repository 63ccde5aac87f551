#pragma once
// A picture the game owns on the CPU: brush stamps, layer pictures, the bark,
// and the CPU copy of the scrape mask on devices without asynchronous read-back.
#include "platform/render/Texture.h"

namespace engine {

class RenderTexture;

class Texture2D : public Texture {
public:
    Texture2D(int width, int height, std::string name = {}) : Texture(width, height, std::move(name)) {}

    // Copies the block (srcX, srcY, w, h) of a render texture to (dstX, dstY).
    // The block is clipped to both pictures; false when nothing overlapped.
    bool ReadPixels(const RenderTexture& source, int srcX, int srcY, int w, int h, int dstX = 0, int dstY = 0);

    // Uploads nothing by itself: the version already moved with every write.
    // Kept so code that builds a picture pixel by pixel reads naturally.
    void Apply() { MarkModified(); }
};

}  // namespace engine
