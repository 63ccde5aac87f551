#pragma once
// Draws the engine's scene with OpenGL ES 3.0: every enabled camera in depth
// order (lower first), each clearing to its background colour and drawing
// the mesh renderers, line renderers and particle systems whose object layer
// is in its culling mask; then every UI canvas on top. Cameras with a target
// texture draw into it instead of the screen, and the picture is copied back
// into the texture's CPU buffer.
//
// Order inside a camera: by render queue; opaque queues (below 2500) in scene
// order, transparent ones by sorting layer, sorting order and then back to
// front. Lines and particles are transparent (queue 3000), and so is a
// blending look (below) whose material kept the default queue 2000.
//
// Materials: "_Color" tints and "_MainTex" is the picture ("_MainTex_ST" its
// tiling and offset). "_ZTest" (0 or 4 less-equal, 2 less, 3 equal, 6 not
// equal, 8 always, ...), "_ZWrite" (0/1), "_Cull" (0 off, 1 front, 2 back)
// and "_Cutoff" (alpha below it is discarded) act as their names say.
// Shader names pick the look:
//   "Standard" (and anything not listed): lit by one directional light.
//   names with "Unlit", "UI", "Sprites" or "Particles": no lighting.
//   names with "Transparent", "Fade", "UI", "Sprites" or "Particles" blend.
//   names with "Scrape": "_Background" shown where the "_MainTex" mask's red
//     channel is low (the bark that is left); blends.
//   names with "Stencil": paper ("_Color" x "_DetailMap") where the
//     "_Background" picture is transparent, with the premultiplied paint of
//     "_MainTex" over it; blends.
//   names with "Liquid", "Fluid" or "Wobble", or any material with
//     "_TopColor": the spray can's fluid, "_Tint" below the fill plane
//     ("_FillAmount" above the object's origin, tilted by "_WobbleX" and
//     "_WobbleZ"), "_TopColor" on the inside faces.
//   any other material with a "_Background" texture: "_MainTex" over it.
// Front faces are the clockwise ones, seen from the camera.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/MathTypes.h"

