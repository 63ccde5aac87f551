/*
 * Draws a label with stb_truetype into a white RGBA picture whose alpha is glyph coverage. Render
 * decodes the text, reorders Devanagari, then settles the size and the line breaks with the base
 * class helpers, which measure candidate lines through Shape. It goes over the shaped lines twice,
 * first for the picture's width and then to copy in the coverage. Shape asks FaceFor for a face
 * per character, and faces are read from disk on first need and kept. The missing-character hook
 * and the faces generation are shared by all rasterisers.
 */
#include "platform/text/StbTextRasterizer.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/core/Log.h"
#include "platform/text/KrutiDev.h"
#include "platform/text/Utf8.h"

namespace engine {

// The info keeps pointing into data, so the bytes must stay unchanged for as long as the face is
// used. Faces are held through unique_ptr, which keeps the Face pointers in glyphs valid.
struct StbTextRasterizer::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;  // font units

    bool Load(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        if (!in) return false;
        data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (data.empty()) return false;
        const int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&info, data.data(), offset)) return false;
        stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
        return true;
    }
    // Maps the em square to pixelSize, not ascent to descent: with 2048 units per em, size 32
    // gives a scale of 1/64.
    float Scale(int pixelSize) const { return stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize)); }
    // The distance from one baseline to the next, in whole pixels.
    int LineSkip(int pixelSize) const {
        // Descent is normally negative in font units, so subtracting it adds to the height: (1900
        // + 500 + 0) / 64 = 37.5 rounds to 38. The minimum of 1 keeps the picture height above
        // zero.
        return std::max(1, static_cast<int>(std::lround((ascent - descent + lineGap) * Scale(pixelSize))));
    }
    // Glyph index 0 is the font's missing-glyph entry, so it counts as not having the character.
    bool Has(char32_t c) const { return stbtt_FindGlyphIndex(&info, static_cast<int>(c)) != 0; }
};

// One character placed on a line.
struct StbTextRasterizer::Glyph {
    char32_t c = 0;
    Face* face = nullptr;
    int index = 0;          // glyph index in the face
    float advance = 0.0f;   // pixels, kerning with the next glyph of the same face included
};

namespace {

bool IsDevanagariConsonant(char32_t c) { return (c >= 0x0915 && c <= 0x0939) || (c >= 0x0958 && c <= 0x095F); }

}  // namespace

StbTextRasterizer::StbTextRasterizer(std::string fontPath, std::vector<std::string> fallbackPaths)
    : fontPath_(std::move(fontPath)), fallbackPaths_(std::move(fallbackPaths)) {
    // Both vectors run parallel to fallbackPaths_ and share its index; no file is opened until
    // Fallback asks for it.
    fallbacks_.resize(fallbackPaths_.size());
    fallbackTried_.assign(fallbackPaths_.size(), false);
}

// Defined here because destroying unique_ptr<Face> needs the complete Face, which the header only
// declares.
StbTextRasterizer::~StbTextRasterizer() = default;

StbTextRasterizer::Face* StbTextRasterizer::Primary() {
    // failed_ stops a missing file from being reopened and logged on every call; Render clears it
    // after the faces generation moves on.
    if (primary_ || failed_) return primary_.get();
    auto face = std::make_unique<Face>();
    if (!face->Load(fontPath_)) {
        Log::Warning("Text is not drawn: cannot open the font " + fontPath_);
        failed_ = true;
        return nullptr;
    }
    primary_ = std::move(face);
    return primary_.get();
}

StbTextRasterizer::Face* StbTextRasterizer::Fallback(int index) {
    if (!fallbackTried_[index]) {
        // Set before loading, so an unreadable file costs one attempt rather than one per missing
        // character.
        fallbackTried_[index] = true;
        auto face = std::make_unique<Face>();
        if (face->Load(fallbackPaths_[index])) fallbacks_[index] = std::move(face);
    }
    return fallbacks_[index].get();
}

namespace {
StbTextRasterizer::MissingCharacterHook g_missingHook = nullptr;
long long g_facesGeneration = 0;
}  // namespace

void StbTextRasterizer::SetMissingCharacterHook(MissingCharacterHook hook) { g_missingHook = hook; }
// Only counts up; each rasteriser notices at its next Render, when its own generation_ differs.
void StbTextRasterizer::FacesChanged() { ++g_facesGeneration; }
long long StbTextRasterizer::FacesGeneration() { return g_facesGeneration; }

