/*
 * Draws one scene per call: cameras with a target texture first, then the cameras that draw to the
 * screen, then the UI canvases on top. For each camera the visible renderers are gathered into a
 * sorted list of draw items, and that same list is hashed into a view signature and then drawn.
 * The signatures decide how much work a frame costs: an unchanged texture camera keeps its
 * picture, an unchanged screen is skipped, and a screen that has mostly settled is copied from a
 * kept picture with only the moving UI drawn over it. A signature of 0 means "cannot be known" and
 * rules out each of these shortcuts. Initialize has to succeed before Render does anything, and
 * the canvases have to be prepared before their split or screen coverage is read.
 */
#include "platform/render/gl/GlRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/math/Camera.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/ShadowPlane.h"
#include "platform/render/Texture2D.h"
#include "platform/render/UiPictures.h"
#include "platform/render/gl/GlCanvasRenderer.h"
#include "platform/render/gl/GlFrameDigest.h"
#include "platform/render/gl/GlImmediate.h"
#include "platform/render/gl/GlMeshCache.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GlTextCache.h"
#include "platform/render/gl/GlTextureCache.h"

namespace engine {
namespace {

// The item sort, the blending choice and the moment shadows are drawn all hang on this limit.
// Queue 2499 keeps scene order and counts as solid unless its look says otherwise; queue 2500
// blends, sorts by distance and is drawn after the shadows.
constexpr int kTransparentQueue = 2500;  // queues from here on blend and sort back to front
constexpr int kEffectQueue = 3000;       // lines, particles, and blending looks left at the default queue

// uMainST scales and shifts only the main picture's coordinates; the background and detail
// pictures read the mesh's own UV. With uMainST (2, 2, 0.5, 0) a vertex at u 0.25 samples the main
// picture at 1.0. The world position is passed on because the fluid mode cuts by it for each
// fragment.
constexpr const char* kWorldVertex = R"(#version 300 es
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUV;
in vec4 aColor;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec4 uMainST;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec2 vMainUV;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUV = aUV;
    vMainUV = aUV * uMainST.xy + uMainST.zw;
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";

// Modes: 0 picture x colour, 1 scrape layer, 2 stencil, 3 fluid, 4 picture over background.
constexpr const char* kWorldFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uMain;
uniform sampler2D uBackground;
uniform sampler2D uDetail;
uniform vec4 uColor;
uniform vec4 uTopColor;
uniform int uMode;
uniform int uLit;
uniform int uOpaque;
uniform float uCutoff;
uniform vec3 uLightDir;
uniform vec3 uOrigin;
uniform vec3 uFluid;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec2 vMainUV;
in vec4 vColor;
out vec4 fragColor;
void main() {
    vec4 c;
    if (uMode == 1) {
        float scraped = texture(uMain, vMainUV).r;
        c = texture(uBackground, vUV) * uColor;
        c.a *= 1.0 - scraped;
    } else if (uMode == 2) {
        vec4 paint = texture(uMain, vMainUV);
        float paperAlpha = (1.0 - texture(uBackground, vUV).a) * uColor.a;
        vec3 paper = uColor.rgb * texture(uDetail, vUV).rgb;
        float a = paint.a + paperAlpha * (1.0 - paint.a);
        vec3 rgb = paint.rgb + paper * paperAlpha * (1.0 - paint.a);
        c = vec4(a > 0.0 ? rgb / a : vec3(0.0), a);
    } else if (uMode == 3) {
        vec3 p = vWorld - uOrigin;
        if (p.y + p.x * uFluid.y + p.z * uFluid.z + uFluid.x > 0.0) discard;
        c = gl_FrontFacing ? uColor : uTopColor;
    } else if (uMode == 4) {
        vec4 bg = texture(uBackground, vUV);
        vec4 m = texture(uMain, vMainUV);
        c = vec4(mix(bg.rgb, m.rgb, m.a), m.a + bg.a * (1.0 - m.a)) * uColor;
    } else {
        c = texture(uMain, vMainUV) * uColor;
    }
    c *= vColor;
    if (c.a < uCutoff) discard;
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        float diffuse = max(dot(n, -uLightDir), 0.0);
        c.rgb *= 0.45 + 0.55 * diffuse;
    }
    fragColor = uOpaque == 1 ? vec4(c.rgb, 1.0) : vec4(c.rgb * c.a, c.a);
}
)";

// The match is case sensitive, and LookOf relies on that: "Liquid" and "Fluid" both contain a
// lower-case "ui", which must not count as "UI" and make them transparent.
bool Has(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

// How a material is drawn, read from its shader name and properties.
struct Look {
    // The same numbers as uMode in the fragment shader; a new mode has to be added in both places.
    int mode = 0;
    bool lit = true;
    bool transparent = false;
};

// Without a material the result is the default look: lit, opaque, picture times colour. The mode
// tests run in order and the first hit wins, so a stencil shader that also has _TopColor stays
// mode 2. The _Background test has to come last, because the scrape and stencil modes read a
// background picture too and would otherwise be taken for mode 4.
Look LookOf(const Material* m) {
    Look look;
    if (!m) return look;
    const std::string& s = m->shaderName();
    look.lit = !(Has(s, "Unlit") || Has(s, "UI") || Has(s, "Sprites") || Has(s, "Particles"));
    look.transparent = m->renderQueue() >= kTransparentQueue || Has(s, "Transparent") || Has(s, "Fade") ||
                       Has(s, "UI") || Has(s, "Sprites") || Has(s, "Particles");
    if (Has(s, "Scrape")) {
        look.mode = 1;
        look.transparent = true;
        look.lit = false;
    } else if (Has(s, "Stencil")) {
        // The shader treats the paint picture as premultiplied, lays it over the paper, then
        // divides by the combined alpha so the common ending can multiply by it again. Paint alpha
        // 0.5 over paper alpha 1 gives 0.5 + 1 * 0.5 = 1, fully covered.
        look.mode = 2;
        look.transparent = true;
        look.lit = false;
    } else if (Has(s, "Liquid") || Has(s, "Fluid") || Has(s, "Wobble") || m->HasProperty("_TopColor")) {
        // Transparency is left as the queue and name decided it: the fluid is cut by discarding
        // fragments, which works without blending.
        look.mode = 3;
        look.lit = false;
    } else if (m->GetTexture("_Background")) {
        // Only the mode changes here, so this look can be lit or unlit, opaque or transparent.
        look.mode = 4;
    }
    return look;
}

GLenum DepthFunc(int zTest) {
    // The usual engine numbering: 1 never, 2 less, 3 equal, 4 less-equal, 5 greater,
    // 6 not equal, 7 greater-equal, 8 always; 0 (disabled) draws as less-equal.
    switch (zTest) {
        case 1: return GL_NEVER;
        case 2: return GL_LESS;
        case 3: return GL_EQUAL;
        case 5: return GL_GREATER;
        case 6: return GL_NOTEQUAL;
        case 7: return GL_GEQUAL;
        case 8: return GL_ALWAYS;
        default: return GL_LEQUAL;
    }
}

// 0 draws both sides, 1 drops front faces, and other values, the default 2 among them, drop back
// faces. Which side is the front follows from the clockwise setting made in Initialize.
void SetCull(int cull) {
    if (cull == 0) {
        glDisable(GL_CULL_FACE);
        return;
    }
    glEnable(GL_CULL_FACE);
    glCullFace(cull == 1 ? GL_FRONT : GL_BACK);
}

// Because alpha is already multiplied into the colour, the source factor is one. White at alpha
// 0.5 over black is written as 0.5 and stays 0.5; a source-alpha factor would apply alpha a second
// time and give 0.25.
void SetBlend(bool on) {
    if (on) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // every program writes premultiplied colour
    } else {
        glDisable(GL_BLEND);
    }
}

