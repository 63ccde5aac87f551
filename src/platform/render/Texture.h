#pragma once
// A CPU picture in RGBA8, rows stored from the bottom (row 0 is v = 0), the
// same order the GL backend uploads. Every change bumps version(), which is all
// the backend looks at to decide whether to upload again.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/MathTypes.h"
#include "platform/render/Color32.h"

namespace engine {

enum class FilterMode { Point = 0, Bilinear = 1 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1 };

class Texture : public Object {
public:
    Texture(int width, int height, std::string name = {});
    ~Texture() override;

    // Pictures alive now and the bytes of their pixels, over every thread (what
    // a long run's memory checks watch for growth).
    static long long LiveCount();
    static long long LiveBytes();

    int width() const { return width_; }
    int height() const { return height_; }
    // Resizes and clears to transparent black.
    void Reinitialize(int width, int height);

    FilterMode filterMode() const { return filterMode_; }
    void SetFilterMode(FilterMode mode) { filterMode_ = mode; }
    TextureWrapMode wrapMode() const { return wrapMode_; }
    void SetWrapMode(TextureWrapMode mode) { wrapMode_ = mode; }

    // Bumped on every change of the pixels or the size; starts at 1.
    std::uint64_t version() const { return version_; }
    // Call after writing through MutableData().
    void MarkModified() { ++version_; }

    // Coordinates outside the picture wrap or clamp by wrapMode().
    Color32 GetPixel32(int x, int y) const;
    Color GetPixel(int x, int y) const { return GetPixel32(x, y).ToColor(); }
    // Writes outside the picture are ignored.
    void SetPixel32(int x, int y, Color32 c);
    void SetPixel(int x, int y, const Color& c) { SetPixel32(x, y, Color32::FromColor(c)); }
    // Row-major from the bottom row, width() * height() entries.
    std::vector<Color32> GetPixels32() const;
    // Ignored unless it holds exactly width() * height() entries.
    bool SetPixels32(const std::vector<Color32>& pixels);
    void Fill(Color32 c);
    void Fill(const Color& c) { Fill(Color32::FromColor(c)); }

    // Filtered read at a texture coordinate, by filterMode() and wrapMode();
    // channels in 0..1. Texel centres sit at (i + 0.5) / size.
    Vec4 Sample(Vec2 uv) const;
    Vec4 Sample(Vec2 uv, FilterMode filter) const;

    // RGBA bytes, 4 * width() * height().
    const std::uint8_t* data() const { return pixels_.data(); }
    std::uint8_t* MutableData() { return pixels_.data(); }
    std::size_t byteSize() const { return pixels_.size(); }
    const std::vector<std::uint8_t>& bytes() const { return pixels_; }

protected:
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
    FilterMode filterMode_ = FilterMode::Bilinear;
    TextureWrapMode wrapMode_ = TextureWrapMode::Clamp;
    std::uint64_t version_ = 1;

private:
    int WrapX(int x) const;
    int WrapY(int y) const;
};

}  // namespace engine
