/*
 * Turns a scene's canvases into textured triangles and draws them with OpenGL ES. Collect walks
 * the object trees into a list sorted back to front, Prepare turns that list into pieces
 * (vertices, texture, clip, digest), and SplitStill marks each piece live or still. The drawing
 * calls only read those pieces, so Prepare must run first in a frame; after it comes either Draw,
 * or DrawStill followed by DrawLive. The digests let a caller tell whether the output changed, and
 * when a record is attached Prepare also describes the drawn widgets in it. RasterizeLabels makes
 * the same label requests without drawing.
 */
#include "platform/render/gl/GlCanvasRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <optional>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Screen.h"
#include "platform/render/DrawList.h"
#include "platform/render/Texture.h"
#include "platform/render/Texture2D.h"
#include "platform/render/UiPictures.h"
#include "platform/render/gl/GlFrameDigest.h"
#include "platform/render/gl/GlImmediate.h"
#include "platform/render/gl/GlTextCache.h"
#include "platform/render/gl/GlTextureCache.h"
#include "platform/render/gl/ImageFillGeometry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace engine {

// State shared by the whole recursion of Visit. The depth keeps counting from one canvas to the
// next, so canvases with equal sorting order paint in the order they were found; the group is put
// back by Visit when it leaves an object.
struct GlCanvasRenderer::Walk {
    int depth = 0;
    CanvasGroup::Effect group;
};

