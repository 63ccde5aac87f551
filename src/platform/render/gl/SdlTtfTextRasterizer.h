#pragma once
// The desktop's glyphs: SDL2_ttf (FreeType + HarfBuzz) with the default face
// and the Noto fallback faces of GlTextCache.
#include <map>
#include <string>
#include <utility>

#include "platform/text/TextRasterizer.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class SdlTtfTextRasterizer : public TextRasterizer {
public:
    explicit SdlTtfTextRasterizer(std::string fontPath);
    ~SdlTtfTextRasterizer() override;
    SdlTtfTextRasterizer(const SdlTtfTextRasterizer&) = delete;
    SdlTtfTextRasterizer& operator=(const SdlTtfTextRasterizer&) = delete;

    bool Render(const std::string& text, int pixelSize, int wrapWidth, int align, const std::string& family,
                bool overflow, TextImage& out) override;

private:
    TTF_Font* Font(int pixelSize);
    TTF_Font* Fallback(int index, int pixelSize);  // null when the face is not installed
    // Renders with per-run faces; null when nothing could be drawn.
    void* RenderMixed(const std::u32string& text, int pixelSize, int wrapWidth, int align, bool overflow);

    std::string fontPath_;
    bool ttfReady_ = false;
    bool failed_ = false;  // the font could not be opened; said once
    std::map<int, TTF_Font*> fonts_;
    std::map<std::pair<int, int>, TTF_Font*> fallbacks_;  // (face, size) -> font; null: missing
};

}  // namespace engine
