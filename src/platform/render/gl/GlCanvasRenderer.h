#pragma once
// Draws every enabled root canvas over the cameras' picture, in the same
// order the UI ray caster takes presses in reverse: lower canvas sorting
// orders first, and within one order parents before children and earlier
// siblings before later ones. Canvas groups multiply their alpha down the
// tree; RectMask2D clips to its box (the scissor of its screen rectangle).
//
// Images draw their sprite (looked up by name) tinted by their colour, or a
// plain colour box when the name is empty or unknown. Texts are SDL2_ttf
// labels sized by the font size times the canvas scale and laid out by
// their alignment inside their box (lines wrap at the box width).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/MathTypes.h"
#include "platform/ui/Rect.h"

namespace engine {

class GameObject;
class Graphic;
class GlImmediate;
class GlTextCache;
class GlTextureCache;
class Scene;
class Texture;
struct DrawList;
struct FlatVertex;

class GlCanvasRenderer {
public:
    using SpriteLookup = std::function<const Texture*(const std::string&)>;

    GlCanvasRenderer(GlImmediate& immediate, GlTextureCache& textures, GlTextCache& text)
        : immediate_(immediate), textures_(textures), text_(text) {}

    void SetSpriteLookup(SpriteLookup lookup) { sprites_ = std::move(lookup); }

    // Into the framebuffer that is bound, whose size is given in pixels.
    void Render(Scene& scene, int framebufferWidth, int framebufferHeight);
    // Render in two halves: Prepare lays out this frame's batches (uploading
    // the pictures they use) and returns a digest of everything they would
    // draw, never 0; Draw then draws them.
    std::uint64_t Prepare(Scene& scene, int framebufferWidth, int framebufferHeight);
    void Draw(int framebufferWidth, int framebufferHeight);

    // After Prepare, the frame split in two: the still part (everything that
    // has not changed for kSettleFrames frames and is not drawn over anything
    // that has) and the live part drawn on top of it. Drawing the still part
    // and then the live part gives the same pixels as Draw. The still part's
    // key changes whenever its pixels would; 0 when there is nothing still.
    static constexpr int kSettleFrames = 20;
    static constexpr int kLongestSettle = 600;
    struct Split {
        std::uint64_t stillKey = 0;
        float stillArea = 0.0f;  // what the still part covers, in screens (overlaps counted again)
        float liveArea = 0.0f;
    };
    const Split& split() const { return split_; }
    void DrawStill(int framebufferWidth, int framebufferHeight);
    void DrawLive(int framebufferWidth, int framebufferHeight);
    // Rasterises every label the canvases would draw now into the label cache
    // without touching GL (the frame that draws them then only uploads them).
    void RasterizeLabels(Scene& scene);
    // After Prepare: whether an opaque plain box covers the whole screen, so
    // nothing drawn before the UI (the cameras' pictures) can show.
    bool coversScreen() const { return coversScreen_; }
    // Every Prepare from now on also lists what it lays out into `list` (null: stop).
    void RecordInto(DrawList* list) { record_ = list; }

private:
    struct Item {
        Graphic* graphic = nullptr;
        int sortingOrder = 0;
        int depth = 0;
        Mat4 world{1.0f};
        Rect rect;
        float alpha = 1.0f;
        bool clipped = false;
        Rect clip;  // screen pixels, when clipped
    };
    struct Walk;
    // Every graphic of the enabled root canvases into items_, in drawing order.
    void Collect(Scene& scene);
    void Visit(Walk& w, GameObject* o, Item inherited, Vec2 parentSize, bool isRoot);
    void Flush(std::vector<FlatVertex>& batch, unsigned texture, const Mat4& projection);
    std::vector<FlatVertex> batch_;
    void ApplyClip(bool clipped, const Rect& clip, float toPixelsX, float toPixelsY);
    // The part of a picture at least half opaque, in texture coordinates, and its
    // cells (DrawnWidget::opaqueCells), cached by version.
    struct Opaque {
        std::uint64_t version = 0;
        Rect uv;
        std::string cells;
    };
    const Opaque& OpaqueOf(const Texture& picture);

    GlImmediate& immediate_;
    GlTextureCache& textures_;
    GlTextCache& text_;
    SpriteLookup sprites_;
    std::vector<Item> items_;
    // What one graphic draws this frame, and a digest of it.
    struct Piece {
        std::vector<FlatVertex> vertices;
        unsigned texture = 0;
        bool clipped = false;
        Rect clip;  // screen units, when clipped
        const Graphic* graphic = nullptr;
        Rect bounds;  // screen units, inside the clip
        std::uint64_t digest = 0;
        bool live = true;
    };
    std::vector<Piece> pieces_;
    // Frames each graphic has drawn exactly the same, for the still part.
    struct Track {
        std::uint64_t digest = 0;
        int stillFrames = 0;
        std::uint64_t seen = 0;
        int settle = kSettleFrames;  // frames unchanged before it counts as still
        bool live = true;
    };
    std::map<const Graphic*, Track> tracks_;
    std::uint64_t frame_ = 0;
    Split split_;
    void SplitStill(float screenWidth, float screenHeight);
    // The pieces that pass `take` in order, merged into batches where picture and clip allow.
    template <class Take>
    void DrawPieces(int framebufferWidth, int framebufferHeight, Take&& take);
    // Whether a picture is fully opaque, cached by version.
    struct Solid {
        std::weak_ptr<const int> life;
        std::uint64_t version = 0;
        bool opaque = false;
    };
    bool IsOpaque(const Texture& picture);
    std::map<const Texture*, Solid> solid_;
    bool coversScreen_ = false;
    DrawList* record_ = nullptr;
    std::map<const Texture*, Opaque> opaque_;
};

}  // namespace engine