namespace {

Mat4 LocalMatrix(const Transform& t) {
    return glm::translate(Mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
           glm::scale(Mat4(1.0f), t.localScale());
}

// The upright box around the four transformed corners. A turned box therefore yields a larger one:
// a unit square turned by 45 degrees gives sides of about 1.41.
Rect ScreenBounds(const Mat4& world, const Rect& r) {
    Vec2 lo(1e30f), hi(-1e30f);
    for (Vec2 p : {r.min(), Vec2(r.xMin(), r.yMax()), r.max(), Vec2(r.xMax(), r.yMin())}) {
        Vec2 s(world * Vec4(p, 0.0f, 1.0f));
        lo = glm::min(lo, s);
        hi = glm::max(hi, s);
    }
    return Rect::MinMax(lo, hi);
}

// Unit-square triangles mapped into a local box, then to the screen.
void AddMapped(std::vector<FlatVertex>& out, const std::vector<Vec2>& unit, const Mat4& world, const Rect& box,
               Vec2 uvMin, Vec2 uvMax, const Color& color) {
    for (Vec2 u : unit) {
        Vec2 local = box.min() + u * box.size();
        Vec3 p(world * Vec4(local, 0.0f, 1.0f));
        out.push_back({p, uvMin + u * (uvMax - uvMin), color});
    }
}

// What a text asks the label cache for: its pixel size, wrap width and
// alignment in the pixels it is drawn at, and for best fit the largest size.
struct LabelAsk {
    int pixelSize = 0;
    int wrap = 0;
    int alignCode = 0;
    int maxSize = 0;  // best fit up to this size; 0: the font size
    int boxWidth = 0;
    int boxHeight = 0;
    bool overflow = false;
};

// False when the box is drawn flat (nothing to ask for).
bool AskFor(const Mat4& world, const Rect& rect, const Text& label, LabelAsk& ask) {
    // Canvas units to pixels along each axis of the box as it is drawn.
    const float sx = glm::length(Vec3(world[0]));
    const float sy = glm::length(Vec3(world[1]));
    // Written as a negated comparison so that a NaN scale is turned away along with zero, before
    // anything divides by it.
    if (!(sx > 1e-6f) || !(sy > 1e-6f)) return false;
    // The font follows the vertical scale alone: size 20 drawn at a scale of 1.5 asks for 30
    // pixels, whatever the horizontal scale is.
    ask.pixelSize = static_cast<int>(std::lround(label.fontSize() * sy));
    ask.wrap = static_cast<int>(std::lround(rect.width * sx));
    // Doubling and rounding gives whole codes: a factor of 0.5 becomes 1.5 and is cut to 1, a
    // factor of 1 becomes 2.
    ask.alignCode = static_cast<int>(HorizontalFactor(label.alignment()) * 2.0f + 0.5f);
    ask.overflow = label.horizontalOverflow();
    ask.maxSize = label.resizeTextMaxSize() > 0 ? static_cast<int>(std::lround(label.resizeTextMaxSize() * sy)) : 0;
    ask.boxWidth = static_cast<int>(std::lround(rect.width * sx));
    ask.boxHeight = static_cast<int>(std::lround(rect.height * sy));
    return true;
}

// The label a text is drawn with: at its size, or for best fit the largest
// size up to the maximum whose lines fit the box. `get(size, wrap)` asks the cache.
// `drawnSize` gets the size chosen.
template <class Get>
auto FitLabel(const LabelAsk& ask, Get&& get, int* drawnSize = nullptr) -> decltype(get(0, 0)) {
    if (drawnSize) *drawnSize = ask.pixelSize;
    if (ask.maxSize <= 0) return get(ask.pixelSize, ask.wrap);
    decltype(get(0, 0)) l = nullptr;
    // Each step takes a tenth off in whole numbers, so from 40 the sizes tried are 36, 32, 28, 25
    // and so on. The first that fits wins. At 8 or below the search stops with whatever it got,
    // fitting or not, and a null label ends it at once.
    for (int size = ask.maxSize; size >= 1; size = size * 9 / 10) {
        if (drawnSize) *drawnSize = size;
        l = get(size, ask.overflow ? 0 : ask.wrap);
        if (!l || (l->width <= ask.boxWidth && l->height <= ask.boxHeight) || size <= 8) break;
    }
    return l;
}

// Screen units (origin bottom left) to framebuffer pixels from the top left.
struct ToPixels {
    float sx, sy, height;
    PixelRect operator()(const Rect& r) const {
        // The top edge in pixels comes from yMax because y changes direction. With a height of
        // 1000 and sy of 2, a box from y 100 to 150 starts at 700 and is 100 tall.
        return {r.xMin() * sx, height - r.yMax() * sy, r.width * sx, r.height * sy};
    }
};

// Needs at least one vertex: with none, the starting extremes would come back as an inside-out
// box. Prepare checks for that before it calls.
Rect VertexBounds(const std::vector<FlatVertex>& vertices) {
    Vec2 lo(1e30f), hi(-1e30f);
    for (const FlatVertex& v : vertices) {
        lo = glm::min(lo, Vec2(v.position));
        hi = glm::max(hi, Vec2(v.position));
    }
    return Rect::MinMax(lo, hi);
}

// Names from the root canvas down to the object, joined by slashes. The canvas's own name is
// included and whatever lies above it is left out.
std::string PathOf(GameObject* o) {
    std::string path = o->name();
    for (Transform* t = o->transform().parent(); t; t = t->parent()) {
        path = t->gameObject()->name() + "/" + path;
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->isRootCanvas()) break;
    }
    return path;
}

// Looks only at components on the graphic's own object, so a picture on a child of a button is an
// "image". Text is tested first and wins even on an object that also has a Button or Toggle.
const char* KindOf(Graphic* g) {
    if (dynamic_cast<Text*>(g)) return "text";
    GameObject* o = g->gameObject();
    if (o->GetComponent<Toggle>()) return "toggle";
    if (o->GetComponent<Button>()) return "button";
    return "image";
}

}  // namespace