// The whole view in clip space, the picture's corners on the view's.
const std::vector<FlatVertex>& FullScreenQuad() {
    // Built once, on first use. The corners are already clip coordinates, so callers pass an
    // identity matrix as the view projection.
    static const std::vector<FlatVertex> quad = {
        {{-1, -1, 0}, {0, 0}, Color::White()}, {{1, -1, 0}, {1, 0}, Color::White()}, {{1, 1, 0}, {1, 1}, Color::White()},
        {{-1, -1, 0}, {0, 0}, Color::White()}, {{1, 1, 0}, {1, 1}, Color::White()}, {{-1, 1, 0}, {0, 1}, Color::White()}};
    return quad;
}

// A layer outside 0 to 31 has no bit in the mask and is not drawn; the range test also keeps the
// shift defined. Mask 5 (binary 101) shows layers 0 and 2.
bool OnLayer(const GameObject* o, unsigned mask) {
    int layer = o->layer();
    return layer >= 0 && layer < 32 && ((mask >> layer) & 1u);
}

}  // namespace

// One draw call's worth of work: a mesh yields one item per sub-mesh, a line or particle system a
// single one. The pointers are borrowed from the scene, so a list is good only for the frame that
// collected it.
struct GlRenderer::DrawItem {
    // Says which type component really points to; the static_casts in DrawMesh, DrawShadows and
    // DrawFlat depend on it.
    enum class Kind { Mesh, Line, Particles } kind = Kind::Mesh;
    Component* component = nullptr;
    const Material* material = nullptr;
    int subMesh = 0;
    int queue = Material::kGeometryQueue;
    int sortingLayer = 0;
    int sortingOrder = 0;
    // From the camera to the centre of the mesh's bounds, or to the object's position for lines
    // and particles. Only items in the transparent queues are sorted by it.
    float distance = 0.0f;
    Mat4 model{1.0f};  // meshes: the renderer's local-to-world matrix this frame
};

// The caches hold no GL object until they are used, so they exist from the
// start: the labels of the first frame can be rasterised before the context.
GlRenderer::GlRenderer()
    : textures_(std::make_unique<GlTextureCache>()),
      meshes_(std::make_unique<GlMeshCache>()),
      text_(std::make_unique<GlTextCache>(std::string(GlTextCache::kDefaultFont))),
      immediate_(std::make_unique<GlImmediate>()),
      canvas_(std::make_unique<GlCanvasRenderer>(*immediate_, *textures_, *text_)) {}

// The kept picture's framebuffer, texture and depth buffer are bare GL names owned by this class,
// so if they exist the context must still be current here.
GlRenderer::~GlRenderer() { DropStillLayer(); }

// ready_ turns true only at the very end, so after a failed start Render returns at once without
// touching GL.
bool GlRenderer::Initialize() {
    ready_ = false;
    world_ = std::make_unique<GlProgram>();
    // The second half runs only when the world program was built. If error_ is still empty
    // afterwards, the message is taken from the program itself.
    if (!world_->Build(kWorldVertex, kWorldFragment) || !immediate_->Initialize(error_)) {
        if (error_.empty()) error_ = world_->error();
        Log::Error("The renderer cannot start: " + error_);
        return false;
    }
    // glUniform1i writes to the program in use, so Use comes first. Sampler units are stored in
    // the program, so setting them once is enough; they must match the order of the slots array in
    // DrawMesh.
    world_->Use();
    glUniform1i(world_->Uniform("uMain"), 0);
    glUniform1i(world_->Uniform("uBackground"), 1);
    glUniform1i(world_->Uniform("uDetail"), 2);
    // Clockwise triangles are the front. SetCull, the flipping of normals in the shader and the
    // fluid's two colours all depend on this.
    glFrontFace(GL_CW);
    ready_ = true;
    return true;
}

void GlRenderer::RasterizeLabels(Scene& scene) { canvas_->RasterizeLabels(scene); }

void GlRenderer::RecordDrawList(DrawList* list) { canvas_->RecordInto(list); }

void GlRenderer::SetSpriteLookup(SpriteLookup lookup) {
    // Kept here for camera backgrounds and handed to the canvases for their images. After the move
    // the parameter is spent, so the canvases are given the member.
    sprites_ = std::move(lookup);
    canvas_->SetSpriteLookup(sprites_);
}

long long GlRenderer::textureUploads() const { return textures_ ? textures_->uploadCount() : 0; }
long long GlRenderer::labelRasterizations() const { return text_->rasterizations(); }
long long GlRenderer::meshUploads() const { return meshes_ ? meshes_->uploadCount() : 0; }