// Needs a readable default face, since primary is used without a null check. Render makes sure of
// that before it shapes anything.
StbTextRasterizer::Face* StbTextRasterizer::FaceFor(char32_t c) {
    Face* primary = Primary();
    if (c == U' ' || primary->Has(c)) return primary;
    for (int i = 0; i < static_cast<int>(fallbackPaths_.size()); ++i)
        if (Face* f = Fallback(i); f && f->Has(c)) return f;
    // Shape runs again for every width measured, so the hook can be told of the same character
    // many times during one Render.
    if (g_missingHook && c >= 0x20 && c != 0x7f) g_missingHook(c);
    return primary;  // drawn as the default face's missing-glyph box
}

// Example: 0915 094D 0937 093F has its sign at i = 3 and its consonant at j = 2. The virama at 1
// and the consonant at 0 pull start back to 0, giving 093F 0915 094D 0937.
std::u32string StbTextRasterizer::VisualDevanagari(std::u32string text) {
    constexpr char32_t kShortI = 0x093F, kNukta = 0x093C, kVirama = 0x094D;
    for (size_t i = 1; i < text.size(); ++i) {
        if (text[i] != kShortI) continue;
        size_t j = i - 1;
        // A nukta sits between its consonant and the sign, so it is stepped over to find the
        // consonant.
        if (text[j] == kNukta) {
            if (j == 0) continue;
            --j;
        }
        if (!IsDevanagariConsonant(text[j])) continue;
        size_t start = j;
        // Half forms before it belong to the same cluster: consonant + virama, repeated.
        while (start >= 2 && text[start - 1] == kVirama && IsDevanagariConsonant(text[start - 2])) start -= 2;
        // start is less than i, so the erase does not shift it. The length stays the same and the
        // cluster moves up by one, so the loop can go on from i.
        text.erase(i, 1);
        text.insert(start, 1, kShortI);
    }
    return text;
}

std::vector<StbTextRasterizer::Glyph> StbTextRasterizer::Shape(const std::u32string& text, int pixelSize) {
    std::vector<Glyph> glyphs;
    glyphs.reserve(text.size());
    Face* previous = Primary();
    for (char32_t c : text) {
        Glyph g;
        g.c = c;
        // A space keeps the face of the run it sits in.
        g.face = c == U' ' && !glyphs.empty() ? previous : FaceFor(c);
        g.index = stbtt_FindGlyphIndex(&g.face->info, static_cast<int>(c));
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&g.face->info, g.index, &advance, &bearing);
        g.advance = advance * g.face->Scale(pixelSize);
        // Kerning belongs to a pair, so it is added to the glyph already stored: an advance of 10
        // with a kern of -1.5 becomes 8.5. Glyph indices have no meaning across faces, hence the
        // same-face test.
        if (!glyphs.empty() && glyphs.back().face == g.face)
            glyphs.back().advance +=
                stbtt_GetGlyphKernAdvance(&g.face->info, glyphs.back().index, g.index) * g.face->Scale(pixelSize);
        previous = g.face;
        glyphs.push_back(g);
    }
    return glyphs;
}

