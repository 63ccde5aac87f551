#include "platform/render/gl/GlTextCache.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "platform/core/Log.h"
#include "platform/text/KrutiDev.h"
#include "platform/text/Utf8.h"

namespace engine {
namespace {
constexpr long long kKeepFrames = 90;
constexpr int kMaxPixelSize = 512;
}  // namespace

GlTextCache::GlTextCache(std::string fontPath) : fontPath_(std::move(fontPath)) {}

GlTextCache::~GlTextCache() {
    for (auto& [key, label] : labels_) glDeleteTextures(1, &label.texture);
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
    for (auto& [key, font] : fallbacks_)
        if (font) TTF_CloseFont(font);
    if (ttfReady_) TTF_Quit();
}

TTF_Font* GlTextCache::Font(int pixelSize) {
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

const GlTextCache::Label* GlTextCache::Get(const std::string& text, int pixelSize, int wrapWidth, int align,
                                           const std::string& family, bool overflow) {
    if (text.empty()) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    wrapWidth = std::max(wrapWidth, 0);
    std::string key = std::to_string(pixelSize) + '/' + std::to_string(wrapWidth) + '/' + std::to_string(align) + '/' +
                      family + '/' + (overflow ? "o/" : "w/") + text;
    auto it = labels_.find(key);
    if (it != labels_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    TTF_Font* font = Font(pixelSize);
    if (!font) return nullptr;
    std::u32string codepoints = Utf8ToU32(family == "hindi" ? KrutiDev::ToUnicode(text) : text);
    bool plain = !overflow;
    for (char32_t c : codepoints)
        if (c != U'\n' && !TTF_GlyphIsProvided32(font, c)) plain = false;
    SDL_Surface* glyphs = nullptr;
    if (plain && family != "hindi") {
        TTF_SetFontWrappedAlign(font, align == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                 : (align == 2 ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_LEFT));
        glyphs = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                static_cast<Uint32>(wrapWidth));
    } else {
        glyphs = static_cast<SDL_Surface*>(RenderMixed(codepoints, pixelSize, wrapWidth, align, overflow));
    }
    if (!glyphs) return nullptr;  // e.g. only spaces
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(glyphs);
    if (!rgba) return nullptr;

    Label label;
    label.width = rgba->w;
    label.height = rgba->h;
    label.lastUsed = frame_;
    glGenTextures(1, &label.texture);
    glBindTexture(GL_TEXTURE_2D, label.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    SDL_LockSurface(rgba);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    SDL_UnlockSurface(rgba);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    SDL_FreeSurface(rgba);
    return &labels_.emplace(std::move(key), label).first->second;
}

TTF_Font* GlTextCache::Fallback(int index, int pixelSize) {
    auto key = std::make_pair(index, pixelSize);
    auto it = fallbacks_.find(key);
    if (it != fallbacks_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(kFallbackFonts[index], pixelSize);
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
void* GlTextCache::RenderMixed(const std::u32string& text, int pixelSize, int wrapWidth, int align, bool overflow) {
    TTF_Font* primary = Font(pixelSize);
    if (!primary) return nullptr;
    auto faceFor = [&](char32_t c) -> TTF_Font* {
        if (c == U' ' || TTF_GlyphIsProvided32(primary, c)) return primary;
        for (int i = 0; i < static_cast<int>(std::size(kFallbackFonts)); ++i)
            if (TTF_Font* f = Fallback(i, pixelSize); f && TTF_GlyphIsProvided32(f, c)) return f;
        return primary;
    };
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
    std::vector<std::u32string> lines;
    std::u32string paragraph;
    auto flushParagraph = [&](const std::u32string& p) {
        if (overflow || wrapWidth <= 0) {
            lines.push_back(p);
            return;
        }
        std::u32string line, word;
        auto place = [&](const std::u32string& w) {
            std::u32string candidate = line.empty() ? w : line + U" " + w;
            if (!line.empty() && widthOf(candidate) > wrapWidth) {
                lines.push_back(line);
                line = w;
            } else {
                line = candidate;
            }
        };
        for (char32_t c : p) {
            if (c == U' ') {
                if (!word.empty()) place(word);
                word.clear();
            } else {
                word.push_back(c);
            }
        }
        if (!word.empty()) place(word);
        lines.push_back(line);
    };
    for (char32_t c : text) {
        if (c == U'\n') {
            flushParagraph(paragraph);
            paragraph.clear();
        } else {
            paragraph.push_back(c);
        }
    }
    flushParagraph(paragraph);

    const int lineHeight = std::max(1, TTF_FontLineSkip(primary));
    std::vector<SDL_Surface*> rendered;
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
        SDL_Surface* row = SDL_CreateRGBSurfaceWithFormat(0, std::max(w, 1), lineHeight, 32, SDL_PIXELFORMAT_RGBA32);
        if (row) {
            SDL_FillRect(row, nullptr, SDL_MapRGBA(row->format, 255, 255, 255, 0));
            int x = 0;
            for (SDL_Surface* part : parts) {
                SDL_SetSurfaceBlendMode(part, SDL_BLENDMODE_NONE);
                SDL_Rect at{x, (lineHeight - part->h) / 2, part->w, part->h};
                SDL_BlitSurface(part, nullptr, row, &at);
                x += part->w;
            }
        }
        for (SDL_Surface* part : parts) SDL_FreeSurface(part);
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
            int x = align == 1 ? (width - row->w) / 2 : (align == 2 ? width - row->w : 0);
            SDL_SetSurfaceBlendMode(row, SDL_BLENDMODE_NONE);
            SDL_Rect at{x, static_cast<int>(i) * lineHeight, row->w, row->h};
            SDL_BlitSurface(row, nullptr, out, &at);
        }
    }
    for (SDL_Surface* row : rendered)
        if (row) SDL_FreeSurface(row);
    return out;
}

void GlTextCache::EndFrame() {
    ++frame_;
    for (auto it = labels_.begin(); it != labels_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            glDeleteTextures(1, &it->second.texture);
            it = labels_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