// A camera that draws to the screen, with its items collected once and used twice: for its
// signature and for its drawing.
struct GlRenderer::ScreenView {
    Camera* camera;
    std::vector<DrawItem> items;
};

namespace {
// The kept still picture is worth its copy when what it saves drawing covers
// more than the screen the copy covers (a camera's picture counts as a screen).
constexpr float kStillWorthScreens = 1.25f;
// After the still picture was drawn anew, frames that would need it drawn
// again are drawn whole until this many have passed: a still part that keeps
// changing costs no more than drawing every frame whole.
constexpr int kStillRedrawGap = 8;
// The picture is let go after this many frames without use.
constexpr int kStillKeepUnused = 600;
}  // namespace

// True when the screen was drawn. False means it was left alone, because the renderer is not ready
// or the frame would look just like the last one, so the previous picture has to stay on show.
bool GlRenderer::Render(Scene& scene, int framebufferWidth, int framebufferHeight) {
    if (!ready_) return false;
    // This count is the clock for the kept picture's redraw gap and its release, and frames that
    // end up skipped count too.
    ++frames_;
    drawCalls_ = 0;
    textures_->Sweep();
    meshes_->Sweep();
    // The planes that take shadows, while the engine keeps shadows on (a slow device's verdict turns them off).
    shadowPlanes_.clear();
    if (const Engine* engine = Engine::Current(); !engine || engine->ShadowsEnabled()) {
        for (const ShadowPlane* plane : scene.FindObjectsOfType<ShadowPlane>(false))
            if (plane->isActiveAndEnabled() && plane->darkness() > 0.0f)
                shadowPlanes_.emplace_back(plane->transform().position().y, plane->darkness());
        // Highest plane first, so DrawShadows can stop at the first one that is low enough.
        std::sort(shadowPlanes_.begin(), shadowPlanes_.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    }

    std::vector<Camera*> cameras;
    for (Camera* c : Camera::allCameras())
        if (c->gameObject() && c->gameObject()->scene() == &scene && !c->IsDestroyPending() &&
            c->isActiveAndEnabled())
            cameras.push_back(c);
    // Cameras that draw into textures go first, so the screen can show their pictures this frame.
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) {
        // Within each group a lower depth draws earlier, and the stable sort leaves cameras of
        // equal depth in the order they were listed.
        bool at = a->targetTexture() != nullptr, bt = b->targetTexture() != nullptr;
        if (at != bt) return at;
        return a->depth() < b->depth();
    });

    // Set as soon as one texture camera draws. It forces the screen to be drawn as well, since
    // something on it may show that texture.
    bool targetDrawn = false;
    std::vector<ScreenView> screens;
    for (Camera* camera : cameras) {
        if (RenderTexture* target = camera->targetTexture()) {
            // RenderCamera binds no framebuffer of its own, so nothing between here and that call
            // may bind a different one.
            if (!textures_->Framebuffer(*target)) continue;
            // A texture camera draws (and reads its picture back) only when what it shows changed:
            // otherwise the picture from before is still exactly right.
            std::vector<DrawItem> items = CollectItems(scene, *camera);
            const std::uint64_t view = ViewSignature(*camera, items, target->width(), target->height());
            auto known = targetViews_.find(target);
            // The view must be known and equal, and the texture must still carry the version
            // stored after this renderer filled it; if something else changed the texture since,
            // the camera draws again.
            if (view != 0 && known != targetViews_.end() && known->second.view == view &&
                known->second.version == target->version()) {
                ++targetRendersSkipped_;
                continue;
            }
            RenderCamera(scene, *camera, target->width(), target->height(), &items);
            textures_->ReadBack(*target);
            // The version is read after ReadBack, so it is the finished picture's. When two
            // cameras share a target, the entry holds the later one's view; next frame the first
            // finds a mismatch and both draw again, as they must, since each clears the target.
            targetViews_[target] = {view, target->version()};
            targetDrawn = true;
        } else {
            screens.push_back({camera, {}});
        }
    }
    // Under a UI that covers the whole screen with an opaque box the cameras'
    // pictures cannot show: they are neither drawn nor part of the digest.
    const std::uint64_t canvasView = canvas_->Prepare(scene, framebufferWidth, framebufferHeight);
    // Clearing the list before collecting also saves walking the scene for cameras that cannot be
    // seen.
    if (canvas_->coversScreen()) screens.clear();
    for (ScreenView& s : screens) s.items = CollectItems(scene, *s.camera);

    // The digest of what the cameras show: every camera's view, 0 when any
    // part cannot be known (lines, particles).
    std::uint64_t under = 0;
    if (skipUnchanged_ || keepStill_) {
        GlFrameDigest v;
        bool known = true;
        for (const ScreenView& s : screens) {
            // This runs after the texture cameras have drawn, so the texture versions hashed here
            // are this frame's.
            const std::uint64_t view = ViewSignature(*s.camera, s.items, framebufferWidth, framebufferHeight);
            if (view == 0) {
                known = false;
                break;
            }
            v.Add(view);
        }
        // With no screen cameras the hash still takes in a count of 0 and the size, so a plain
        // backdrop has a known digest and can be skipped or kept like any other view.
        v.Add(screens.size());
        v.Add(framebufferWidth);
        v.Add(framebufferHeight);
        // 0 is reserved for "unknown", so a hash that happens to be 0 is stored as 1.
        if (known) under = v.h == 0 ? 1 : v.h;
    }
    // The screen's digest: the cameras' and the UI's batches. A texture
    // camera that drew this frame makes the frame draw.
    std::uint64_t screen = 0;
    if (skipUnchanged_ && !targetDrawn && under != 0) {
        GlFrameDigest v;
        v.Add(under);
        v.Add(canvasView);
        screen = v.h == 0 ? 1 : v.h;
    }
    if (screen != 0 && screen == lastScreen_) {
        ++screenFramesSkipped_;
        // Prepare has already run for this frame, so the label cache's frame is ended on this path
        // as well as on the drawing one.
        text_->EndFrame();
        return false;
    }
    // A frame with an unknown digest stores 0, and the test above refuses 0, so the frame after it
    // is drawn too.
    lastScreen_ = screen;
    // Counts drawn frames in a row whose camera part stayed the same; skipped frames have returned
    // by now and add nothing. The cap keeps the counter from overflowing in a long session.
    if (under != 0 && under == lastUnder_) underStillFrames_ = std::min(underStillFrames_ + 1, 1 << 20);
    else underStillFrames_ = 0;
    lastUnder_ = under;

    // A false result comes before anything has been drawn on the screen, so the whole frame can be
    // drawn here from the start.
    if (!DrawOverStillLayer(scene, screens, under, framebufferWidth, framebufferHeight)) {
        if (still_.framebuffer && frames_ - still_.usedAt > kStillKeepUnused) DropStillLayer();
        DrawScreenCameras(scene, screens, 0, framebufferWidth, framebufferHeight);
        canvas_->Draw(framebufferWidth, framebufferHeight);
    }
    text_->EndFrame();
    return true;
}

