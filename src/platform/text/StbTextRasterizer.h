#pragma once
// Glyphs drawn with stb_truetype from the game's font files: the rasteriser of
// the browser build (which has no SDL2_ttf), built on the desktop too.
//
// Layout: lines break at '\n' and, unless overflow is asked or the wrap width
// is 0, between words once a line would grow past the wrap width. Each
// character takes the first face that has it (the default face, then the
// fallbacks in order); a fallback run sits centred on the default face's line.
// There is no shaping engine here: kerning comes from a face's kern table,
// Devanagari's short-i sign is moved before its consonant cluster, marks keep
// the positions the face gives them, and conjuncts and the reph are drawn as
// their separate letters. Arabic and Hebrew arrive already shaped and in
// display order (BidiText).
#include <memory>
#include <string>
#include <vector>

#include "platform/text/TextRasterizer.h"

namespace engine {

class StbTextRasterizer : public TextRasterizer {
public:
    StbTextRasterizer(std::string fontPath, std::vector<std::string> fallbackPaths);
    ~StbTextRasterizer() override;
    StbTextRasterizer(const StbTextRasterizer&) = delete;
    StbTextRasterizer& operator=(const StbTextRasterizer&) = delete;

    bool Render(const std::string& text, int pixelSize, int wrapWidth, int align, const std::string& family,
                bool overflow, TextImage& out) override;

    // Logical-order Devanagari with each short-i sign moved before the consonant
    // cluster it follows (the order a face without shaping must draw it in).
    static std::u32string VisualDevanagari(std::u32string text);

    // Told of each character that no face at hand can draw (the browser then fetches a face
    // that has it); printable characters only. Null: nobody is told.
    using MissingCharacterHook = void (*)(char32_t);
    static void SetMissingCharacterHook(MissingCharacterHook hook);
    // A face that could not be read may be there now: every rasteriser looks again, and
    // labels drawn before with its letters missing are drawn again.
    static void FacesChanged();
    static long long FacesGeneration();

private:
    struct Face;
    struct Glyph;
    Face* Primary();
    Face* Fallback(int index);  // null when the face cannot be read
    Face* FaceFor(char32_t c);
    std::vector<Glyph> Shape(const std::u32string& text, int pixelSize);

    std::string fontPath_;
    std::vector<std::string> fallbackPaths_;
    std::unique_ptr<Face> primary_;
    bool failed_ = false;  // the default face could not be read; said once
    std::vector<std::unique_ptr<Face>> fallbacks_;
    std::vector<bool> fallbackTried_;
    long long generation_ = 0;
};

}  // namespace engine