namespace engine {

class Camera;
struct DrawList;
class RenderTexture;
class Scene;
class Texture;
class GlCanvasRenderer;
class GlImmediate;
class GlMeshCache;
class GlProgram;
class GlTextCache;
class GlTextureCache;

class GlRenderer {
public:
    using SpriteLookup = std::function<const Texture*(const std::string&)>;

    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Compiles the programs; needs the GL context current. False (with the
    // reason in error() and the log) when the driver refuses them.
    bool Initialize();
    // Rasterises the labels the scene's canvases would draw now, without GL:
    // callable before Initialize, on a thread other than the one initialising,
    // as long as it is the only one drawing labels (SDL_ttf is not shared).
    void RasterizeLabels(Scene& scene);
    bool ready() const { return ready_; }
    const std::string& error() const { return error_; }

    // How UI images find their pictures by sprite name. Without one, every
    // image is a plain colour box.
    void SetSpriteLookup(SpriteLookup lookup);
    // Every frame drawn from now on lists the UI it drew into `list` (see DrawList;
    // null stops it). Only frames that need it should ask: the list costs a walk.
    void RecordDrawList(DrawList* list);

    // One frame into the default framebuffer of the given size in pixels.
    // Returns whether it drew: with skipping on, a frame that would show
    // exactly what the last frame drawn showed draws nothing (the picture
    // from before is still on screen, so there is nothing to swap either).
    bool Render(Scene& scene, int framebufferWidth, int framebufferHeight);
    void SetSkipUnchangedFrames(bool on) {
        skipUnchanged_ = on;
        lastScreen_ = 0;
    }
    // The next frame draws even if nothing changed (the window was exposed,
    // or the back buffer is about to be read).
    void ForceNextFrame() { lastScreen_ = 0; }
    // Frames not drawn because nothing on screen had changed.
    long long screenFramesSkipped() const { return screenFramesSkipped_; }

    // What has stood still on the screen for a while (the cameras' picture and
    // the UI that has not changed, see GlCanvasRenderer::split) is drawn once
    // into a picture of the screen's size; later frames copy it and draw only
    // what moves over it, until the still part changes. On by default.
    void SetKeepStillLayer(bool on) { keepStill_ = on; }
    // Frames drawn from the kept still picture, and how often it was drawn anew.
    long long stillLayerFrames() const { return stillLayerFrames_; }
    long long stillLayerDraws() const { return stillLayerDraws_; }

    // World direction the light travels in (normalised on use).
    void SetLightDirection(const Vec3& direction) { lightDirection_ = direction; }
    // The direction shadows are cast in: the light's, from higher up, so a
    // shadow stays close under what casts it (normalised on use).
    void SetShadowDirection(const Vec3& direction) { shadowDirection_ = direction; }

    // Meshes whose shadow lay on a plane when the screen's cameras were last drawn.
    int shadowsDrawn() const { return shadowsDrawn_; }

    // Counters for tests and the debug overlay.
    long long textureUploads() const;
    long long labelRasterizations() const;
    long long meshUploads() const;
    int drawCalls() const { return drawCalls_; }
    // Frames in which a texture camera was not drawn because nothing it shows had changed.
    long long targetRendersSkipped() const { return targetRendersSkipped_; }

private:
    struct DrawItem;
    // prepared: the camera's draw list when the caller already has it.
    void RenderCamera(Scene& scene, Camera& camera, int targetWidth, int targetHeight,
                      const std::vector<DrawItem>* prepared = nullptr);
    std::vector<DrawItem> CollectItems(Scene& scene, Camera& camera);
    struct ScreenView;
    // Draws the frame over the kept still picture, drawing that first if it
    // changed; false when this frame is better drawn whole.
    bool DrawOverStillLayer(Scene& scene, std::vector<ScreenView>& screens, std::uint64_t under, int width, int height);
    void DrawScreenCameras(Scene& scene, std::vector<ScreenView>& screens, unsigned framebuffer, int width, int height);
    bool MakeStillLayer(int width, int height);
    void DropStillLayer();
    // The camera's background picture, when it names one the sprites know.
    const Texture* BackgroundPicture(const Camera& camera) const;
    // A digest of everything a camera's picture depends on; 0 when it cannot be known.
    std::uint64_t ViewSignature(Camera& camera, const std::vector<DrawItem>& items, int width, int height) const;
    void DrawMesh(const DrawItem& item, const Mat4& viewProjection);
    // The shadows of the casting meshes among items on the scene's shadow planes.
    void DrawShadows(const std::vector<DrawItem>& items, const Mat4& viewProjection);
    void DrawFlat(const DrawItem& item, Camera& camera, const Mat4& viewProjection);

    std::unique_ptr<GlProgram> world_;
    std::unique_ptr<GlTextureCache> textures_;
    std::unique_ptr<GlMeshCache> meshes_;
    std::unique_ptr<GlTextCache> text_;
    std::unique_ptr<GlImmediate> immediate_;
    std::unique_ptr<GlCanvasRenderer> canvas_;
    SpriteLookup sprites_;
    Vec3 lightDirection_{-0.3f, -0.5f, 1.0f};
    Vec3 shadowDirection_{0.3f, -1.0f, -0.4f};
    // This frame's shadow planes (world height, darkness), highest first; none while shadows are off.
    std::vector<std::pair<float, float>> shadowPlanes_;
    bool ready_ = false;
    std::string error_;
    int drawCalls_ = 0;
    int shadowsDrawn_ = 0;
    struct TargetView {
        std::uint64_t view = 0;     // ViewSignature of the last picture drawn into the target
        std::uint64_t version = 0;  // the target's version right after it was read back
    };
    std::map<const RenderTexture*, TargetView> targetViews_;
    long long targetRendersSkipped_ = 0;
    bool skipUnchanged_ = false;
    std::uint64_t lastScreen_ = 0;  // digest of the last screen frame drawn; 0 = none to keep
    long long screenFramesSkipped_ = 0;

    bool keepStill_ = true;
    struct StillLayer {
        unsigned framebuffer = 0, texture = 0, depth = 0;
        int width = 0, height = 0;
        std::uint64_t key = 0;        // what it holds; 0 = nothing yet
        long long drawnAt = -1000;    // frame it was last drawn anew
        long long usedAt = 0;         // frame it was last shown
    } still_;
    long long frames_ = 0;
    std::uint64_t lastUnder_ = 0;  // the cameras' digest last frame
    int underStillFrames_ = 0;
    long long stillLayerFrames_ = 0;
    long long stillLayerDraws_ = 0;
};

}  // namespace engine
