/*
 * Turns a UTF-8 string into a block of RGBA pixels with SDL_ttf. Render decodes the text and picks
 * one of two paths: SDL_ttf's own wrapping when the main face has every glyph and the lines need
 * no evening, otherwise RenderMixed, which breaks lines itself and composes them from runs of
 * different faces. Both give an SDL surface that Render converts and copies into the caller's
 * image. Font and Fallback open faces on demand and keep them per pixel size until the destructor,
 * so font pointers used elsewhere here are borrowed.
 */
#include "platform/render/gl/SdlTtfTextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/gl/GlTextCache.h"
#include "platform/text/KrutiDev.h"
#include "platform/text/Utf8.h"

namespace engine {

SdlTtfTextRasterizer::SdlTtfTextRasterizer(std::string fontPath) : fontPath_(std::move(fontPath)) {}

// Faces are closed before TTF_Quit, since they belong to the library it shuts down. A fallback
// entry can be null, a main one cannot.
SdlTtfTextRasterizer::~SdlTtfTextRasterizer() {
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
    for (auto& [key, font] : fallbacks_)
        if (font) TTF_CloseFont(font);
    if (ttfReady_) TTF_Quit();
}

// Gives the main face at one size, starting SDL_ttf on first use. Any failure sets failed_, which
// ends drawing at every size, including sizes already open, so the warning is logged once rather
// than on each call.
TTF_Font* SdlTtfTextRasterizer::Font(int pixelSize) {
    if (failed_) return nullptr;
    if (!ttfReady_) {
        if (TTF_Init() != 0) {
            Log::Warning(std::string("Text is not drawn: SDL_ttf did not start (") + TTF_GetError() + ")");
            failed_ = true;
            return nullptr;
        }
        ttfReady_ = true;
    }
    auto it = fonts_.find(pixelSize);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(fontPath_.c_str(), pixelSize);
    if (!font) {
        Log::Warning("Text is not drawn: cannot open the font " + fontPath_ + " (" + TTF_GetError() + ")");
        failed_ = true;
        return nullptr;
    }
    fonts_.emplace(pixelSize, font);
    return font;
}

// Returns false when nothing can be drawn; `out` is written only after the last step that can
// fail, so it then keeps its old contents.
bool SdlTtfTextRasterizer::Render(const std::string& text, int pixelSize, int wrapWidth, int align,
                                  const std::string& family, bool overflow, TextImage& out) {
    TTF_Font* font = Font(pixelSize);
    if (!font) return false;
    std::u32string codepoints = Utf8ToU32(family == "hindi" ? KrutiDev::ToUnicode(text) : text);
    // Overflowing text goes to RenderMixed. So does text with even one character the main face
    // lacks; line breaks are exempt because they need no glyph.
    bool plain = !overflow;
    for (char32_t c : codepoints)
        if (c != U'\n' && !TTF_GlyphIsProvided32(font, c)) plain = false;
    SDL_Surface* glyphs = nullptr;
    // Hindi is kept off this path because SDL_ttf is given `text` below, while the converted
    // characters exist only in `codepoints`.
    if (plain && family != "hindi") {
        // Captures `font` by reference, so it measures with whichever size was assigned last; the
        // size search below depends on this.
        auto widthOf = [&font](const std::u32string& s) {
            int w = 0, h = 0;
            TTF_SizeUTF8(font, U32ToUtf8(s).c_str(), &w, &h);
            return static_cast<float>(w);
        };
        // No word is cut inside: a word wider than the box makes the text smaller.
        const int size = SizeForWidestWord(pixelSize, wrapWidth, overflow, [&](int candidate) {
            font = Font(candidate);
            return font && WidestWord(codepoints, widthOf) <= static_cast<float>(wrapWidth);
        });
        // The search leaves `font` at the last candidate it tried, which need not be the chosen
        // one, so it is set again before measuring and drawing.
        font = Font(size);
        if (!font) return false;
        const int wrap = BalancedWrapWidth(codepoints, wrapWidth, overflow, widthOf);
        if (wrap != wrapWidth) {
            // Evened lines are broken here, where they were measured (SDL_ttf's own
            // wrapping measures a little differently and could add a line).
            glyphs = static_cast<SDL_Surface*>(RenderMixed(codepoints, size, wrap, align, overflow));
        } else {
            // The alignment stays on the cached font, so it is set before each draw; otherwise the
            // previous text's alignment would carry over.
            TTF_SetFontWrappedAlign(font, align == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                     : (align == 2 ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_LEFT));
            glyphs = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                    static_cast<Uint32>(wrapWidth));
        }
    } else {
        glyphs = static_cast<SDL_Surface*>(RenderMixed(codepoints, pixelSize, wrapWidth, align, overflow));
    }
    if (!glyphs) return false;  // e.g. only spaces
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(glyphs);
    if (!rgba) return false;
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4u);
    SDL_LockSurface(rgba);
    const auto* pixels = static_cast<const std::uint8_t*>(rgba->pixels);
    // Copied row by row because a surface's pitch may be larger than width * 4, while `out` is
    // tightly packed, top row first.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(out.rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(rgba->w) * 4u,
                    pixels + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch),
                    static_cast<size_t>(rgba->w) * 4u);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

