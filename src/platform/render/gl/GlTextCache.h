#pragma once
// Labels rendered to GL textures. A label is rasterised once per (text, pixel
// size, wrap width, alignment) and kept while it is drawn; labels nobody drew
// for a second or so are dropped, so a ticking counter does not pile up
// textures. The glyphs come from a TextRasterizer: SDL2_ttf on the desktop,
// stb_truetype in the browser.
#include <map>
#include <memory>
#include <string>

#include "platform/text/TextRasterizer.h"

namespace engine {

class GlTextCache {
public:
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // The build's own rasteriser with this default face.
    explicit GlTextCache(std::string fontPath = kDefaultFont);
    explicit GlTextCache(std::unique_ptr<TextRasterizer> rasterizer);
    ~GlTextCache();
    GlTextCache(const GlTextCache&) = delete;
    GlTextCache& operator=(const GlTextCache&) = delete;

    // White glyphs on transparent; rows stored top line first.
    struct Label {
        unsigned texture = 0;
        int width = 0;   // pixels
        int height = 0;  // pixels
        // Where the glyphs' ink is inside the picture (pixels from its top left; 0 wide when blank).
        int inkX = 0, inkY = 0, inkWidth = 0, inkHeight = 0;
        long long lastUsed = 0;
    };
    // align: 0 left, 1 centre, 2 right (of wrapped lines). wrapWidth 0 wraps only at
    // line breaks. Null for empty text or when the font cannot be opened.
    //
    // family names a face: "" the default; "hindi" reads the text as Kruti Dev and draws it
    // as Devanagari. Characters the default face lacks (Devanagari, Thai, Arabic, Hebrew)
    // are drawn with a Noto face that has them, run by run within a line.
    // overflow: lines are never wrapped (right-to-left texts arrive laid out line by line).
    const Label* Get(const std::string& text, int pixelSize, int wrapWidth, int align,
                     const std::string& family = {}, bool overflow = false);
    // Rasterises a label ahead without touching GL (so before there is a
    // context, on the thread that alone uses the cache then): the Get that asks
    // for the same label only uploads it. Null where Get would return null;
    // pictures nobody asks for are dropped like unused labels.
    const TextImage* Rasterize(const std::string& text, int pixelSize, int wrapWidth, int align,
                               const std::string& family = {}, bool overflow = false);

    // Once per frame: forgets labels unused for a while.
    void EndFrame();
    int size() const { return static_cast<int>(labels_.size()); }
    // How many label pictures the rasteriser has drawn so far.
    long long rasterizations() const { return rasterizations_; }

    // The fallback faces, in the order they are tried.
    static constexpr const char* kFallbackFonts[] = {
        "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf",
        "/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf",
        "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf",
        "/usr/share/fonts/truetype/noto/NotoSansHebrew-Regular.ttf",
#ifdef __EMSCRIPTEN__
        // The page packs the default face's Latin letters only; the whole face comes when needed.
        "/fonts/DejaVuSans-full.ttf",
#endif
    };

private:
    struct Ahead {
        TextImage image;
        long long made = 0;
    };
    static std::string KeyOf(const std::string& text, int& pixelSize, int& wrapWidth, int align,
                             const std::string& family, bool overflow);
    // Draws the label's picture into `image`; false when it cannot be drawn.
    bool Draw(const std::string& text, int pixelSize, int wrapWidth, int align, const std::string& family,
              bool overflow, TextImage& image);

    std::unique_ptr<TextRasterizer> rasterizer_;
    std::map<std::string, Label> labels_;
    std::map<std::string, Ahead> ahead_;  // rasterised, not uploaded yet
    long long facesGeneration_ = 0;       // the rasteriser's faces the labels were drawn with
    long long frame_ = 0;
    long long rasterizations_ = 0;
};

}  // namespace engine
