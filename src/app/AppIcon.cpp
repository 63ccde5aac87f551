/*
 * Builds a square icon on the CPU by blending layers back to front into one RGBA buffer, and can
 * save it as a PNG. Both blend helpers write to that buffer, so the order of the calls decides
 * what covers what. Any failure while drawing comes back as an empty vector, which the writing
 * function turns into a logged error and false.
 */
#include "app/AppIcon.h"

#include <algorithm>
#include <cmath>

#include "app/UiColours.h"
#include "platform/core/Log.h"
#include "platform/render/Color32.h"
#include "platform/render/PngFile.h"
#include "platform/render/Texture2D.h"
#include "platform/render/UiPictures.h"
#include "platform/text/StbTextRasterizer.h"

namespace burl {
namespace {

// Lays `top` (RGBA, top row first, `alpha` times its own) over `out` at (x0, y0) in `tint`.
void Over(std::vector<std::uint8_t>& out, int size, const engine::TextImage& top, int x0, int y0,
          engine::Color32 tint) {
    for (int y = 0; y < top.height; ++y)
        for (int x = 0; x < top.width; ++x) {
            const int ox = x0 + x, oy = y0 + y;
            // Layers may hang over the edge, as wide letters or their shifted copies can; without
            // this clip the index would leave the buffer.
            if (ox < 0 || oy < 0 || ox >= size || oy >= size) continue;
            const std::uint8_t* s = &top.rgba[(static_cast<std::size_t>(y) * top.width + x) * 4];
            std::uint8_t* d = &out[(static_cast<std::size_t>(oy) * size + ox) * 4];
            // Coverage times tint alpha; the source's own colour is ignored. At a = 0.5, a 200
            // under a tint of 100 becomes 150. The fourth byte of d is left alone, so the icon
            // stays opaque.
            const float a = s[3] / 255.0f * tint.a / 255.0f;
            d[0] = static_cast<std::uint8_t>(std::lround(d[0] + (tint.r - d[0]) * a));
            d[1] = static_cast<std::uint8_t>(std::lround(d[1] + (tint.g - d[1]) * a));
            d[2] = static_cast<std::uint8_t>(std::lround(d[2] + (tint.b - d[2]) * a));
        }
}

// A CPU picture (rows from the bottom) laid over `out` at (x0, y0) by its own alpha.
void Over(std::vector<std::uint8_t>& out, int size, const engine::Texture2D& picture, int x0, int y0) {
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const int ox = x0 + x, oy = y0 + y;
            if (ox < 0 || oy < 0 || ox >= size || oy >= size) continue;
            // Flips the rows: in a picture 512 high, y = 0 reads row 511.
            const engine::Color32 c = picture.GetPixel32(x, picture.height() - 1 - y);
            std::uint8_t* d = &out[(static_cast<std::size_t>(oy) * size + ox) * 4];
            const float a = c.a / 255.0f;
            d[0] = static_cast<std::uint8_t>(std::lround(d[0] + (c.r - d[0]) * a));
            d[1] = static_cast<std::uint8_t>(std::lround(d[1] + (c.g - d[1]) * a));
            d[2] = static_cast<std::uint8_t>(std::lround(d[2] + (c.b - d[2]) * a));
        }
}

}  // namespace

std::vector<std::uint8_t> DrawAppIcon(int size, const std::string& fontPath) {
    if (size < 16 || size > 2048) return {};
    std::vector<std::uint8_t> out(static_cast<std::size_t>(size) * size * 4, 255);

    engine::UiPictureSpec wall;
    wall.shape = engine::UiShape::Wood;
    wall.width = wall.height = size;
    wall.colour = engine::Color32::FromColor(uiwidgets::kOverlay);
    wall.colour.a = 255;
    const auto wallPicture = engine::UiPictures::Draw(wall);
    if (!wallPicture) return {};
    Over(out, size, *wallPicture, 0, 0);

    engine::UiPictureSpec sign;
    sign.shape = engine::UiShape::Sign;
    // At size 512 the sign is 399 x 236 with radius 32, placed at (56, 138).
    sign.width = static_cast<int>(std::lround(size * 0.78));
    sign.height = static_cast<int>(std::lround(size * 0.46));
    sign.radius = std::max(2, size / 16);
    sign.colour = engine::Color32::FromColor(uiwidgets::kSign);
    sign.colour.a = 255;
    const auto signPicture = engine::UiPictures::Draw(sign);
    if (!signPicture) return {};
    const int signX = (size - sign.width) / 2, signY = (size - sign.height) / 2;
    Over(out, size, *signPicture, signX, signY);

    // The name as the menu's logo has it: light letters, a dark edge, a shadow below.
    engine::StbTextRasterizer text(fontPath, {});
    engine::TextImage letters;
    const int pixelSize = std::max(8, static_cast<int>(std::lround(size * 0.25)));
    if (!text.Render("Burl", pixelSize, 0, 1, "", true, letters) || letters.width <= 0) return {};
    // Rows count downwards, so subtracting size / 80 lifts the name slightly: 6 px at 512, nothing
    // below 80.
    const int x = (size - letters.width) / 2, y = signY + (sign.height - letters.height) / 2 - size / 80;
    // Must stay at least 1: it is also the step of the loops below, which would never end with 0.
    // At 512 it is 5.
    const int o = std::max(1, size / 96);
    Over(out, size, letters, x + o, y + 2 * o, engine::Color32::FromColor(uiwidgets::kShadow));
    // Eight shifted copies form the edge. They go over the shadow and under the light letters,
    // which fill the skipped centre.
    for (int dx = -o; dx <= o; dx += o)
        for (int dy = -o; dy <= o; dy += o)
            if (dx || dy) Over(out, size, letters, x + dx, y + dy, engine::Color32::FromColor(uiwidgets::kInk));
    Over(out, size, letters, x, y, engine::Color32::FromColor(uiwidgets::kLogoLetters));
    return out;
}

bool WriteAppIcon(const std::string& path, int size, const std::string& fontPath) {
    const std::vector<std::uint8_t> rgba = DrawAppIcon(size, fontPath);
    // An empty result does not tell a bad size from a font or picture failure, so the message
    // gives both inputs.
    if (rgba.empty()) {
        engine::Log::Error("The icon cannot be drawn at " + std::to_string(size) + " px with the font " + fontPath);
        return false;
    }
    if (!engine::WritePng(path, size, size, rgba)) {
        engine::Log::Error("The icon cannot be written to " + path);
        return false;
    }
    return true;
}

}  // namespace burl