bool StbTextRasterizer::Render(const std::string& text, int pixelSize, int wrapWidth, int align,
                               const std::string& family, bool overflow, TextImage& out) {
    // Faces already loaded are kept; only the failed ones get another try.
    if (generation_ != g_facesGeneration) {
        // Faces that were not there are looked for again.
        generation_ = g_facesGeneration;
        for (size_t i = 0; i < fallbacks_.size(); ++i)
            if (!fallbacks_[i]) fallbackTried_[i] = false;
        if (failed_ && !primary_) failed_ = false;
    }
    Face* primary = Primary();
    // Shape relies on this check. On every false return, out is left as it was.
    if (!primary || text.empty()) return false;
    // Kruti Dev has to become Unicode first, because the reordering below looks for Devanagari
    // code points.
    std::u32string codepoints = Utf8ToU32(family == "hindi" ? KrutiDev::ToUnicode(text) : text);
    codepoints = VisualDevanagari(std::move(codepoints));

    // Lines: paragraphs at '\n', then words placed while they fit.
    codepoints.erase(std::remove(codepoints.begin(), codepoints.end(), U'\r'), codepoints.end());
    std::vector<std::vector<Glyph>> lines;
    auto widthOf = [](const std::vector<Glyph>& g) {
        float w = 0.0f;
        for (const Glyph& x : g) w += x.advance;
        return w;
    };
    // No word is cut inside (a word wider than the box makes the text smaller), and
    // wrapped lines come out about even.
    auto measureAt = [&](int size) {
        // size is copied because it is a parameter that is gone once measureAt returns; the rest
        // is held by reference, so the function must not outlive this Render.
        return [&, size](const std::u32string& candidate) { return widthOf(Shape(candidate, size)); };
    };
    // The size is settled before the wrap width, since balancing and breaking must measure at the
    // size that is finally drawn.
    pixelSize = SizeForWidestWord(pixelSize, wrapWidth, overflow, [&](int size) {
        return WidestWord(codepoints, measureAt(size)) <= static_cast<float>(wrapWidth);
    });
    const int wrap = BalancedWrapWidth(codepoints, wrapWidth, overflow, measureAt(pixelSize));
    for (const std::u32string& line : WrapLines(codepoints, wrap, overflow, measureAt(pixelSize)))
        lines.push_back(Shape(line, pixelSize));

    // Pen positions and the ink's right edge of each line.
    const int lineHeight = primary->LineSkip(pixelSize);
    std::vector<float> lineWidths;
    bool ink = false;
    int width = 1;
    for (const auto& line : lines) {
        float pen = 0.0f, right = 0.0f;
        for (const Glyph& g : line) {
            const float scale = g.face->Scale(pixelSize);
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            // The pen's fraction is passed in so that the box matches the glyph as drawn below.
            // With pen 12.3 and x1 = 9, the ink ends at 12 + 9 = 21.
            stbtt_GetGlyphBitmapBoxSubpixel(&g.face->info, g.index, scale, scale, pen - std::floor(pen), 0.0f, &x0,
                                            &y0, &x1, &y1);
            if (x1 > x0 && y1 > y0) {
                ink = true;
                right = std::max(right, std::floor(pen) + static_cast<float>(x1));
            }
            pen += g.advance;
        }
        // Ink can reach past the last advance: pen 20.4 with ink to 22 needs 22. Otherwise the pen
        // decides, trailing spaces included.
        const float w = std::max(pen, right);
        lineWidths.push_back(w);
        width = std::max(width, static_cast<int>(std::ceil(w)));
    }
    if (!ink) return false;  // only spaces
    const int height = lineHeight * static_cast<int>(lines.size());

    std::vector<std::uint8_t> alpha(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    std::vector<unsigned char> bitmap;
    for (size_t li = 0; li < lines.size(); ++li) {
        const float slack = static_cast<float>(width) - lineWidths[li];
        // Whole-pixel starts keep the fractions that were measured above. Width 100 and a line of
        // 60.5 leave 39.5, so the line starts at 19 centred or 39 on the right.
        float pen = align == 1 ? std::floor(slack / 2.0f) : (align == 2 ? std::floor(slack) : 0.0f);
        const int top = static_cast<int>(li) * lineHeight;
        for (const Glyph& g : lines[li]) {
            const float scale = g.face->Scale(pixelSize);
            // A fallback face sits centred on the line of the default face.
            const int faceTop = top + (lineHeight - g.face->LineSkip(pixelSize)) / 2;
            const int baseline = faceTop + static_cast<int>(std::lround(g.face->ascent * scale));
            const float shift = pen - std::floor(pen);
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            stbtt_GetGlyphBitmapBoxSubpixel(&g.face->info, g.index, scale, scale, shift, 0.0f, &x0, &y0, &x1, &y1);
            const int gw = x1 - x0, gh = y1 - y0;
            if (gw > 0 && gh > 0) {
                bitmap.assign(static_cast<size_t>(gw) * static_cast<size_t>(gh), 0);
                stbtt_MakeGlyphBitmapSubpixel(&g.face->info, bitmap.data(), gw, gh, gw, scale, scale, shift, 0.0f,
                                              g.index);
                // y0 is counted downwards from the baseline and is negative above it: baseline 30
                // and y0 = -22 put the top row at 8.
                const int ox = static_cast<int>(std::floor(pen)) + x0, oy = baseline + y0;
                for (int y = 0; y < gh; ++y) {
                    const int ty = oy + y;
                    // Ink can leave the picture, as with a fallback face taller than the line or a
                    // glyph reaching left of its pen; those pixels are dropped instead of written
                    // outside alpha.
                    if (ty < 0 || ty >= height) continue;
                    for (int x = 0; x < gw; ++x) {
                        const int tx = ox + x;
                        if (tx < 0 || tx >= width) continue;
                        std::uint8_t& a = alpha[static_cast<size_t>(ty) * static_cast<size_t>(width) + tx];
                        // Glyph boxes may overlap through kerning or marks. Taking the larger
                        // coverage keeps an empty corner from erasing a neighbour, and never
                        // exceeds a byte.
                        a = std::max(a, bitmap[static_cast<size_t>(y) * static_cast<size_t>(gw) + x]);
                    }
                }
            }
            pen += g.advance;
        }
    }
    out.width = width;
    out.height = height;
    out.rgba.assign(alpha.size() * 4u, 255);
    for (size_t i = 0; i < alpha.size(); ++i) out.rgba[i * 4u + 3u] = alpha[i];
    return true;
}

}  // namespace engine