// Serves both the screen (framebuffer 0) and the kept picture, and leaves the given framebuffer
// bound, because the canvas drawing that follows goes into whatever is bound.
void GlRenderer::DrawScreenCameras(Scene& scene, std::vector<ScreenView>& screens, unsigned framebuffer, int width,
                                   int height) {
    // Reset here and not in Render, so a frame that merely copies the kept picture still reports
    // the shadows that picture contains.
    shadowsDrawn_ = 0;
    bool cleared = false;
    for (ScreenView& s : screens) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        RenderCamera(scene, *s.camera, width, height, &s.items);
        cleared = true;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    if (!cleared) {
        // No camera on the screen (or none that can show): a black backdrop
        // under the UI, never last frame's picture.
        glViewport(0, 0, width, height);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
}

// Shows the kept picture, redrawing it first if it is out of date, and draws the live UI on top.
// Needs this frame's Prepare for the split. Each false return happens before the screen is
// touched, which lets the caller fall back to drawing everything.
bool GlRenderer::DrawOverStillLayer(Scene& scene, std::vector<ScreenView>& screens, std::uint64_t under, int width,
                                    int height) {
    const GlCanvasRenderer::Split& split = canvas_->split();
    // The cameras' part must be known and must have held for the same number of frames as a UI
    // piece needs to settle.
    if (!keepStill_ || under == 0 || underStillFrames_ < GlCanvasRenderer::kSettleFrames) return false;
    // One camera plus still UI covering 0.2 of the screen makes 1.2, below 1.25, so the frame is
    // drawn whole; with 0.3 it makes 1.3 and the picture is kept.
    if (split.stillKey == 0 || split.stillArea + static_cast<float>(screens.size()) < kStillWorthScreens) return false;
    // Holds all that the kept picture depends on and nothing of the live UI, which may change each
    // frame without making the picture stale.
    GlFrameDigest k;
    k.Add(split.stillKey);
    k.Add(under);
    k.Add(width);
    k.Add(height);
    const std::uint64_t key = k.h == 0 ? 1 : k.h;
    if (key != still_.key || still_.width != width || still_.height != height) {
        // If the picture was drawn at frame 100 and is stale at 105, that frame is drawn whole;
        // the earliest redraw is at 108.
        if (frames_ - still_.drawnAt < kStillRedrawGap) return false;
        if (!MakeStillLayer(width, height)) return false;
        DrawScreenCameras(scene, screens, still_.framebuffer, width, height);
        canvas_->DrawStill(width, height);
        // Recorded only once the picture is complete, so a return further up cannot mark an old
        // picture as current.
        still_.key = key;
        still_.drawnAt = frames_;
        ++stillLayerDraws_;
    }
    // Copied pixel for pixel onto the screen.
    glDisable(GL_SCISSOR_TEST);
#ifdef __EMSCRIPTEN__
    // A browser's canvas shows nothing of a framebuffer blit onto it: one opaque quad instead.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    immediate_->Draw(FullScreenQuad(), still_.texture, Mat4(1.0f));
    // Clearing the depth buffer obeys the depth mask, so writes are switched on again for whatever
    // clears next.
    glDepthMask(GL_TRUE);
#else
    // A blit: a software GL copies it for about half of what a textured quad costs.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, still_.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Both rectangles are the same size, so no pixel is filtered. The scissor test also limits
    // blits, which is why it was turned off above.
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
#endif
    canvas_->DrawLive(width, height);
    // Restarts the count of unused frames after which Render lets the picture go.
    still_.usedAt = frames_;
    ++stillLayerFrames_;
    return true;
}

// Keeps the present picture when the size fits, otherwise builds a new one. On success its
// contents are undefined until the caller draws into it.
bool GlRenderer::MakeStillLayer(int width, int height) {
    if (still_.framebuffer && still_.width == width && still_.height == height) return true;
    DropStillLayer();
    glGenTextures(1, &still_.texture);
    glBindTexture(GL_TEXTURE_2D, still_.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, and without them the texture would be
    // incomplete and sample as black. Nearest also keeps the copy exact.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // The cameras draw their meshes into this picture with depth testing, so it needs a depth
    // buffer just as the screen does.
    glGenRenderbuffers(1, &still_.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, still_.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &still_.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, still_.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, still_.texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, still_.depth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        DropStillLayer();
        keepStill_ = false;  // this driver cannot: every frame is drawn whole
        Log::Warning("The renderer cannot keep a still picture of the screen; every frame is drawn whole");
        return false;
    }
    // Stored only after the completeness check, so a failed attempt never passes the size test at
    // the top.
    still_.width = width;
    still_.height = height;
    return true;
}

// Names that are 0 are passed over, so this also cleans up a half-built picture and makes no GL
// call when there is none.
void GlRenderer::DropStillLayer() {
    if (still_.framebuffer) glDeleteFramebuffers(1, &still_.framebuffer);
    if (still_.depth) glDeleteRenderbuffers(1, &still_.depth);
    if (still_.texture) glDeleteTextures(1, &still_.texture);
    // The time of the last redraw outlives the picture. While a window is being resized the
    // picture is rebuilt for each new size, and losing this time would also lose the gap between
    // redraws.
    const long long drawnAt = still_.drawnAt;
    still_ = StillLayer{};
    still_.drawnAt = drawnAt;
}

// Lists what this camera can see, in drawing order: by queue, then scene order for solid queues,
// or layer, order and distance for the transparent ones. Inactive objects, disabled components and
// those about to be destroyed are left out.
std::vector<GlRenderer::DrawItem> GlRenderer::CollectItems(Scene& scene, Camera& camera) {
    const Vec3 eye = camera.transform().position();
    const unsigned mask = camera.cullingMask();
    std::vector<DrawItem> items;
    for (const auto& owned : scene.Objects()) {
        GameObject* o = owned.get();
        if (o->IsDestroyPending() || !o->activeInHierarchy() || !OnLayer(o, mask)) continue;
        for (const auto& c : o->components()) {
            if (c->IsDestroyPending() || !c->enabled()) continue;
            if (auto* mr = dynamic_cast<MeshRenderer*>(c.get())) {
                Mesh* mesh = mr->mesh();
                if (!mesh) continue;
                const Mat4 model = o->transform().localToWorldMatrix();
                Vec3 centre(model * Vec4(mesh->bounds().center(), 1.0f));
                for (int s = 0; s < mesh->subMeshCount(); ++s) {
                    DrawItem item;
                    item.kind = DrawItem::Kind::Mesh;
                    item.component = mr;
                    item.subMesh = s;
                    item.material = mr->MaterialForSubMesh(s);
                    item.queue = item.material ? item.material->renderQueue() : Material::kGeometryQueue;
                    // A blending look left at the default queue sorts with the other see-through things.
                    if (item.queue == Material::kGeometryQueue && LookOf(item.material).transparent)
                        item.queue = kEffectQueue;
                    item.sortingLayer = mr->sortingLayer();
                    item.sortingOrder = mr->sortingOrder();
                    // Shared by all sub-meshes of a mesh, so within one queue the stable sort
                    // keeps them in their own order.
                    item.distance = glm::length(centre - eye);
                    item.model = model;
                    items.push_back(item);
                }
            } else if (auto* lr = dynamic_cast<LineRenderer*>(c.get())) {
                // A ribbon needs at least one segment; DrawFlat relies on having points when it
                // reads the last length.
                if (lr->positionCount() < 2) continue;
                DrawItem item;
                item.kind = DrawItem::Kind::Line;
                item.component = lr;
                item.material = lr->sharedMaterial();
                // Lines never go below the effect queue: a material at 2000, or none, gives 3000,
                // while one at 3100 stays at 3100.
                item.queue = std::max(kEffectQueue, item.material ? item.material->renderQueue() : 0);
                item.sortingLayer = lr->sortingLayer();
                item.sortingOrder = lr->sortingOrder();
                item.distance = glm::length(o->transform().position() - eye);
                items.push_back(item);
            } else if (auto* ps = dynamic_cast<ParticleSystem*>(c.get())) {
                // An empty system adds no item, so it does not make the whole view's signature
                // unknown.
                if (ps->particleCount() == 0) continue;
                DrawItem item;
                item.kind = DrawItem::Kind::Particles;
                item.component = ps;
                // A plain Renderer beside the system lends it a material (picture and tint).
                for (auto* r : o->GetComponents<Renderer>())
                    if (!dynamic_cast<MeshRenderer*>(r) && !dynamic_cast<LineRenderer*>(r) && r->enabled()) {
                        item.material = r->sharedMaterial();
                        item.sortingLayer = r->sortingLayer();
                        item.sortingOrder = r->sortingOrder();
                        break;
                    }
                item.queue = std::max(kEffectQueue, item.material ? item.material->renderQueue() : 0);
                item.distance = glm::length(o->transform().position() - eye);
                items.push_back(item);
            }
        }
    }
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        // The queues are equal here, and answering "not before" for both orders makes the items
        // ties, which the stable sort leaves as collected.
        if (a.queue < kTransparentQueue) return false;  // opaque: scene order
        if (a.sortingLayer != b.sortingLayer) return a.sortingLayer < b.sortingLayer;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        // Farther items come first, so nearer see-through things blend over them.
        return a.distance > b.distance;
    });

    return items;
}


