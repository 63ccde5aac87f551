#pragma once
// Reads the picture back from the framebuffer that is bound (the window's
// back buffer right after a frame, before the swap) and writes PNG files.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Screenshot {
public:
    // RGBA bytes of a block, rows from the bottom (GL's order, the same as
    // the engine's textures). Empty for an empty block.
    static std::vector<std::uint8_t> ReadPixels(int x, int y, int width, int height);
    // The whole framebuffer of that size as a PNG, top row first as image
    // viewers expect. False (and a logged error) when the file cannot be written.
    static bool WritePng(const std::string& path, int width, int height);
    // Bottom-up RGBA bytes to a PNG.
    static bool WritePng(const std::string& path, const std::vector<std::uint8_t>& rgbaBottomUp, int width, int height);
};

}  // namespace engine
