/*
 * Turns strings into GL textures and keeps each one while it goes on being asked for. Get looks a
 * label up by a key built from the text and its layout; on a miss it takes a picture left by
 * Rasterize, or draws one, then uploads it and measures its ink. Rasterize stops before the
 * upload, so it needs no GL context, while Get, EndFrame and the destructor do. Both maps share
 * the key format and the frame counter, which EndFrame advances to age entries out. A new
 * generation of font faces empties both.
 */
#include "platform/render/gl/GlTextCache.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "platform/text/StbTextRasterizer.h"  // the faces' generation, on every build
#include "platform/text/TextRasterizer.h"
#ifndef __EMSCRIPTEN__
#include "platform/render/gl/SdlTtfTextRasterizer.h"
#endif

namespace engine {
namespace {
// Counted in EndFrame calls, so at 60 frames a second an unused label lasts about 1.5 seconds.
constexpr long long kKeepFrames = 90;
constexpr int kMaxPixelSize = 512;
}  // namespace

GlTextCache::GlTextCache(std::string fontPath) {
#ifdef __EMSCRIPTEN__
    rasterizer_ = std::make_unique<StbTextRasterizer>(
        std::move(fontPath), std::vector<std::string>(std::begin(kFallbackFonts), std::end(kFallbackFonts)));
#else
    rasterizer_ = std::make_unique<SdlTtfTextRasterizer>(std::move(fontPath));
#endif
}

// A null rasterizer is accepted: Get and Rasterize then answer null for every text.
GlTextCache::GlTextCache(std::unique_ptr<TextRasterizer> rasterizer) : rasterizer_(std::move(rasterizer)) {}

// The context that owns the textures must still be current here, since the names are deleted
// through GL.
GlTextCache::~GlTextCache() {
    for (auto& [key, label] : labels_) glDeleteTextures(1, &label.texture);
}

// Clamps the two sizes in place, so the caller draws with the same values the key holds. The free
// text comes last, behind the fixed fields. Size 600, wrap -5, align 1, no family, no overflow and
// "Hi" give "512/0/1//w/Hi".
std::string GlTextCache::KeyOf(const std::string& text, int& pixelSize, int& wrapWidth, int align,
                               const std::string& family, bool overflow) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    wrapWidth = std::max(wrapWidth, 0);
    return std::to_string(pixelSize) + '/' + std::to_string(wrapWidth) + '/' + std::to_string(align) + '/' + family +
           '/' + (overflow ? "o/" : "w/") + text;
}

bool GlTextCache::Draw(const std::string& text, int pixelSize, int wrapWidth, int align, const std::string& family,
                       bool overflow, TextImage& image) {
    // Counted before the attempt, so failed drawings are included.
    ++rasterizations_;
    if (!rasterizer_->Render(text, pixelSize, wrapWidth, align, family, overflow, image)) return false;
    // The upload reads width * height * 4 bytes from this buffer, so a picture of another size is
    // refused. The product is taken in size_t so that it cannot overflow an int.
    return image.width > 0 && image.height > 0 &&
           image.rgba.size() == static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4u;
}

// The picture stays owned by ahead_; the pointer holds until Get takes the picture, a new face
// generation clears the map or EndFrame drops it.
const TextImage* GlTextCache::Rasterize(const std::string& text, int pixelSize, int wrapWidth, int align,
                                        const std::string& family, bool overflow) {
    if (text.empty() || !rasterizer_) return nullptr;
    // The stored generation is left as it is: the textures in labels_ are outdated too, and the
    // next Get must still notice the change to delete them.
    if (facesGeneration_ != StbTextRasterizer::FacesGeneration()) ahead_.clear();
    std::string key = KeyOf(text, pixelSize, wrapWidth, align, family, overflow);
    if (auto it = ahead_.find(key); it != ahead_.end()) return &it->second.image;
    Ahead ahead;
    ahead.made = frame_;
    if (!Draw(text, pixelSize, wrapWidth, align, family, overflow, ahead.image)) return nullptr;
    return &ahead_.emplace(std::move(key), std::move(ahead)).first->second.image;
}

// The returned label lives in a map node, so adding other labels does not move it; it goes when
// EndFrame expires it or a later Get sees new faces. A failed drawing is not remembered and is
// tried again on the next call.
const GlTextCache::Label* GlTextCache::Get(const std::string& text, int pixelSize, int wrapWidth, int align,
                                           const std::string& family, bool overflow) {
    if (text.empty() || !rasterizer_) return nullptr;
    if (facesGeneration_ != StbTextRasterizer::FacesGeneration()) {
        // A face arrived: what was drawn with boxes for its letters is drawn again.
        facesGeneration_ = StbTextRasterizer::FacesGeneration();
        for (auto& [key, label] : labels_) glDeleteTextures(1, &label.texture);
        labels_.clear();
        ahead_.clear();
    }
    std::string key = KeyOf(text, pixelSize, wrapWidth, align, family, overflow);
    auto it = labels_.find(key);
    if (it != labels_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    TextImage image;
    // A picture made ahead is moved out and its entry erased, so it is held once and not drawn a
    // second time.
    if (auto ahead = ahead_.find(key); ahead != ahead_.end()) {
        image = std::move(ahead->second.image);
        ahead_.erase(ahead);
    } else if (!Draw(text, pixelSize, wrapWidth, align, family, overflow, image)) {
        return nullptr;
    }

    Label label;
    label.width = image.width;
    label.height = image.height;
    label.lastUsed = frame_;
    // The box starts inside out, so the first pixel with any alpha sets all four edges. A blank
    // picture leaves x1 at -1 and the ink fields at 0.
    int x0 = image.width, y0 = image.height, x1 = -1, y1 = -1;
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* row = image.rgba.data() + static_cast<std::size_t>(y) * image.width * 4;
        for (int x = 0; x < image.width; ++x)
            if (row[x * 4 + 3] != 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    }
    if (x1 >= 0) {
        label.inkX = x0;
        label.inkY = y0;
        // Both edges are inclusive: ink in columns 2 to 5 is 5 + 1 - 2 = 4 wide.
        label.inkWidth = x1 + 1 - x0;
        label.inkHeight = y1 + 1 - y0;
    }
    glGenTextures(1, &label.texture);
    glBindTexture(GL_TEXTURE_2D, label.texture);
    // Unpack state belongs to the context and may have been changed by other uploads. The rows
    // here are tightly packed, and at 4 bytes a pixel they always meet the alignment of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.rgba.data());
    // Only level 0 exists, and GL's default minifying filter expects mipmaps; without this the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return &labels_.emplace(std::move(key), label).first->second;
}

void GlTextCache::EndFrame() {
    ++frame_;
    // A picture made in frame 10 is still kept at frame 100 (a difference of 90) and dropped at
    // 101.
    std::erase_if(ahead_, [this](const auto& entry) { return frame_ - entry.second.made > kKeepFrames; });
    for (auto it = labels_.begin(); it != labels_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            glDeleteTextures(1, &it->second.texture);
            // erase returns the next entry, which keeps the loop valid after a removal.
            it = labels_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
