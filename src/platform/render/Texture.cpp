/*
 * Keeps an RGBA8 buffer, its version counter and two program-wide atomic totals in step. The
 * constructor, destructor and Reinitialize move the byte total by the size of the buffer they add
 * or drop, and the writers here raise the version once their bytes are in place. Reads go through
 * WrapX and WrapY, which need a non-empty picture, so GetPixel32 and Sample return early at zero
 * size.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace engine {
namespace {
std::atomic<long long> g_live{0};
std::atomic<long long> g_liveBytes{0};
}  // namespace

Texture::Texture(int width, int height, std::string name)
    : Object(std::move(name)), width_(std::max(0, width)), height_(std::max(0, height)) {
    pixels_.assign(static_cast<std::size_t>(width_) * height_ * 4, 0);
    ++g_live;
    g_liveBytes += static_cast<long long>(pixels_.size());
}

Texture::~Texture() {
    --g_live;
    // Takes off the buffer's present size, so resizing pixels_ other than through Reinitialize
    // would skew the total.
    g_liveBytes -= static_cast<long long>(pixels_.size());
}

long long Texture::LiveCount() { return g_live; }
long long Texture::LiveBytes() { return g_liveBytes; }

void Texture::Reinitialize(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    // The old size has to leave the total before assign replaces the buffer.
    g_liveBytes -= static_cast<long long>(pixels_.size());
    pixels_.assign(static_cast<std::size_t>(width_) * height_ * 4, 0);
    g_liveBytes += static_cast<long long>(pixels_.size());
    ++version_;
}

int Texture::WrapX(int x) const {
    if (wrapMode_ == TextureWrapMode::Repeat) {
        x %= width_;
        // The remainder keeps the sign of x: at width 4, x = -1 stays -1 and is moved to 3.
        return x < 0 ? x + width_ : x;
    }
    return std::clamp(x, 0, width_ - 1);
}

int Texture::WrapY(int y) const {
    if (wrapMode_ == TextureWrapMode::Repeat) {
        y %= height_;
        return y < 0 ? y + height_ : y;
    }
    return std::clamp(y, 0, height_ - 1);
}

Color32 Texture::GetPixel32(int x, int y) const {
    if (width_ == 0 || height_ == 0) return {};
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(WrapY(y)) * width_ + WrapX(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Texture::SetPixel32(int x, int y, Color32 c) {
    // Unlike the reads, a write neither wraps nor clamps, and a dropped one leaves the version
    // alone.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
    ++version_;
}

std::vector<Color32> Texture::GetPixels32() const {
    std::vector<Color32> out(static_cast<std::size_t>(width_) * height_);
    static_assert(sizeof(Color32) == 4);
    if (!out.empty()) std::memcpy(out.data(), pixels_.data(), pixels_.size());
    return out;
}

bool Texture::SetPixels32(const std::vector<Color32>& pixels) {
    if (pixels.size() != static_cast<std::size_t>(width_) * height_) return false;
    if (!pixels.empty()) std::memcpy(pixels_.data(), pixels.data(), pixels_.size());
    ++version_;
    return true;
}

void Texture::Fill(Color32 c) {
    std::uint8_t* p = pixels_.data();
    const std::size_t n = pixels_.size();
    for (std::size_t i = 0; i < n; i += 4) {
        p[i] = c.r;
        p[i + 1] = c.g;
        p[i + 2] = c.b;
        p[i + 3] = c.a;
    }
    ++version_;
}

Vec4 Texture::Sample(Vec2 uv) const { return Sample(uv, filterMode_); }

Vec4 Texture::Sample(Vec2 uv, FilterMode filter) const {
    if (width_ == 0 || height_ == 0) return Vec4(0.0f);
    auto texel = [this](int x, int y) {
        const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(WrapY(y)) * width_ + WrapX(x)) * 4];
        return Vec4(p[0], p[1], p[2], p[3]);
    };
    const float fx = uv.x * static_cast<float>(width_);
    const float fy = uv.y * static_cast<float>(height_);
    if (filter == FilterMode::Point) {
        return texel(static_cast<int>(std::floor(fx)), static_cast<int>(std::floor(fy))) / 255.0f;
    }
    // Moves from texel edges to texel centres: at width 4, u = 0.5 gives fx 2, sx 1.5, x0 1 and tx
    // 0.5, an even blend of columns 1 and 2.
    const float sx = fx - 0.5f;
    const float sy = fy - 0.5f;
    const float x0f = std::floor(sx);
    const float y0f = std::floor(sy);
    const float tx = sx - x0f;
    const float ty = sy - y0f;
    const int x0 = static_cast<int>(x0f);
    const int y0 = static_cast<int>(y0f);
    const Vec4 bottom = texel(x0, y0) * (1.0f - tx) + texel(x0 + 1, y0) * tx;
    const Vec4 top = texel(x0, y0 + 1) * (1.0f - tx) + texel(x0 + 1, y0 + 1) * tx;
    return (bottom * (1.0f - ty) + top * ty) / 255.0f;
}

}  // namespace engine
