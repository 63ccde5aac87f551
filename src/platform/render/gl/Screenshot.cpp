/*
 * Copies pixels out of the bound GL framebuffer and encodes them as PNG through stb. The short
 * WritePng chains ReadPixels into the long one, which checks the buffer, flips it and writes it.
 * Reading needs a current GL context; writing a ready buffer does not.
 */
#include "platform/render/gl/Screenshot.h"

#include <GLES3/gl3.h>

// Static, so another library that also carries stb cannot clash with ours.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cstring>

#include "platform/core/Log.h"

namespace engine {

std::vector<std::uint8_t> Screenshot::ReadPixels(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) return {};
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // Rows are packed without padding, as the buffer size assumes; the setting stays in the GL
    // context afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

bool Screenshot::WritePng(const std::string& path, int width, int height) {
    return WritePng(path, ReadPixels(0, 0, width, height), width, height);
}

bool Screenshot::WritePng(const std::string& path, const std::vector<std::uint8_t>& rgbaBottomUp, int width,
                          int height) {
    // A negative width counts as 0 here, since casting it to size_t would give a huge row.
    const std::size_t row = static_cast<std::size_t>(width > 0 ? width : 0) * 4;
    if (width <= 0 || height <= 0 || rgbaBottomUp.size() != row * static_cast<std::size_t>(height)) {
        Log::Error("Screenshot not written to " + path + ": the picture is empty");
        return false;
    }
    // Flip to top-down and make every pixel opaque: the window has nothing behind it.
    std::vector<std::uint8_t> topDown(rgbaBottomUp.size());
    // For a 2 x 3 picture a row is 8 bytes, and source row 0 lands at byte 16, the last row.
    for (int y = 0; y < height; ++y)
        std::memcpy(&topDown[static_cast<std::size_t>(height - 1 - y) * row], &rgbaBottomUp[static_cast<std::size_t>(y) * row], row);
    for (std::size_t i = 3; i < topDown.size(); i += 4) topDown[i] = 255;
    if (!stbi_write_png(path.c_str(), width, height, 4, topDown.data(), static_cast<int>(row))) {
        Log::Error("Screenshot not written to " + path);
        return false;
    }
    Log::Info("Screenshot written to " + path);
    return true;
}

}  // namespace engine