// The sprite lookup is asked first and UiPictures second. Null means the camera has no picture, or
// an unknown one, and shows its plain background colour.
const Texture* GlRenderer::BackgroundPicture(const Camera& camera) const {
    const std::string& name = camera.backgroundPicture();
    if (name.empty()) return nullptr;
    const Texture* found = sprites_ ? sprites_(name) : nullptr;
    return found ? found : UiPictures::Find(name).get();
}

// Hashes what RenderCamera would draw for this view, or returns 0 if that cannot be known.
// Anything new that affects the drawing has to be added here too, or an outdated picture will be
// kept.
std::uint64_t GlRenderer::ViewSignature(Camera& camera, const std::vector<DrawItem>& items, int width,
                                        int height) const {
    GlFrameDigest v;
    v.Add(camera.worldToCameraMatrix());
    v.Add(camera.projectionMatrix());
    v.Add(camera.backgroundColor());
    if (const Texture* back = BackgroundPicture(camera)) {
        v.Add(back);
        v.Add(back->version());
    }
    v.Add(camera.cullingMask());
    v.Add(width);
    v.Add(height);
    v.Add(lightDirection_);
    // The same condition as in RenderCamera: texture cameras show no shadows, so a change of
    // shadow light or planes does not make them draw again.
    if (!camera.targetTexture() && !shadowPlanes_.empty()) {
        v.Add(shadowDirection_);
        for (const auto& [height, darkness] : shadowPlanes_) {
            v.Add(height);
            v.Add(darkness);
        }
    }
    for (const DrawItem& item : items) {
        // Lines and particles keep no version to compare: a view with any of them is drawn every frame.
        if (item.kind != DrawItem::Kind::Mesh) return 0;
        auto* renderer = static_cast<MeshRenderer*>(item.component);
        const Mesh* mesh = renderer->mesh();
        v.Add(item.component);
        v.Add(item.subMesh);
        v.Add(item.queue);
        v.Add(item.sortingLayer);
        v.Add(item.sortingOrder);
        v.Add(mesh);
        // The pointer alone would miss a mesh edited in place; the version catches that.
        v.Add(mesh ? mesh->version() : 0);
        v.Add(item.model);
        v.Add(item.material);
        if (const Material* m = item.material) {
            v.Add(m->version());
            // These are the slots DrawMesh binds, and the two lists have to stay equal. The
            // pointer is hashed even when null, so taking a texture away changes the signature.
            for (const char* slot : {"_MainTex", "_Background", "_DetailMap"}) {
                const Texture* t = m->GetTexture(slot);
                v.Add(t);
                if (t) {
                    v.Add(t->version());
                    v.Add(t->filterMode());
                    v.Add(t->wrapMode());
                }
            }
        }
    }
    return v.h == 0 ? 1 : v.h;
}