const GlCanvasRenderer::Opaque& GlCanvasRenderer::OpaqueOf(const Texture& picture) {
    Opaque& known = opaque_[&picture];
    if (known.version == picture.version() && known.version != 0) return known;
    const int w = picture.width(), h = picture.height();
    constexpr int n = DrawnWidget::kOpaqueCells;
    std::vector<long long> alpha(n * n, 0), all(n * n, 0);
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    const std::uint8_t* p = picture.data();
    for (int y = 0; y < h && p; ++y)
        for (int x = 0; x < w; ++x) {
            const int cell = (y * n / h) * n + x * n / w;
            const int a = p[(static_cast<std::size_t>(y) * w + x) * 4 + 3];
            ++all[cell];
            alpha[cell] += a;
            if (a < 128) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    known.version = picture.version();
    // The last row and column are inclusive, hence the + 1: solid columns 10 to 89 of 100 give x
    // 0.1 and width 0.8. A picture with no solid pixel gets an empty box.
    known.uv = x1 < 0 ? Rect() : Rect(float(x0) / w, float(y0) / h, float(x1 + 1 - x0) / w, float(y1 + 1 - y0) / h);
    known.cells.assign(n * n, '0');
    // Rounds the mean alpha to 0..9: a mean of 128 gives '5' and 255 gives '9'. Cells that
    // received no pixel, as in a picture narrower than the grid, keep their '0' and avoid a
    // division by zero.
    for (int i = 0; i < n * n; ++i)
        if (all[i] > 0) known.cells[i] = static_cast<char>('0' + (alpha[i] * 9 + all[i] * 255 / 2) / (all[i] * 255));
    return known;
}

void GlCanvasRenderer::Collect(Scene& scene) {
    items_.clear();
    Walk w;
    for (Canvas* c : scene.FindObjectsOfType<Canvas>()) {
        if (!c->enabled() || !c->isRootCanvas()) continue;
        c->Refresh();
        GameObject* o = c->gameObject();
        Item in;
        in.sortingOrder = c->sortingOrder();
        Vec2 parentSize(0.0f);
        w.group = CanvasGroup::Effect{};
        // Only the parent's matrix is taken here because Visit multiplies in the canvas's own
        // transform. The group effect is likewise resolved up to the parent, and Visit applies the
        // canvas object's own.
        if (Transform* p = o->transform().parent()) {
            in.world = p->localToWorldMatrix();
            w.group = CanvasGroup::Resolve(p->gameObject());
            if (auto* prt = p->gameObject()->GetComponent<RectTransform>()) parentSize = prt->rect().size();
        }
        Visit(w, o, in, parentSize, true);
    }
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.depth < b.depth;
    });
}

// Uses the same AskFor and FitLabel as Prepare, so the sizes and wrap widths requested match those
// a later frame asks for. The items hold raw graphic pointers, so the list is emptied before
// returning.
void GlCanvasRenderer::RasterizeLabels(Scene& scene) {
    Collect(scene);
    for (const Item& item : items_) {
        auto* label = dynamic_cast<Text*>(item.graphic);
        if (!label || !(label->color().a * item.alpha > 0.0f)) continue;
        LabelAsk ask;
        if (!AskFor(item.world, item.rect, *label, ask)) continue;
        FitLabel(ask, [&](int size, int wrap) {
            return text_.Rasterize(label->text(), size, wrap, ask.alignCode, label->font(), ask.overflow);
        });
    }
    items_.clear();
}