// `index` selects both the font file and its script tag, so kScripts must follow the order of
// kFallbackFonts. A missing face is stored as null, so it is not looked for again, and unlike in
// Font it does not stop other text.
TTF_Font* SdlTtfTextRasterizer::Fallback(int index, int pixelSize) {
    auto key = std::make_pair(index, pixelSize);
    auto it = fallbacks_.find(key);
    if (it != fallbacks_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(GlTextCache::kFallbackFonts[index], pixelSize);
    if (font) {
        static const char* kScripts[] = {"Deva", "Thai", "Arab", "Hebr"};
        // Arabic and Hebrew arrive shaped and in display order: lay them out left to right as given.
        TTF_SetFontScriptName(font, kScripts[index]);
        TTF_SetFontDirection(font, TTF_DIRECTION_LTR);
    }
    fallbacks_.emplace(key, font);
    return font;
}

namespace {
struct Run {
    TTF_Font* font;
    std::u32string text;
};
}  // namespace

// Lines are broken at spaces (or only at line breaks with overflow), each line is cut into
// runs of one face, and the runs are drawn side by side. SDL_ttf picks one face per call,
// so this is how a Latin company name sits inside an Arabic sentence.
void* SdlTtfTextRasterizer::RenderMixed(const std::u32string& text, int pixelSize, int wrapWidth, int align, bool overflow) {
    // Comes first also because Font starts SDL_ttf, which Fallback relies on without checking.
    TTF_Font* primary = Font(pixelSize);
    if (!primary) return nullptr;
    // The main face wins, then the first fallback that has the character. If none has it, the main
    // face draws its missing-glyph mark.
    auto faceFor = [&](char32_t c) -> TTF_Font* {
        if (c == U' ' || TTF_GlyphIsProvided32(primary, c)) return primary;
        for (int i = 0; i < static_cast<int>(std::size(GlTextCache::kFallbackFonts)); ++i)
            if (TTF_Font* f = Fallback(i, pixelSize); f && TTF_GlyphIsProvided32(f, c)) return f;
        return primary;
    };
    // A space continues the current run whatever its face: a Latin word, a space and an Arabic
    // word give two runs, the first ending in the space.
    auto runsOf = [&](const std::u32string& line) {
        std::vector<Run> runs;
        for (char32_t c : line) {
            TTF_Font* f = faceFor(c);
            // Spaces and marks join the run they sit in.
            if (!runs.empty() && (f == runs.back().font || c == U' ')) runs.back().text.push_back(c);
            else runs.push_back({f, std::u32string(1, c)});
        }
        return runs;
    };
    // Measures the same runs that are drawn later, so line breaking and drawing agree on the faces
    // used.
    auto widthOf = [&](const std::u32string& line) {
        int total = 0;
        for (const auto& r : runsOf(line)) {
            int w = 0, h = 0;
            TTF_SizeUTF8(r.font, U32ToUtf8(r.text).c_str(), &w, &h);
            total += w;
        }
        return total;
    };
    // Break into lines.
    const std::vector<std::u32string> lines =
        WrapLines(text, wrapWidth, overflow, [&](const std::u32string& l) { return static_cast<float>(widthOf(l)); });

    const int lineHeight = std::max(1, TTF_FontLineSkip(primary));
    std::vector<SDL_Surface*> rendered;
    // Starts at 1 so that text made of empty lines still gets a surface with some width.
    int width = 1;
    for (const auto& line : lines) {
        std::vector<SDL_Surface*> parts;
        int w = 0;
        for (const auto& r : runsOf(line)) {
            SDL_Surface* part = TTF_RenderUTF8_Blended(r.font, U32ToUtf8(r.text).c_str(), SDL_Color{255, 255, 255, 255});
            if (!part) continue;
            w += part->w;
            parts.push_back(part);
        }
        // An empty line still gets a transparent row one pixel wide and keeps its height in the
        // block.
        SDL_Surface* row = SDL_CreateRGBSurfaceWithFormat(0, std::max(w, 1), lineHeight, 32, SDL_PIXELFORMAT_RGBA32);
        if (row) {
            SDL_FillRect(row, nullptr, SDL_MapRGBA(row->format, 255, 255, 255, 0));
            int x = 0;
            for (SDL_Surface* part : parts) {
                // Without blending, the blit copies colour and alpha unchanged instead of mixing
                // them with the transparent background.
                SDL_SetSurfaceBlendMode(part, SDL_BLENDMODE_NONE);
                // Centres each part in the line: with a line height of 40, a part 30 high starts
                // at y = 5.
                SDL_Rect at{x, (lineHeight - part->h) / 2, part->w, part->h};
                SDL_BlitSurface(part, nullptr, row, &at);
                x += part->w;
            }
        }
        for (SDL_Surface* part : parts) SDL_FreeSurface(part);
        // Pushed even when null, so that index i still means line i when the rows are stacked.
        rendered.push_back(row);
        width = std::max(width, w);
    }
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, lineHeight * static_cast<int>(lines.size()), 32,
                                                      SDL_PIXELFORMAT_RGBA32);
    if (out) {
        SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
        for (size_t i = 0; i < rendered.size(); ++i) {
            SDL_Surface* row = rendered[i];
            if (!row) continue;
            // For a block 200 wide and a row of 120, x is 40 centred, 80 right-aligned and 0
            // left-aligned.
            int x = align == 1 ? (width - row->w) / 2 : (align == 2 ? width - row->w : 0);
            SDL_SetSurfaceBlendMode(row, SDL_BLENDMODE_NONE);
            SDL_Rect at{x, static_cast<int>(i) * lineHeight, row->w, row->h};
            SDL_BlitSurface(row, nullptr, out, &at);
        }
    }
    for (SDL_Surface* row : rendered)
        if (row) SDL_FreeSurface(row);
    // The caller owns the surface; Render frees it after converting it.
    return out;
}

}  // namespace engine