// Draws into whichever framebuffer is bound. Callers that already have the item list pass it in;
// with null it is collected here.
void GlRenderer::RenderCamera(Scene& scene, Camera& camera, int targetWidth, int targetHeight,
                              const std::vector<DrawItem>* prepared) {
    glViewport(0, 0, targetWidth, targetHeight);
    glDisable(GL_SCISSOR_TEST);
    const Color& bg = camera.backgroundColor();
    glClearColor(bg.r, bg.g, bg.b, bg.a);
    // glClear skips the depth buffer while depth writes are off, and see-through draws turn them
    // off, so they are enabled first.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (const Texture* back = BackgroundPicture(camera)) {
        // The whole view, behind everything: no depth, no blending.
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        immediate_->Draw(FullScreenQuad(), textures_->Bind(back), Mat4(1.0f));
        glDepthMask(GL_TRUE);
    }

    const Mat4 view = camera.worldToCameraMatrix();
    const Mat4 viewProjection = camera.projectionMatrix() * view;

    std::vector<DrawItem> collected;
    // The vector is declared outside this block because prepared points at it for the rest of the
    // method.
    if (!prepared) {
        collected = CollectItems(scene, camera);
        prepared = &collected;
    }
    const std::vector<DrawItem>& items = *prepared;

    glEnable(GL_DEPTH_TEST);
    // Shadows fall on the screen's view only, over what is solid and under what is see-through.
    bool shadowsDue = !camera.targetTexture() && !shadowPlanes_.empty();
    for (const DrawItem& item : items) {
        // The list is sorted by queue, so the first item at 2500 or above marks the end of the
        // solid ones, and the shadows go in exactly once at that point.
        if (shadowsDue && item.queue >= kTransparentQueue) {
            DrawShadows(items, viewProjection);
            shadowsDue = false;
        }
        if (item.kind == DrawItem::Kind::Mesh)
            DrawMesh(item, viewProjection);
        else
            DrawFlat(item, camera, viewProjection);
    }
    // Reached with shadows still due when the view has nothing see-through.
    if (shadowsDue) DrawShadows(items, viewProjection);
    // Drawing a line leaves the offset on, and the last item may have been one.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
}