// Adds an object's graphics and then its children, depth first, so children paint over their
// parent. `in` is passed by value: matrix, clip, alpha and sorting order flow down to the children
// and never across to siblings.
void GlCanvasRenderer::Visit(Walk& w, GameObject* o, Item in, Vec2 parentSize, bool isRoot) {
    if (!o->activeSelf() || o->IsDestroyPending()) return;
    if (!isRoot)
        for (auto* c : o->GetComponents<Canvas>()) {
            if (!c->enabled()) return;  // a disabled canvas hides its subtree
            if (c->overrideSorting()) in.sortingOrder = c->sortingOrder();
        }
    CanvasGroup::Effect saved = w.group;
    w.group = CanvasGroup::Apply(o, w.group);
    in.alpha = w.group.alpha;
    in.world = in.world * LocalMatrix(o->transform());
    Vec2 childParentSize(0.0f);
    if (RectTransform* rt = o->GetComponent<RectTransform>()) {
        Rect r = rt->RectForParentSize(parentSize);
        in.rect = r;
        // Masks come before the graphics, so an object's own graphics are clipped too. Nested
        // masks can only narrow the clip, since each one is intersected with what was inherited.
        for (auto* m : o->GetComponents<RectMask2D>()) {
            if (!m->enabled()) continue;
            Rect box = ScreenBounds(in.world, r);
            in.clip = in.clipped ? in.clip.Intersect(box) : box;
            in.clipped = true;
        }
        for (auto* g : o->GetComponents<Graphic>()) {
            Item item = in;
            item.graphic = g;
            // A disabled graphic uses up a depth number as well; only the order of the numbers
            // matters, so gaps do no harm.
            item.depth = w.depth++;
            if (g->enabled()) items_.push_back(item);
        }
        childParentSize = r.size();
    }
    Transform& t = o->transform();
    for (int i = 0; i < t.childCount(); ++i) Visit(w, t.GetChild(i)->gameObject(), in, childParentSize, false);
    w.group = saved;
}

void GlCanvasRenderer::Flush(std::vector<FlatVertex>& batch, unsigned texture, const Mat4& projection) {
    if (texture == textures_.White()) immediate_.DrawSolid(batch, projection);
    else immediate_.Draw(batch, texture, projection);
    batch.clear();
}

