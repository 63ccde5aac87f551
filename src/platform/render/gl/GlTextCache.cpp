#include "platform/render/gl/GlTextCache.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "platform/core/Log.h"

namespace engine {
namespace {
constexpr long long kKeepFrames = 90;
constexpr int kMaxPixelSize = 512;
}  // namespace

GlTextCache::GlTextCache(std::string fontPath) : fontPath_(std::move(fontPath)) {}

GlTextCache::~GlTextCache() {
    for (auto& [key, label] : labels_) glDeleteTextures(1, &label.texture);
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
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

const GlTextCache::Label* GlTextCache::Get(const std::string& text, int pixelSize, int wrapWidth, int align) {
    if (text.empty()) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    wrapWidth = std::max(wrapWidth, 0);
    std::string key = std::to_string(pixelSize) + '/' + std::to_string(wrapWidth) + '/' + std::to_string(align) + '/' + text;
    auto it = labels_.find(key);
    if (it != labels_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    TTF_Font* font = Font(pixelSize);
    if (!font) return nullptr;
    TTF_SetFontWrappedAlign(font, align == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                             : (align == 2 ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_LEFT));
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                         static_cast<Uint32>(wrapWidth));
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
