#pragma once
// Turns a label into a picture: white glyphs whose alpha is their coverage, on
// transparent. The GL text cache keeps and uploads the pictures; what draws
// the glyphs differs by build (SDL2_ttf on the desktop, stb_truetype in the
// browser, where SDL2_ttf cannot be had).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

struct TextImage {
    int width = 0;   // pixels
    int height = 0;  // pixels
    std::vector<std::uint8_t> rgba;  // width * height * 4, top row first
};

class TextRasterizer {
public:
    virtual ~TextRasterizer() = default;

    // align: 0 left, 1 centre, 2 right (of wrapped lines). wrapWidth 0 wraps only at line
    // breaks; overflow: lines are never wrapped. family "" is the default face; "hindi" reads
    // the text as Kruti Dev and draws it as Devanagari. Characters the default face lacks are
    // drawn with a fallback face that has them. False when nothing could be drawn (no text,
    // only spaces, no font).
    virtual bool Render(const std::string& text, int pixelSize, int wrapWidth, int align,
                        const std::string& family, bool overflow, TextImage& out) = 0;

protected:
    // The lines of a label: paragraphs at '\n', each filled with its space-separated words
    // while widthOf(line) stays within wrapWidth (a word wider than that gets a line of its
    // own). With overflow or no wrap width a paragraph is one line.
    static std::vector<std::u32string> WrapLines(const std::u32string& text, int wrapWidth, bool overflow,
                                                 const std::function<float(const std::u32string&)>& widthOf);
    // The widest single word (between spaces and line breaks); 0 for none.
    static float WidestWord(const std::u32string& text, const std::function<float(const std::u32string&)>& widthOf);
    // The narrowest wrap width, no wider than wrapWidth and never below the widest word,
    // that breaks the text into as many lines as wrapWidth does: wrapped lines come out
    // about even instead of a long one over a lone word. wrapWidth itself with overflow,
    // no wrap width or a single line.
    static int BalancedWrapWidth(const std::u32string& text, int wrapWidth, bool overflow,
                                 const std::function<float(const std::u32string&)>& widthOf);
    // The size to draw at so that no word is wider than wrapWidth (a word wider than the
    // box would be cut inside it): pixelSize, or smaller down to 3/5 of it; sizeFits(size)
    // says whether the widest word fits at that size.
    static int SizeForWidestWord(int pixelSize, int wrapWidth, bool overflow, const std::function<bool(int)>& sizeFits);
};

}  // namespace engine
