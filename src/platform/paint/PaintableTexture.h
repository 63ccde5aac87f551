#pragma once
// A paint mask on a surface: the render texture that decal stamps draw into,
// plus the coverage bookkeeping the scrape stage asks for every frame.
//
// Coverage is the share of "scraped" samples: every 4th pixel in each
// direction (x % 4 == 0 and y % 4 == 0) whose red byte is above 128. The count
// is kept exact as stamps land, touching only the samples a stamp covers, so
// asking for it costs nothing. If something else writes the mask (a blit, a
// SetPixel), the mask's version moves past the one the count was taken at and
// the next query recounts once.
//
// Usable without a scene too (benchmarks, tools): call Activate() by hand.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/math/MathTypes.h"
#include "platform/render/AsyncGPUReadbackRequest.h"
#include "platform/render/RenderTexture.h"

namespace engine {

class PaintableTexture : public Component {
public:
    static constexpr int kSampleStep = 4;         // one sample per 4 by 4 block
    static constexpr int kScrapedRedAbove = 128;  // a sample counts when red > this

    // height 0 means square. The mask starts as clearColor() (transparent black).
    explicit PaintableTexture(int width = 256, int height = 0);

    // Activates the mask when the object wakes.
    void Awake() override;

    // An active paintable takes stamps; activating fills the mask with the clear
    // colour and shows it in slot() of this object's renderer (if there is one).
    // Activating an active paintable does nothing.
    void Activate();
    void Deactivate();
    bool activated() const { return activated_; }

    // The mask. Never null; the same object for the paintable's whole life.
    RenderTexture* current() const { return mask_.get(); }
    int width() const { return mask_->width(); }
    int height() const { return mask_->height(); }
    // Reallocates the mask at a new size, filled with the clear colour.
    void SetSize(int width, int height = 0);

    // Fills the whole mask with one colour and raises OnModified.
    void Reset(const Color& color);
    const Color& clearColor() const { return clearColor_; }
    void SetClearColor(const Color& c) { clearColor_ = c; }

    // Material property of this object's renderer that shows the mask.
    const std::string& slot() const { return slot_; }
    void SetSlot(std::string property) { slot_ = std::move(property); }

    // How the texture lies on the surface, for stamps given in world units and
    // world orientations: the world size of the whole UV square, and the world
    // directions in which u and v grow. Defaults: 1 by 1, u along +x, v along +z
    // (a flat piece lying on the table).
    Vec2 surfaceSize() const { return surfaceSize_; }
    void SetSurfaceSize(Vec2 size);
    Vec3 surfaceU() const { return surfaceU_; }
    Vec3 surfaceV() const { return surfaceV_; }
    void SetSurfaceAxes(const Vec3& u, const Vec3& v);

    // Raised after every change made through the paintable (stamps, Reset,
    // Activate). The flag is true for preview strokes, which never change the
    // mask; nothing in the game paints previews, so it is always false today.
    Event<bool> OnModified;

    // Scraped samples now; exact.
    int SampledCount() const;
    // ceil(width / 4) * ceil(height / 4).
    int SampleTotal() const { return SampleTotalFor(width(), height()); }
    // SampledCount() / SampleTotal(); 0 for an empty mask.
    float SampledShare() const;
    // Recounts from the pixels (what the running count must always equal).
    int FullRecount() const;

    static int SampleTotalFor(int width, int height);
    // Scraped samples of any RGBA8 picture (rows from the bottom).
    static int CountSampled(const std::uint8_t* rgba, int width, int height);
    // Share of scraped samples in a finished read-back; 0 for a failed or empty one.
    static float SampledShareOf(const AsyncGPUReadbackRequest& answer);

    // Asynchronous read-back of the mask. The callback also gets the scraped
    // share as it was when the request was made, so the answer needs no recount.
    using ReadbackCallback = std::function<void(const AsyncGPUReadbackRequest&, float sampledShare)>;
    // withPixels false when the caller needs only the share: the answer then
    // carries no pixels, and no copy of the mask is made.
    AsyncGPUReadbackRequest RequestReadback(ReadbackCallback callback = {}, bool withPixels = true);

private:
    friend class DecalPainter;
    // Painter side: bring the count in step with the pixels, then write, then
    // report how many samples flipped.
    std::uint8_t* BeginPaint();
    void EndPaint(int sampledDelta, bool changed);
    void SyncCount() const;
    void AssignToRenderer();
    void SetFilled(const Color& color);

    std::unique_ptr<RenderTexture> mask_;
    Color clearColor_ = Color::Clear();
    std::string slot_ = "_MainTex";
    Vec2 surfaceSize_{1.0f, 1.0f};
    Vec3 surfaceU_{1.0f, 0.0f, 0.0f};
    Vec3 surfaceV_{0.0f, 0.0f, 1.0f};
    bool activated_ = false;
    mutable int count_ = 0;                 // scraped samples as of countVersion_
    mutable std::uint64_t countVersion_ = 0;  // mask version the count belongs to
};

}  // namespace engine