void GlRenderer::DrawMesh(const DrawItem& item, const Mat4& viewProjection) {
    auto* renderer = static_cast<MeshRenderer*>(item.component);
    const GlMeshCache::Buffers* buffers = meshes_->Prepare(*renderer->mesh());
    // The renderer may list more sub-meshes than the buffers hold, and an invalid or empty mesh
    // has no buffers; either way nothing is drawn.
    if (!buffers || item.subMesh >= static_cast<int>(buffers->subMeshes.size())) return;
    const GlMeshCache::Range range = buffers->subMeshes[static_cast<std::size_t>(item.subMesh)];
    if (range.count == 0) return;

    const Material* m = item.material;
    const Look look = LookOf(m);
    const bool transparent = look.transparent || item.queue >= kTransparentQueue;
    const Mat4& model = item.model;
    // The inverse transpose keeps normals at right angles to the surface under uneven scaling.
    // With scale (2, 1, 1) the normal (1, 1, 0) becomes (0.5, 1, 0); the plain matrix would tilt
    // it the wrong way.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));

    SetCull(m ? m->GetInt("_Cull", 2) : 2);
    glDepthFunc(DepthFunc(m ? m->GetInt("_ZTest", 4) : 4));
    // An explicit _ZWrite decides. Otherwise solid meshes write depth and see-through ones do not,
    // so they cannot hide what is drawn behind them later.
    glDepthMask((m && m->HasProperty("_ZWrite") ? m->GetInt("_ZWrite") != 0 : !transparent) ? GL_TRUE : GL_FALSE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    SetBlend(transparent);

    world_->Use();
    glUniformMatrix4fv(world_->Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniformMatrix4fv(world_->Uniform("uModel"), 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(world_->Uniform("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
    Vec4 st = m ? m->GetVector("_MainTex_ST", Vec4(1, 1, 0, 0)) : Vec4(1, 1, 0, 0);
    glUniform4f(world_->Uniform("uMainST"), st.x, st.y, st.z, st.w);
    Color color = Color::White();
    Color top = Color::White();
    if (m) {
        color = m->GetColor("_Color");
        // The fluid takes _Tint and falls back to _Color, and its top falls back to that result.
        // The shader gives the top colour to back faces, so it appears only when _Cull lets those
        // through.
        if (look.mode == 3) {
            color = m->GetColor("_Tint", color);
            top = m->GetColor("_TopColor", color);
        }
    }
    glUniform4f(world_->Uniform("uColor"), color.r, color.g, color.b, color.a);
    glUniform4f(world_->Uniform("uTopColor"), top.r, top.g, top.b, top.a);
    glUniform1i(world_->Uniform("uMode"), look.mode);
    glUniform1i(world_->Uniform("uLit"), look.lit ? 1 : 0);
    glUniform1i(world_->Uniform("uOpaque"), transparent ? 0 : 1);
    // With a cutoff of -1 no alpha is below the limit, so the shader's discard is never taken.
    glUniform1f(world_->Uniform("uCutoff"), m && m->HasProperty("_Cutoff") ? m->GetFloat("_Cutoff") : -1.0f);
    Vec3 light = glm::normalize(lightDirection_);
    glUniform3f(world_->Uniform("uLightDir"), light.x, light.y, light.z);
    Vec3 origin = renderer->transform().position();
    glUniform3f(world_->Uniform("uOrigin"), origin.x, origin.y, origin.z);
    // The shader drops points where height above the object's origin, plus the two wobble slopes,
    // plus _FillAmount is above 0. With no wobble and a fill of -0.2, what remains reaches 0.2
    // above the origin; a larger value lowers the surface.
    if (m && look.mode == 3)
        glUniform3f(world_->Uniform("uFluid"), m->GetFloat("_FillAmount"), m->GetFloat("_WobbleX"),
                    m->GetFloat("_WobbleZ"));

    const char* slots[3] = {"_MainTex", "_Background", "_DetailMap"};
    for (int unit = 0; unit < 3; ++unit) {
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        const Texture* t = m ? m->GetTexture(slots[unit]) : nullptr;
        // A missing picture, or one that cannot be bound, becomes white, so the sampler never sees
        // a texture left over from an earlier draw.
        if (!t || !textures_->Bind(t)) glBindTexture(GL_TEXTURE_2D, textures_->White());
    }
    // Texture binds act on the active unit, and the code outside this loop expects that to be unit
    // 0.
    glActiveTexture(GL_TEXTURE0);

    glBindVertexArray(buffers->vao);
    // The last argument is a byte offset into the shared index buffer: a range starting at index
    // 300 begins at byte 1200.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(range.count), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::size_t>(range.first) * sizeof(std::uint32_t)));
    // The index buffer binding belongs to the vertex array, so leaving it bound would let a later
    // buffer bind alter this mesh.
    glBindVertexArray(0);
    ++drawCalls_;
}

// Each casting mesh is flattened along the light onto the highest plane at or
// below its lowest point (within 3 cm: a tool's foot may dip into what it works
// on) and drawn there dark and see-through. Only the faces that keep their
// turn when flattened are drawn (those the light falls on): for a solid they
// tile its shadow once, so no part of it darkens twice. The depth test keeps
// the shadow off what stands in front; the depth it writes keeps a second
// mesh from darkening the same spot of a plane again.
void GlRenderer::DrawShadows(const std::vector<DrawItem>& items, const Mat4& viewProjection) {
    const Vec3 light = glm::normalize(shadowDirection_);
    // At the limit a shadow is already about 20 times as long as its caster is high. Written as a
    // negated test, it also stops a zero direction, whose normalised value is not a number.
    if (!(light.y < -0.05f)) return;  // a light along the planes casts no shadow on them
    world_->Use();
    glUniformMatrix4fv(world_->Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniformMatrix3fv(world_->Uniform("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(glm::mat3(1.0f)));
    glUniform4f(world_->Uniform("uMainST"), 1.0f, 1.0f, 0.0f, 0.0f);
    glUniform1i(world_->Uniform("uMode"), 0);
    glUniform1i(world_->Uniform("uLit"), 0);
    glUniform1i(world_->Uniform("uOpaque"), 0);
    glUniform1f(world_->Uniform("uCutoff"), -1.0f);
    // Mode 0 multiplies by the main picture, and white leaves the shadow colour as it is; the
    // other units are reset along with it.
    for (int unit = 0; unit < 3; ++unit) {
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        glBindTexture(GL_TEXTURE_2D, textures_->White());
    }
    glActiveTexture(GL_TEXTURE0);
    SetBlend(true);
    // Strictly less, because another mesh flattened onto the same plane lands at the same depth
    // and has to fail there.
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);  // in front of the surface the plane lies on
    for (const DrawItem& item : items) {
        if (item.kind != DrawItem::Kind::Mesh) continue;
        auto* renderer = static_cast<MeshRenderer*>(item.component);
        if (!renderer->castShadows()) continue;
        const Bounds& b = renderer->mesh()->bounds();
        float lowest = 1e30f, highest = -1e30f;
        // The three bits of the counter pick max or min for x, y and z; corner 5 (binary 101) is
        // max x, min y, max z. All eight are needed because a rotated box can have its lowest
        // point at any of them.
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 local(corner & 1 ? b.max().x : b.min().x, corner & 2 ? b.max().y : b.min().y,
                             corner & 4 ? b.max().z : b.min().z);
            const float y = Vec3(item.model * Vec4(local, 1.0f)).y;
            lowest = std::min(lowest, y);
            highest = std::max(highest, y);
        }
        const std::pair<float, float>* plane = nullptr;
        // The first fit is the highest, since the planes are sorted downwards. With planes at 1.0
        // and 0.0, a mesh whose lowest point is 0.98 uses 1.0, and one at 0.9 uses 0.0. A mesh
        // below them all casts no shadow.
        for (const auto& p : shadowPlanes_)
            if (p.first <= lowest + 0.03f) {
                plane = &p;
                break;
            }
        // Something lying on the plane (a paint layer on the piece) has its shadow right under itself.
        if (!plane || highest - plane->first < 0.005f) continue;
        const GlMeshCache::Buffers* buffers = meshes_->Prepare(*renderer->mesh());
        if (!buffers || item.subMesh >= static_cast<int>(buffers->subMeshes.size())) continue;
        const GlMeshCache::Range range = buffers->subMeshes[static_cast<std::size_t>(item.subMesh)];
        if (range.count == 0) continue;
        // p' = p - light * (p.y - h) / light.y: every point slides along the light down to the plane.
        const float h = plane->first;
        // glm matrices are indexed by column first, so [1] is what y contributes and [3] is the
        // shift. With light (1, -2, 0) and h = 1, the point (0, 3, 0) gets x = 0.5 * 3 - 0.5 = 1
        // and y = 1.
        Mat4 flatten(1.0f);
        flatten[1][0] = -light.x / light.y;
        flatten[1][1] = 0.0f;
        flatten[1][2] = -light.z / light.y;
        flatten[3][0] = light.x / light.y * h;
        flatten[3][1] = h;
        flatten[3][2] = light.z / light.y * h;
        // Flattening comes after the model matrix, because the light and the plane's height are in
        // world space.
        const Mat4 model = flatten * item.model;
        // A mirrored model turns every face; the faces to keep turn with them.
        const bool mirrored = glm::determinant(glm::mat3(item.model)) < 0.0f;
        SetCull(mirrored ? 1 : 2);
        glUniformMatrix4fv(world_->Uniform("uModel"), 1, GL_FALSE, glm::value_ptr(model));
        // Black at the plane's darkness: 0.3 leaves 70 percent of the colour beneath.
        glUniform4f(world_->Uniform("uColor"), 0.0f, 0.0f, 0.0f, plane->second);
        glBindVertexArray(buffers->vao);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(range.count), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::size_t>(range.first) * sizeof(std::uint32_t)));
        glBindVertexArray(0);
        ++drawCalls_;
        ++shadowsDrawn_;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Builds a line or particle system as camera-facing triangles in world space and sends them
// through the immediate drawer. The geometry depends on where the eye is, so it is made anew for
// each camera.
void GlRenderer::DrawFlat(const DrawItem& item, Camera& camera, const Mat4& viewProjection) {
    const Material* m = item.material;
    const Color tint = m ? m->GetColor("_Color") : Color::White();
    const Texture* picture = m ? m->mainTexture() : nullptr;
    glActiveTexture(GL_TEXTURE0);
    unsigned texture = picture ? textures_->Bind(picture) : textures_->White();

    const Transform& eyeTransform = camera.transform();
    const Vec3 eye = eyeTransform.position();
    const Vec3 forward = eyeTransform.forward();
    auto mul = [](const Color& a, const Color& b) { return Color(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a); };
    std::vector<FlatVertex> v;
    bool dot = false;

    if (item.kind == DrawItem::Kind::Line) {
        auto* line = static_cast<LineRenderer*>(item.component);
        // A copy, because the points are moved to world space and a closing one may be added.
        std::vector<Vec3> points = line->positions();
        if (!line->useWorldSpace()) {
            Mat4 model = line->transform().localToWorldMatrix();
            for (auto& p : points) p = Vec3(model * Vec4(p, 1.0f));
        }
        // Repeating the first point gives a closed line its last segment.
        if (line->loop() && points.size() > 2) points.push_back(points.front());
        std::vector<float> along(points.size(), 0.0f);
        for (std::size_t i = 1; i < points.size(); ++i) along[i] = along[i - 1] + glm::length(points[i] - points[i - 1]);
        // If all points coincide the length is 0, and dividing by 1 keeps t at 0. Points at
        // distances 0, 1 and 4 along the line get t of 0, 0.25 and 1.
        const float total = along.back() > 0 ? along.back() : 1.0f;
        // Each point gets a pair of vertices across the ribbon, at right angles to
        // both the line and the view ray, so the strip always faces the camera.
        std::vector<std::pair<FlatVertex, FlatVertex>> pairs;
        for (std::size_t i = 0; i < points.size(); ++i) {
            // The closing point is already in the list, so a triangle has four entries A, B, C, A.
            // Both A's take C as previous and B as next, which gives them the same tangent and
            // lets the ribbon's ends meet.
            const bool closed = line->loop() && points.size() > 3;
            Vec3 prev = i > 0 ? points[i - 1] : (closed ? points[points.size() - 2] : points[i]);
            Vec3 next = i + 1 < points.size() ? points[i + 1] : (closed ? points[1] : points[i]);
            Vec3 tangent = next - prev;
            if (glm::length(tangent) < 1e-9f) tangent = Vec3(1, 0, 0);
            // In an orthographic view all rays are parallel, so the direction is the same for each
            // point.
            Vec3 toEye = camera.orthographic() ? -forward : eye - points[i];
            Vec3 side = glm::cross(tangent, toEye);
            // The cross product vanishes when the line runs straight at the eye; the camera's up,
            // then a fixed axis, stand in so that normalising never divides by zero.
            if (glm::length(side) < 1e-9f) side = glm::cross(tangent, eyeTransform.up());
            if (glm::length(side) < 1e-9f) side = Vec3(0, 1, 0);
            side = glm::normalize(side);
            float t = along[i] / total;
            float halfWidth = 0.5f * (line->startWidth() + (line->endWidth() - line->startWidth()) * t);
            Color c = mul(Color::Lerp(line->startColor(), line->endColor(), t), tint);
            pairs.push_back({{points[i] + side * halfWidth, {t, 1.0f}, c}, {points[i] - side * halfWidth, {t, 0.0f}, c}});
        }
        for (std::size_t i = 0; i + 1 < pairs.size(); ++i) {
            const auto& [a0, a1] = pairs[i];
            const auto& [b0, b1] = pairs[i + 1];
            v.insert(v.end(), {a0, a1, b1, a0, b1, b0});
        }
        // Lines lie on surfaces (the cut path on the piece): pull them a hair toward the eye.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.0f, -4.0f);
    } else {
        auto* ps = static_cast<ParticleSystem*>(item.component);
        const Vec3 right = eyeTransform.right();
        const Vec3 up = eyeTransform.up();
        // Without a picture the square would show as a plain box, so the round spot is used.
        dot = picture == nullptr;
        std::vector<std::pair<float, const Particle*>> order;
        // Sorted by depth along the view direction, farthest first, because these quads write no
        // depth and blend in the order they are sent.
        for (const Particle& p : ps->particles()) order.push_back({glm::dot(ps->WorldPosition(p) - eye, forward), &p});
        std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& [depth, p] : order) {
            Vec3 centre = ps->WorldPosition(*p);
            Vec3 r = right * (0.5f * p->size);
            Vec3 u = up * (0.5f * p->size);
            Color c = mul(p->color, tint);
            FlatVertex bl{centre - r - u, {0, 0}, c}, br{centre + r - u, {1, 0}, c};
            FlatVertex tr{centre + r + u, {1, 1}, c}, tl{centre - r + u, {0, 1}, c};
            v.insert(v.end(), {bl, tl, tr, bl, tr, br});
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
    // Ribbons and particle quads can come out with either winding, so neither side is culled.
    glDisable(GL_CULL_FACE);
    glDepthFunc(DepthFunc(m ? m->GetInt("_ZTest", 4) : 4));
    // The depth test still hides them behind solid things, but overlapping see-through pieces do
    // not cut each other out.
    glDepthMask(GL_FALSE);
    SetBlend(true);
    immediate_->Draw(v, texture, viewProjection, dot);
    ++drawCalls_;
}

}  // namespace engine