// Edges round outwards so that partly covered pixels stay visible: 10.4 to 20.2 becomes a start of
// 10 and a width of 11. The scissor box counts from the bottom left like the canvas, so y is not
// flipped, and an empty clip is held at zero because OpenGL rejects negative sizes.
void GlCanvasRenderer::ApplyClip(bool clipped, const Rect& clip, float toPixelsX, float toPixelsY) {
    if (!clipped) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    int x0 = static_cast<int>(std::floor(clip.xMin() * toPixelsX));
    int y0 = static_cast<int>(std::floor(clip.yMin() * toPixelsY));
    int x1 = static_cast<int>(std::ceil(clip.xMax() * toPixelsX));
    int y1 = static_cast<int>(std::ceil(clip.yMax() * toPixelsY));
    glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

void GlCanvasRenderer::Render(Scene& scene, int framebufferWidth, int framebufferHeight) {
    Prepare(scene, framebufferWidth, framebufferHeight);
    Draw(framebufferWidth, framebufferHeight);
}

// True only if the alpha byte of every pixel is 255. The cache is keyed by address, so the life
// token is checked too: a new picture may sit where a dead one was. The answer is stored as false
// before the scan, which lets the early exits leave a valid entry behind.
bool GlCanvasRenderer::IsOpaque(const Texture& picture) {
    Solid& known = solid_[&picture];
    if (known.version == picture.version() && known.version != 0 && !known.life.expired()) return known.opaque;
    known.life = picture.LifeToken();
    known.version = picture.version();
    known.opaque = false;
    const std::uint8_t* p = picture.data();
    const std::size_t n = static_cast<std::size_t>(picture.width()) * picture.height();
    if (!p || n == 0 || picture.byteSize() < n * 4) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (p[i * 4 + 3] != 255) return false;
    known.opaque = true;
    return true;
}

// Builds the pieces for this frame and returns a digest of what will be drawn, never 0. A caller
// can compare it with the last frame's value. The frame counter must advance before SplitStill
// runs, because settling is judged by whether a graphic was seen in the frame just before.
std::uint64_t GlCanvasRenderer::Prepare(Scene& scene, int framebufferWidth, int framebufferHeight) {
    pieces_.clear();
    split_ = Split{};
    ++frame_;
    coversScreen_ = false;
    for (auto it = solid_.begin(); it != solid_.end();) it = it->second.life.expired() ? solid_.erase(it) : std::next(it);
    GlFrameDigest digest;
    digest.Add(framebufferWidth);
    digest.Add(framebufferHeight);
    Collect(scene);
    if (record_) {
        record_->Clear();
        record_->width = framebufferWidth;
        record_->height = framebufferHeight;
    } else if (!opaque_.empty()) {
        opaque_.clear();  // pictures may be gone by the next recorded frame
    }
    // SplitStill still runs with nothing to draw, so that the tracks of graphics that have
    // vanished are dropped.
    if (items_.empty()) {
        SplitStill(1.0f, 1.0f);
        return digest.h == 0 ? 1 : digest.h;
    }

    // Under a screen canvas world units are screen pixels (origin bottom-left).
    const float sw = static_cast<float>(Screen::width());
    const float sh = static_cast<float>(Screen::height());
    digest.Add(sw);
    digest.Add(sh);

    const ToPixels toPixels{framebufferWidth / sw, framebufferHeight / sh, static_cast<float>(framebufferHeight)};

    for (const Item& item : items_) {
        Graphic* g = item.graphic;
        Color color = g->color();
        color.a *= item.alpha;
        // Items that cannot be seen are left out before any texture is looked up. They also miss
        // the record and lose their settling track, so a graphic that fades back in starts
        // counting afresh.
        if (!(color.a > 0.0f)) continue;

        std::vector<FlatVertex> vertices;
        unsigned texture = 0;
        GlFrameDigest piece;  // everything that decides this item's pixels
        bool covers = false;
        // What the draw list says of this item, made only when a list is kept.
        std::optional<DrawnWidget> listed;
        if (record_) listed.emplace();
        DrawnWidget* drawn = listed ? &*listed : nullptr;
        if (auto* image = dynamic_cast<Image*>(g)) {
            const Texture* sprite = (!image->sprite().empty() && sprites_) ? sprites_(image->sprite()) : nullptr;
            // Widget pictures are drawn here when the game's lookup does not know them.
            if (!sprite && !image->sprite().empty()) sprite = UiPictures::Find(image->sprite()).get();
            // `sprite` is a bare pointer; for a widget picture the handle returned by Find is
            // already gone, and the pointer relies on UiPictures keeping what it has drawn.
            texture = sprite ? textures_.Bind(sprite) : textures_.White();
            // The same texture name can hold new pixels.
            piece.Add(sprite);
            piece.Add(sprite ? sprite->version() : 0);
            Rect box = item.rect;
            if (sprite && image->preserveAspect() && box.width > 0 && box.height > 0) {
                // Shrinks one side and keeps the centre: a square sprite in a 200 by 100 box is
                // drawn 100 by 100, moved in by 50 on the left.
                float aspect = static_cast<float>(sprite->width()) / static_cast<float>(sprite->height());
                Vec2 size = box.size();
                if (size.x / size.y > aspect) size.x = size.y * aspect;
                else size.y = size.x / aspect;
                Vec2 lo = box.center() - size * 0.5f;
                box = Rect(lo.x, lo.y, size.x, size.y);
            }
            AddMapped(vertices, ImageFillGeometry::ForImage(*image), item.world, box, Vec2(0.0f), Vec2(1.0f), color);
            // A plain box, or a simple picture without a see-through pixel, fully
            // opaque, unclipped and unfilled, laid square on the screen and
            // reaching past every edge replaces every pixel under it (its alpha
            // is exactly 1, so the blend keeps nothing beneath).
            const Mat4& m = item.world;
            if (color.a == 1.0f && !item.clipped && image->type() != ImageType::Filled &&
                (!sprite || image->type() == ImageType::Simple) && m[0][1] == 0.0f && m[1][0] == 0.0f &&
                m[0][3] == 0.0f && m[1][3] == 0.0f && m[3][3] == 1.0f) {
                const Rect on = ScreenBounds(m, box);
                // DrawPieces projects depths from -1e5 to 1e5; staying well inside that range
                // means no part of the picture is cut away by depth.
                bool flat = true;
                for (const FlatVertex& v : vertices) flat = flat && std::fabs(v.position.z) < 1e4f;
                // Reaching every pixel's centre is enough (layouts leave rounding crumbs at the edges).
                const float ex = 0.25f * sw / framebufferWidth, ey = 0.25f * sh / framebufferHeight;
                covers = flat && on.xMin() <= ex && on.yMin() <= ey && on.xMax() >= sw - ex && on.yMax() >= sh - ey &&
                         (!sprite || IsOpaque(*sprite));
            }
            if (record_ && !vertices.empty()) {
                drawn->rect = toPixels(VertexBounds(vertices));
                drawn->opaque = drawn->rect;
                if (sprite) {
                    drawn->sprite = image->sprite();
                    // A simple picture covers only where its pixels do; a sliced or
                    // filled one is taken as covering its geometry.
                    if (image->type() == ImageType::Simple) {
                        const Opaque& cover = OpaqueOf(*sprite);
                        const Rect& uv = cover.uv;
                        const Rect part(box.x + uv.x * box.width, box.y + uv.y * box.height, uv.width * box.width,
                                        uv.height * box.height);
                        // A picture without solid pixels is recorded with an opaque area of zero
                        // size at its corner, not with its full box.
                        drawn->opaque = uv.width > 0 ? toPixels(ScreenBounds(item.world, part)).Intersect(drawn->rect)
                                                    : PixelRect{drawn->rect.x, drawn->rect.y, 0, 0};
                        if (cover.cells.find_first_not_of('9') != std::string::npos) drawn->opaqueCells = cover.cells;
                        auto at = [&](float u, float v) {
                            const Vec2 s(item.world * Vec4(box.x + u * box.width, box.y + v * box.height, 0, 1));
                            return Vec2(s.x * toPixels.sx, toPixels.height - s.y * toPixels.sy);
                        };
                        // Three mapped points give the whole affine map, stored as two rows: x =
                        // m0*u + m1*v + m2, and y likewise. A 100 by 50 box at (10, 20), at scale
                        // 1 in a 500 pixel high frame, gives 100, 0, 10 and 0, -50, 480.
                        const Vec2 o = at(0, 0), du = at(1, 0) - o, dv = at(0, 1) - o;
                        const float m[6] = {du.x, dv.x, o.x, du.y, dv.y, o.y};
                        std::copy(m, m + 6, drawn->uvToPixels);
                    }
                }
            }
        } else if (auto* label = dynamic_cast<Text*>(g)) {
            LabelAsk ask;
            if (!AskFor(item.world, item.rect, *label, ask)) continue;
            const float sx = glm::length(Vec3(item.world[0]));
            const float sy = glm::length(Vec3(item.world[1]));
            const float hf = HorizontalFactor(label->alignment());
            const float vf = VerticalFactorFromTop(label->alignment());
            int drawnSize = 0;
            const GlTextCache::Label* l = FitLabel(
                ask,
                [&](int size, int wrap) {
                    return text_.Get(label->text(), size, wrap, ask.alignCode, label->font(), ask.overflow);
                },
                &drawnSize);
            if (!l) continue;
            texture = l->texture;
            piece.Add(l);
            // The text's bytes join the label's address in the digest, so a changed text counts as
            // a change even if the address stays the same.
            piece.AddBytes(label->text().data(), label->text().size());
            // The label is measured in pixels, so dividing by the scale brings it back to canvas
            // units. The spare room is then shared out by alignment: 60 units in a box of 100 with
            // a factor of 0.5 start at 20, and 140 units start at -20, overhanging evenly.
            Vec2 size(l->width / sx, l->height / sy);
            float x0 = item.rect.x + (item.rect.width - size.x) * hf;
            float top = item.rect.yMax() - (item.rect.height - size.y) * vf;
            Rect box(x0, top - size.y, size.x, size.y);
            // The label's rows run top line first, so v grows downwards.
            AddMapped(vertices, ImageFillGeometry::FullQuad(), item.world, box, Vec2(0.0f, 1.0f), Vec2(1.0f, 0.0f),
                      color);
            if (record_) {
                // For text this is the widget's whole layout box, whereas an image records the
                // bounds of its triangles; the visible ink goes into `glyphs`.
                drawn->rect = toPixels(ScreenBounds(item.world, item.rect));
                // The ink inside the label's picture, whose rows run from the top.
                const Rect ink(box.x + l->inkX / sx, box.yMax() - (l->inkY + l->inkHeight) / sy, l->inkWidth / sx,
                               l->inkHeight / sy);
                drawn->glyphs = toPixels(ScreenBounds(item.world, ink));
                drawn->text = label->text();
                drawn->font = label->font();
                drawn->fontSize = label->fontSize();
                drawn->pixelSize = drawnSize;
            }
        } else {
            continue;  // other graphics have nothing to draw
        }
        if (vertices.empty()) continue;
        // Recorded before covered pieces are thrown away, so the list also names widgets hidden
        // under a full-screen picture. `drawn` is moved from here and must not be used afterwards.
        if (record_) {
            drawn->name = g->gameObject()->name();
            drawn->path = PathOf(g->gameObject());
            drawn->kind = KindOf(g);
            drawn->order = static_cast<int>(record_->widgets.size());
            drawn->color = color;
            drawn->clipped = item.clipped;
            if (item.clipped) drawn->clip = toPixels(item.clip);
            record_->widgets.push_back(std::move(*drawn));
        }
        // What lies under a picture that covers the whole screen cannot show.
        if (covers) {
            // The frame digest is gathered from pieces_ after the loop, so hidden graphics that
            // move no longer change it. SplitStill does not see them either.
            pieces_.clear();
            coversScreen_ = true;
        }
        Piece p;
        p.texture = texture;
        p.clipped = item.clipped;
        p.clip = item.clip;
        p.graphic = g;
        // Must be taken before the vertices are moved into the piece. Cutting it to the clip keeps
        // hidden parts out of the overlap tests and area sums.
        p.bounds = VertexBounds(vertices);
        if (item.clipped) p.bounds = p.bounds.Intersect(item.clip);
        piece.Add(texture);
        piece.Add(item.clipped);
        if (item.clipped) piece.Add(item.clip);
        piece.Add(vertices.size());
        // The vertices already hold final positions, texture coordinates and faded colour, so any
        // movement, tint or fade shows up in the digest.
        piece.AddBytes(vertices.data(), vertices.size() * sizeof(FlatVertex));
        p.digest = piece.h;
        p.vertices = std::move(vertices);
        pieces_.push_back(std::move(p));
    }
    for (const Piece& p : pieces_) digest.Add(p.digest);
    SplitStill(sw, sh);
    return digest.h == 0 ? 1 : digest.h;
}

// Decides which pieces may be drawn once and kept. No still piece may overlap a live one drawn
// before it; that is what lets DrawStill followed by DrawLive give the same picture as Draw.
void GlCanvasRenderer::SplitStill(float screenWidth, float screenHeight) {
    // A graphic is still once it has drawn the same for kSettleFrames frames.
    // One drawn after a live one and over it stays live too (it must cover
    // it), and counts as changed, so it settles only once clear of it.
    std::vector<Rect> liveBoxes;
    GlFrameDigest key;
    bool anyStill = false;
    const float screen = std::max(1e-6f, screenWidth * screenHeight);
    // A pixel's worth of margin around what moves, for the filtering at its edges.
    const float margin = 2.0f * std::max(screenWidth, screenHeight) / 4096.0f;
    for (Piece& p : pieces_) {
        Track& t = tracks_[p.graphic];
        // A frame in which the graphic was missing breaks the count just as a changed digest does.
        if (t.seen + 1 != frame_ || t.digest != p.digest) t.stillFrames = 0;
        else if (t.stillFrames < t.settle) ++t.stillFrames;
        t.digest = p.digest;
        t.seen = frame_;
        p.live = t.stillFrames < t.settle;
        if (!p.live)
            for (const Rect& box : liveBoxes)
                if (box.Overlaps(p.bounds)) {
                    p.live = true;
                    t.stillFrames = 0;
                    break;
                }
        // A graphic that comes alive again after settling (a shine sweeping
        // over it now and then) waits longer each time before it settles, so
        // a motion that comes back does not have the still part drawn anew
        // every time.
        if (p.live && !t.live) t.settle = std::min(t.settle * 4, kLongestSettle);
        t.live = p.live;
        // A share of the screen. Overlapping pieces are each counted in full, so the sums can
        // exceed 1.
        const float area = p.bounds.width * p.bounds.height / screen;
        if (p.live) {
            liveBoxes.push_back(Rect(p.bounds.x - margin, p.bounds.y - margin, p.bounds.width + 2 * margin,
                                     p.bounds.height + 2 * margin));
            split_.liveArea += area;
        } else {
            anyStill = true;
            key.Add(p.digest);
            split_.stillArea += area;
        }
    }
    // Forgetting graphics not drawn this frame keeps dead pointers from piling up; it also
    // discards a lengthened wait.
    for (auto it = tracks_.begin(); it != tracks_.end();) it = it->second.seen == frame_ ? std::next(it) : tracks_.erase(it);
    if (anyStill) {
        key.Add(screenWidth);
        key.Add(screenHeight);
        split_.stillKey = key.h == 0 ? 1 : key.h;
    }
}

// Draws the pieces `take` accepts, in paint order, joining neighbours that share texture and clip
// into one batch. Depth testing is off, so order alone decides what is on top. Blending stays
// enabled and depth writes stay off on return.
template <class Take>
void GlCanvasRenderer::DrawPieces(int framebufferWidth, int framebufferHeight, Take&& take) {
    if (pieces_.empty()) return;
    const float sw = static_cast<float>(Screen::width());
    const float sh = static_cast<float>(Screen::height());
    const Mat4 projection = glm::ortho(0.0f, sw, 0.0f, sh, -1e5f, 1e5f);
    const float toPixelsX = framebufferWidth / sw;
    const float toPixelsY = framebufferHeight / sh;

    glViewport(0, 0, framebufferWidth, framebufferHeight);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The source colour is added unscaled, so it has to arrive already multiplied by its alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // A batch ends where the next piece needs another picture or another clip.
    const Piece* open = nullptr;
    batch_.clear();
    auto flush = [&] {
        if (!open) return;
        ApplyClip(open->clipped, open->clip, toPixelsX, toPixelsY);
        Flush(batch_, open->texture, projection);
    };
    for (const Piece& p : pieces_) {
        if (!take(p)) continue;
        // Clip boxes are compared only when clipping is on, so leftover values in unclipped pieces
        // do not split a batch.
        if (open && (p.texture != open->texture || p.clipped != open->clipped || (p.clipped && !(p.clip == open->clip))))
            flush();
        open = &p;
        batch_.insert(batch_.end(), p.vertices.begin(), p.vertices.end());
    }
    // The loop flushes only on a change, so the last batch is still waiting here. If nothing was
    // taken, `open` is null and nothing is drawn.
    flush();
    glDisable(GL_SCISSOR_TEST);
}

void GlCanvasRenderer::DrawStill(int framebufferWidth, int framebufferHeight) {
    DrawPieces(framebufferWidth, framebufferHeight, [](const Piece& p) { return !p.live; });
}

void GlCanvasRenderer::DrawLive(int framebufferWidth, int framebufferHeight) {
    DrawPieces(framebufferWidth, framebufferHeight, [](const Piece& p) { return p.live; });
}

// Ignores the live marks and draws the full set in one pass; use it in place of the DrawStill and
// DrawLive pair, not along with it.
void GlCanvasRenderer::Draw(int framebufferWidth, int framebufferHeight) {
    DrawPieces(framebufferWidth, framebufferHeight, [](const Piece&) { return true; });
}

}  // namespace engine
