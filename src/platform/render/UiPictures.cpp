/*
 * Turns a name that spells out shape, size, radius, state and colour into a drawn picture. Find
 * looks in a shared map; on a miss Parse reads the name into a spec, Draw shades a new texture,
 * and the result is kept under that name. Shapes are signed distances to rounded boxes, which
 * Cover turns into edge opacity. Drawing works with y down and flips to bottom-up rows when it
 * writes. Button, card, pill and the flat shapes go through DrawRows, while sign and wood run
 * their own loops because their grain changes along the row.
 */
#include "platform/render/UiPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "platform/render/Texture2D.h"

namespace engine {
namespace {

// A pixel on its way: straight alpha, channels 0..1.
struct Px {
    float r = 0, g = 0, b = 0, a = 0;
};

struct Rgb {
    float r = 0, g = 0, b = 0;
};

Rgb ToRgb(const Color& c) { return {c.r, c.g, c.b}; }
Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb Scale(Rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }
constexpr Rgb kWhite{1, 1, 1}, kBlack{0, 0, 0};

// `c` at opacity `alpha` laid over `p`.
void Over(Px& p, Rgb c, float alpha) {
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    // Also keeps the division below from being 0 / 0, which a zero alpha over a transparent pixel
    // would give.
    if (alpha <= 0.0f) return;
    // The part of the old pixel that still shows. Black at 0.5 over opaque white gives keep 0.5, a
    // 1 and channels of 0.5. Dividing by a keeps the colour straight, not premultiplied.
    const float keep = p.a * (1.0f - alpha);
    const float a = alpha + keep;
    p.r = (c.r * alpha + p.r * keep) / a;
    p.g = (c.g * alpha + p.g * keep) / a;
    p.b = (c.b * alpha + p.b * keep) / a;
    p.a = a;
}

// `c` blended into the colour of `p` without changing its opacity.
void Tint(Px& p, Rgb c, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    p.r += (c.r - p.r) * t;
    p.g += (c.g - p.g) * t;
    p.b += (c.b - p.b) * t;
}

// Smoothstep: 0 up to e0, 1 from e1 on, and flat at both ends; halfway gives 0.25 * 2 = 0.5. The
// two edges must differ, since their difference is the divisor.
float Smooth(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Signed distance from a rounded box (centre, half size, corner radius); negative inside.
float RoundBox(float px, float py, float cx, float cy, float hx, float hy, float r) {
    // Offsets from the box shrunk by r, mirrored into one quadrant. With half sizes 10 and 5 and r
    // 2, a point 12 to the right of the centre has qx 4 and qy -3, which ends as 4 + 0 - 2 = 2
    // pixels outside.
    const float qx = std::fabs(px - cx) - (hx - r), qy = std::fabs(py - cy) - (hy - r);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    // The root counts beyond the shrunk box; within it the root is 0 and the offset to the nearer
    // side, which is negative, takes over.
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Share of a pixel inside, from its distance.
float Cover(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

// Centre, half extents and corner radius in picture pixels. With y down, top() is the smallest y
// of the box.
struct Box {
    float cx = 0, cy = 0, hx = 0, hy = 0, r = 0;
    float Distance(float x, float y) const { return RoundBox(x, y, cx, cy, hx, hy, r); }
    float top() const { return cy - hy; }
};

// Half extents never fall below 0.5, so sides that meet or cross still give a thin box. The radius
// is cut to the shorter half extent and raised to 0 if negative: a 40 by 20 box asked for 50 gets
// 10.
Box MakeBox(float left, float top, float right, float bottom, float radius) {
    Box b;
    b.cx = (left + right) * 0.5f;
    b.cy = (top + bottom) * 0.5f;
    b.hx = std::max(0.5f, (right - left) * 0.5f);
    b.hy = std::max(0.5f, (bottom - top) * 0.5f);
    b.r = std::clamp(radius, 0.0f, std::min(b.hx, b.hy));
    return b;
}

Box Shifted(Box b, float dy) {
    b.cy += dy;
    return b;
}

// A drop shadow: dark under the box, fading over `blur` pixels.
float ShadowAlpha(const Box& b, float x, float y, float blur, float strength) {
    // On the box's edge the distance is 0, the middle of the ramp, so the shadow has half its
    // strength there and is gone `blur` pixels further out. blur must be above 0.
    return strength * (1.0f - Smooth(-blur, blur, b.Distance(x, y)));
}

// Widget pictures whose middle does not change along a row: only the ends of
// each row are worked out (`band(y)` pixels at either end, wider where the
// corners round), the middle copies the first pixel past the band.
template <class Band, class Shade>
void DrawRows(Texture2D& t, Band&& band, Shade&& shade) {
    const int w = t.width(), h = t.height();
    std::uint8_t* data = t.MutableData();
    for (int y = 0; y < h; ++y) {
        const float py = y + 0.5f;
        std::uint8_t* row = data + static_cast<std::size_t>(h - 1 - y) * w * 4;  // rows are stored from the bottom
        auto put = [&](int x, const Px& p) {
            row[x * 4 + 0] = UnitToByte(p.r);
            row[x * 4 + 1] = UnitToByte(p.g);
            row[x * 4 + 2] = UnitToByte(p.b);
            row[x * 4 + 3] = UnitToByte(p.a);
        };
        const int b = std::max(0, band(py));
        // A row without room for two bands and a middle is shaded pixel by pixel, and so is one
        // whose band is 0.
        if (b <= 0 || w <= 2 * b + 1) {
            for (int x = 0; x < w; ++x) put(x, shade(x + 0.5f, py));
            continue;
        }
        // Runs through x = b itself, because that pixel is the source of the copies below.
        for (int x = 0; x <= b; ++x) put(x, shade(x + 0.5f, py));
        // The middle: one pixel copied over and over, doubling each time.
        const std::size_t middle = static_cast<std::size_t>(w - 2 * b) * 4;
        // `done` counts the bytes already filled, starting with the one shaded pixel. With w 20
        // and b 4 the middle is 48 bytes, filled by copies of 4, 8, 16 and 16. n never exceeds
        // done, so source and target don't overlap, as memcpy demands.
        for (std::size_t done = 4; done < middle;) {
            const std::size_t n = std::min(done, middle - done);
            std::memcpy(row + b * 4 + done, row + b * 4, n);
            done += n;
        }
        for (int x = w - b; x < w; ++x) put(x, shade(x + 0.5f, py));
    }
    // Writing through MutableData leaves the version alone, so it is raised once here for the
    // whole picture.
    t.MarkModified();
}

// How far in from either end a row of rounded boxes changes: `edge` pixels,
// and `corner` pixels on the rows within reach of the corners.
struct RowBand {
    float top, bottom;  // where the straight sides begin and end (y down)
    int edge, corner;
    // On a box too short for straight sides `top` lies below `bottom`; each row then passes one of
    // the two tests and gets the wider corner band.
    int operator()(float y) const { return (y < top || y > bottom) ? corner : edge; }
};

// `lip` is how far the side shows below the resting face, `gap` the room left under that for the
// shadow, and `sink` how far a pressed face moves down.
struct ButtonGeometry {
    float lip = 0, gap = 0, sink = 0;
    Box face, side, shadow;
    float blur = 0, shadowStrength = 0;
};

// Used by both DrawButton and FaceLift, so a label's offset follows the drawn face. At height 100
// the lip is 7 and the gap 4, so the resting face ends at 100 - 1 - 7 - 4 = 88; pressed, it sinks
// by 5.
ButtonGeometry ButtonLayout(int w, int h, int radius, UiState state) {
    ButtonGeometry g;
    g.lip = std::clamp(std::round(h * 0.07f), 2.0f, 12.0f);
    g.gap = std::max(1.0f, std::round(g.lip * 0.6f));
    const float faceBottom = h - 1.0f - g.lip - g.gap;
    // At 0.7 of the lip, rounded, the sink stays smaller than the lip, so a strip of the side
    // still shows when pressed.
    g.sink = state == UiState::Pressed ? std::round(g.lip * 0.7f) : 0.0f;
    const Box rest = MakeBox(1.0f, 1.0f, w - 1.0f, faceBottom, static_cast<float>(radius));
    g.face = Shifted(rest, g.sink);
    // Side and shadow are placed from the resting box, not the sunken face, so pressing moves the
    // face while the side stays where it was.
    g.side = Shifted(rest, g.lip);
    const bool pressed = state == UiState::Pressed;
    g.shadow = Shifted(rest, g.lip + g.gap * (pressed ? 0.2f : 0.5f));
    g.blur = pressed ? g.gap * 0.6f + 0.8f : g.gap * 1.2f + 1.0f;
    g.shadowStrength = state == UiState::Disabled ? 0.15f : (pressed ? 0.25f : 0.35f);
    return g;
}

// Paints back to front: shadow, side, then a face that is finished separately in `f` and laid on
// top. The state changes the geometry, the face colour and the shading strengths.
void DrawButton(Texture2D& t, const UiPictureSpec& s) {
    const ButtonGeometry g = ButtonLayout(s.width, s.height, s.radius, s.state);
    const Rgb face = ToRgb(UiPictures::FaceColour(s.colour.ToColor(), s.state));
    const bool disabled = s.state == UiState::Disabled, pressed = s.state == UiState::Pressed;
    const float lighten = disabled ? 0.06f : (pressed ? 0.06f : 0.14f);
    const float darken = disabled ? 0.04f : (pressed ? 0.14f : 0.10f);
    const Rgb top = Mix(face, kWhite, lighten), bottom = Mix(face, kBlack, darken);
    const Rgb side = Scale(face, disabled ? 0.80f : 0.62f);
    const Rgb rim = Mix(face, kBlack, 0.35f);
    const float glossStrength = disabled ? 0.08f : (pressed ? 0.12f : 0.28f);
    const float pad = std::max(1.5f, s.height * 0.06f);
    const float faceHeight = g.face.hy * 2.0f;
    // The gloss covers about the upper 42 percent of the face, inset by `pad`. With small corners
    // the radius passed here is negative, which MakeBox turns into square corners.
    const Box gloss = MakeBox(g.face.cx - g.face.hx + pad, g.face.top() + pad, g.face.cx + g.face.hx - pad,
                              g.face.top() + pad + faceHeight * 0.42f, g.face.r - pad);
    // Rounded corners reach down to the shadow's; the straight sides only change near the edge.
    const float reach = g.face.r + 2.0f * g.blur + pad + 4.0f;
    // The lower limit is taken from the shadow because it hangs below the face. The bands must
    // take in all that varies with x, as DrawRows repeats a single pixel between them.
    const RowBand band{g.face.top() + reach, g.shadow.top() + g.shadow.hy * 2.0f - reach,
                       static_cast<int>(std::ceil(2.0f * g.blur + pad + 4.0f)), static_cast<int>(std::ceil(reach))};
    DrawRows(t, band, [&](float x, float y) {
        Px p;
        const float d = g.face.Distance(x, y);
        const float cover = Cover(d);
        if (cover < 1.0f) {  // what the face leaves to see: the lip and the shadow under it
            Over(p, kBlack, ShadowAlpha(g.shadow, x, y, g.blur, g.shadowStrength));
            const float sideD = g.side.Distance(x, y);
            // The side darkens by up to 15 percent on its way down, over one face height.
            Over(p, Mix(side, kBlack, 0.15f * Smooth(g.side.top(), g.side.top() + faceHeight, y)), Cover(sideD));
        }
        if (cover > 0.0f) {
            const float along = std::clamp((y - g.face.top()) / faceHeight, 0.0f, 1.0f);
            Px f{0, 0, 0, 0};
            Over(f, Mix(top, bottom, along), 1.0f);
            // d is negative inside, so the rim is at full strength down to 0.6 pixels deep and
            // gone at 1.6.
            Tint(f, rim, 0.55f * std::clamp(d + 1.6f, 0.0f, 1.0f));
            // Rows below the gloss skip its distance; the extra pixel keeps the partly covered
            // last row in.
            if (y < gloss.top() + gloss.hy * 2.0f + 1.0f) {
                const float glossAlong = std::clamp((y - gloss.top()) / (gloss.hy * 2.0f), 0.0f, 1.0f);
                Tint(f, kWhite, glossStrength * (1.0f - glossAlong) * Cover(gloss.Distance(x, y)));
            }
            // `f` is opaque, so the soft edge is applied once, here, and blends with the side and
            // shadow already in `p`.
            Over(p, {f.r, f.g, f.b}, cover);
        }
        return p;
    });
}

// A card's shadow margin and its face inside it.
float CardMargin(float w, float h) { return std::clamp(std::round(std::min(w, h) * 0.025f), 3.0f, 14.0f); }
// Leaves 0.6 of the margin above and 1.4 below, where the shadow falls. A 400 by 200 card has a
// margin of 5, so its face runs from (5, 3) to (395, 193). DrawRound uses the same box to match a
// card's face.
Box CardFace(float w, float h, float radius) {
    const float b = CardMargin(w, h);
    return MakeBox(b, b * 0.6f, w - b, h - b * 1.4f, radius);
}

// Lays a shadow, then a face with a vertical gradient, a dark border and a highlight line. The
// blur equals the margin, which ties the shadow's spread to the room around the face.
void DrawCard(Texture2D& t, const UiPictureSpec& s) {
    const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    const float b = CardMargin(w, h);
    const Box face = CardFace(w, h, static_cast<float>(s.radius));
    const Box shadow = Shifted(face, b * 0.45f);
    const Rgb base = ToRgb(s.colour.ToColor());
    const Rgb top = Mix(base, kWhite, 0.08f), bottom = Mix(base, kBlack, 0.05f);
    const Rgb rim = Mix(base, kBlack, 0.28f);
    const float border = std::max(1.5f, b * 0.35f);
    const float reach = face.r + 2.0f * b + border + 4.0f;
    const RowBand band{face.top() + reach, face.top() + face.hy * 2.0f - reach,
                       static_cast<int>(std::ceil(2.0f * b + border + 4.0f)), static_cast<int>(std::ceil(reach))};
    DrawRows(t, band, [&](float x, float y) {
        Px p;
        const float d = face.Distance(x, y);
        const float cover = Cover(d);
        if (cover < 1.0f) Over(p, kBlack, ShadowAlpha(shadow, x, y, b, 0.35f));
        if (cover > 0.0f) {
            const float along = std::clamp((y - face.top()) / (face.hy * 2.0f), 0.0f, 1.0f);
            Px f;
            Over(f, Mix(top, bottom, along), 1.0f);
            // Full strength from the edge to border - 0.5 pixels deep and gone at border + 0.5,
            // which gives an even border with a one-pixel soft inner side.
            Tint(f, rim, 0.8f * std::clamp(d + border + 0.5f, 0.0f, 1.0f));
            // A thin light line just inside the border, along the top.
            const float line = std::clamp(1.0f - std::fabs(d + border + 1.2f), 0.0f, 1.0f);
            // `line` peaks 1.2 pixels inside the border. The Smooth factor fades it down the
            // sides, so only the upper part of the card catches light.
            Tint(f, kWhite, 0.35f * line * (1.0f - Smooth(face.top(), face.top() + face.r + 2.0f * b, y)));
            Over(p, {f.r, f.g, f.b}, cover);
        }
        return p;
    });
}

void DrawPill(Texture2D& t, const UiPictureSpec& s) {
    const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    // A radius of 0 asks for fully round ends: at height 40 it requests 20, and MakeBox trims that
    // to the half height of 19.5.
    const Box face = MakeBox(0.5f, 0.5f, w - 0.5f, h - 0.5f, s.radius > 0 ? static_cast<float>(s.radius) : h * 0.5f);
    const Rgb base = ToRgb(s.colour.ToColor());
    const Rgb rim = Mix(base, kBlack, 0.30f);
    const float reach = face.r + 4.0f;
    const RowBand band{face.top() + reach, face.top() + face.hy * 2.0f - reach, 4, static_cast<int>(std::ceil(reach))};
    DrawRows(t, band, [&](float x, float y) {
        Px p;
        const float d = face.Distance(x, y);
        const float cover = Cover(d);
        if (cover > 0.0f) {
            const float along = std::clamp((y - face.top()) / (face.hy * 2.0f), 0.0f, 1.0f);
            // Sunk into the surface: darker under the top edge.
            Over(p, Mix(base, kBlack, 0.22f * (1.0f - along) * (1.0f - along)), 1.0f);
            Tint(p, rim, 0.7f * std::clamp(d + 1.5f, 0.0f, 1.0f));
            // Over at full opacity made `p` opaque; the edge coverage replaces that last, which
            // works because nothing is painted beneath the pill.
            p.a = cover;
        }
        return p;
    });
}

// One flat colour with soft edges. For CardFace the box comes from CardFace(), so at equal size
// and radius it lies exactly over the face DrawCard paints.
void DrawRound(Texture2D& t, const UiPictureSpec& s) {
    const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    const Box face = s.shape == UiShape::CardFace ? CardFace(w, h, static_cast<float>(s.radius))
                                                  : MakeBox(0.0f, 0.0f, w, h, static_cast<float>(s.radius));
    const Rgb base = ToRgb(s.colour.ToColor());
    const float reach = face.r + 3.0f;
    // The bands count from the picture's edge, so the face's own left edge, face.cx - face.hx, is
    // added; it is 0 for Round and the card margin for CardFace.
    const RowBand band{face.top() + reach, face.top() + face.hy * 2.0f - reach,
                       static_cast<int>(std::ceil(face.cx - face.hx + 3.0f)),
                       static_cast<int>(std::ceil(face.cx - face.hx + reach))};
    DrawRows(t, band, [&](float x, float y) {
        // Transparent pixels keep the base colour too, so a filtered read across the edge doesn't
        // mix in black.
        return Px{base.r, base.g, base.b, Cover(face.Distance(x, y))};
    });
}

// Scrambles an index into a repeatable value in 0..1. It depends on `i` alone, so the same spec
// gives the same plank shades on each draw. The arithmetic is unsigned because its overflow must
// wrap.
float Hash(int i) {
    unsigned v = static_cast<unsigned>(i) * 747796405u + 2891336453u;
    v = ((v >> ((v >> 28u) + 4u)) ^ v) * 277803737u;
    return static_cast<float>((v >> 22u) ^ v) / 4294967295.0f;
}

// Draws a board of three level planks with grain, seams, a bevelled rim and four nails over a
// shadow. Each pixel is worked out, with the sines prepared per column and per row beforehand.
void DrawSign(Texture2D& t, const UiPictureSpec& s) {
    const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    const float b = std::clamp(std::round(h * 0.05f), 3.0f, 16.0f);
    const Box board = MakeBox(b, b * 0.5f, w - b, h - b * 1.5f, static_cast<float>(s.radius));
    const Box shadow = Shifted(board, b * 0.6f);
    const Rgb base = ToRgb(s.colour.ToColor());
    const float rimWidth = std::max(2.0f, h * 0.06f);
    const float boardHeight = board.hy * 2.0f;
    const int planks = 3;
    const float nailRadius = rimWidth * 0.55f;
    const float nailInset = rimWidth * 2.4f;
    const float nailX[2] = {board.cx - board.hx + nailInset, board.cx + board.hx - nailInset};
    const float nailY[2] = {board.top() + nailInset, board.top() + boardHeight - nailInset};
    // Grain(x, y * 2.5, seed) with what depends only on the column and the plank worked out once:
    // its two waves are sin(row term + column term), split into sines and cosines of each.
    struct Phase {
        float sinWave, cosWave, sinFine, cosFine;
    };
    // One entry per plank and column, plank after plank: at width 200 there are 600, and plank 2
    // starts at 400. The seed shifts the waves so that neighbouring planks don't show the same
    // grain.
    std::vector<Phase> phases(static_cast<std::size_t>(planks * s.width));
    for (int plank = 0; plank < planks; ++plank) {
        const float seed = static_cast<float>(plank) * 1.7f;
        for (int ix = 0; ix < s.width; ++ix) {
            const float x = ix + 0.5f;
            const float wave = std::sin(x * 0.021f + seed) * 2.2f + seed * 3.0f;
            const float fine = x * 0.007f + seed * 7.0f;
            phases[static_cast<std::size_t>(plank * s.width + ix)] = {std::sin(wave), std::cos(wave), std::sin(fine),
                                                                     std::cos(fine)};
        }
    }
    std::uint8_t* data = t.MutableData();
    for (int iy = 0; iy < s.height; ++iy) {
        const float y = iy + 0.5f;
        std::uint8_t* row = data + static_cast<std::size_t>(s.height - 1 - iy) * s.width * 4;
        const float rel = (y - board.top()) / boardHeight;
        // Rows in the shadow margin give a `rel` outside 0..1; the clamp keeps them on the first
        // or last plank, so the index into `phases` stays in range.
        const int plank = std::clamp(static_cast<int>(rel * planks), 0, planks - 1);
        // Pixels to the nearest plank boundary. On a board 90 high, rel 0.4 is 1.2 planks, 0.2
        // away from a boundary, and 0.2 * 30 = 6 pixels.
        const float seamDistance = std::fabs(rel * planks - std::round(rel * planks)) * boardHeight / planks;
        const float plankTone = 0.92f + 0.16f * Hash(plank + 11);
        const float across = y * 2.5f;
        const float sinRow = std::sin(across * 0.11f), cosRow = std::cos(across * 0.11f);
        const float sinFineRow = std::sin(across * 0.43f), cosFineRow = std::cos(across * 0.43f);
        const Phase* phase = &phases[static_cast<std::size_t>(plank * s.width)];
        // Checked once per row so that most rows skip the nail distances; the extra pixel leaves
        // room for the soft edge.
        const bool nearNails = std::fabs(y - nailY[0]) < nailRadius + 1.0f || std::fabs(y - nailY[1]) < nailRadius + 1.0f;
        for (int ix = 0; ix < s.width; ++ix) {
            const float x = ix + 0.5f;
            Px p;
            const float d = board.Distance(x, y);
            const float cover = Cover(d);
            if (cover < 1.0f) Over(p, kBlack, ShadowAlpha(shadow, x, y, b, 0.45f));
            if (cover > 0.0f) {
                const Phase& ph = phase[ix];
                // sin(a + b) = sin a * cos b + cos a * sin b, so the row and column parts join
                // without calling sine for each pixel.
                const float wave = sinRow * ph.cosWave + cosRow * ph.sinWave;
                const float fine = sinFineRow * ph.cosFine + cosFineRow * ph.sinFine;
                float tone = plankTone * (0.90f + 0.16f * (0.5f + 0.35f * wave + 0.15f * fine));
                Rgb c = Scale(base, tone);
                if (plank > 0 || rel > 0.5f) c = Mix(c, kBlack, 0.45f * (1.0f - Smooth(0.0f, 1.6f, seamDistance)));
                // A bevelled rim: light along the top, dark along the bottom.
                const float inRim = std::clamp(d + rimWidth + 0.5f, 0.0f, 1.0f);
                // 1 at the top of the board and 0 at the bottom; the next step uses it to slide
                // the rim from a lighter tint to a darker one.
                const float upper = 1.0f - Smooth(board.top(), board.top() + boardHeight, y);
                c = Mix(c, Mix(Scale(base, 0.55f), Mix(base, kWhite, 0.25f), upper * 0.6f), inRim * 0.85f);
                for (float nx : nailX)
                    for (float ny : nailY) {
                        if (!nearNails || std::fabs(x - nx) > nailRadius + 1.0f) continue;
                        const float nd = std::hypot(x - nx, y - ny) - nailRadius;
                        const float n = Cover(nd);
                        if (n <= 0.0f) continue;
                        // The bright spot sits 0.35 radii up and left of the nail's centre and
                        // fades out one radius away, which makes the head look domed.
                        const float shine = 1.0f - Smooth(0.0f, nailRadius, std::hypot(x - nx + nailRadius * 0.35f,
                                                                                      y - ny + nailRadius * 0.35f));
                        c = Mix(c, Mix(Rgb{0.32f, 0.30f, 0.28f}, Rgb{0.85f, 0.82f, 0.78f}, shine), n);
                    }
                Over(p, c, cover);
            }
            row[ix * 4 + 0] = UnitToByte(p.r);
            row[ix * 4 + 1] = UnitToByte(p.g);
            row[ix * 4 + 2] = UnitToByte(p.b);
            row[ix * 4 + 3] = UnitToByte(p.a);
        }
    }
    t.MarkModified();
}

// The workshop's wall: upright planks lit from above the middle, darker to the
// edges. It is Grain() on every pixel, with what depends only on the column
// (the plank, its seam, the stripes' phase) or only on the row worked out once.
void DrawWood(Texture2D& t, const UiPictureSpec& s) {
    const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    const Rgb base = ToRgb(s.colour.ToColor());
    const float plankWidth = std::max(8.0f, w / 4.5f);
    const float scale = 540.0f / std::max(1.0f, w);  // grain as wide at any picture size
    // The extra one covers the cut-off last plank: at width 540 planks are 120 wide, 4.5 truncates
    // to 4 and the count is 5, so column indices 0 to 4 fit the per-plank arrays.
    const int planks = static_cast<int>(w / plankWidth) + 1;
    struct Column {
        int plank;
        float tone;  // the plank's own shade times its seam
        float u2;    // the column's share of the distance from the light
        float sinWave, cosWave, sinFine, cosFine;
    };
    std::vector<Column> columns(static_cast<std::size_t>(s.width));
    for (int ix = 0; ix < s.width; ++ix) {
        const float x = ix + 0.5f;
        Column& c = columns[static_cast<std::size_t>(ix)];
        c.plank = static_cast<int>(x / plankWidth);
        const float inPlank = x - c.plank * plankWidth;
        const float edge = std::min(inPlank, plankWidth - inPlank);
        // Each plank gets its own shade, up to 45 percent darker at the seam. Dividing by `scale`
        // keeps the seam in proportion: at width 270 the scale is 2 and the fade is 0.9 pixels
        // wide.
        c.tone = (0.86f + 0.24f * Hash(c.plank + 3)) * (1.0f - 0.45f * (1.0f - Smooth(0.0f, 1.8f / scale, edge)));
        const float u = x / w - 0.5f;
        c.u2 = u * u * 1.4f;
        const float across = x * scale * 2.0f;
        c.sinWave = std::sin(across * 0.11f);
        c.cosWave = std::cos(across * 0.11f);
        c.sinFine = std::sin(across * 0.43f);
        c.cosFine = std::cos(across * 0.43f);
    }
    // Holds one phase per plank for the current row and is refilled for each row, since here the
    // grain runs down the picture.
    std::vector<float> sinA(static_cast<std::size_t>(planks)), cosA(sinA.size()), sinB(sinA.size()), cosB(sinA.size());
    std::uint8_t* data = t.MutableData();
    for (int iy = 0; iy < s.height; ++iy) {
        const float y = iy + 0.5f;
        const float along = y * scale;
        for (int p = 0; p < planks; ++p) {
            const float seed = static_cast<float>(p) * 2.3f;
            const float a = std::sin(along * 0.021f + seed) * 2.2f + seed * 3.0f;
            const float b = along * 0.007f + seed * 7.0f;
            sinA[static_cast<std::size_t>(p)] = std::sin(a);
            cosA[static_cast<std::size_t>(p)] = std::cos(a);
            sinB[static_cast<std::size_t>(p)] = std::sin(b);
            cosB[static_cast<std::size_t>(p)] = std::cos(b);
        }
        // The light's centre lies 0.32 of the way down. v2 joins the column's u2 under the root
        // below, where the 1.4 in u2 makes light fall off faster sideways.
        const float v = y / h - 0.32f, v2 = v * v;
        std::uint8_t* row = data + static_cast<std::size_t>(s.height - 1 - iy) * s.width * 4;
        for (int ix = 0; ix < s.width; ++ix) {
            const Column& c = columns[static_cast<std::size_t>(ix)];
            const std::size_t p = static_cast<std::size_t>(c.plank);
            const float wave = c.sinWave * cosA[p] + c.cosWave * sinA[p];  // sin(across * 0.11 + a)
            const float fine = c.sinFine * cosB[p] + c.cosFine * sinB[p];  // sin(across * 0.43 + b)
            const float grain = 0.5f + 0.35f * wave + 0.15f * fine;
            // Falls from 1.25 at the light's centre to 0.45 at a distance of 0.95 and beyond.
            const float light = 1.25f - 0.8f * Smooth(0.0f, 0.95f, std::sqrt(c.u2 + v2));
            const float k = c.tone * (0.88f + 0.2f * grain) * light;
            row[ix * 4 + 0] = UnitToByte(base.r * k);
            row[ix * 4 + 1] = UnitToByte(base.g * k);
            row[ix * 4 + 2] = UnitToByte(base.b * k);
            row[ix * 4 + 3] = 255;
        }
    }
    t.MarkModified();
}

// These words are part of the picture names, and Parse compares against them. Its scan takes at
// most 15 letters from a to z, so a new word must fit that, and a new shape must also join the
// list in Parse and the switch in Draw.
const char* ShapeName(UiShape s) {
    switch (s) {
        case UiShape::Button: return "button";
        case UiShape::Card: return "card";
        case UiShape::Pill: return "pill";
        case UiShape::Sign: return "sign";
        case UiShape::Wood: return "wood";
        case UiShape::Round: return "round";
        case UiShape::CardFace: return "cardface";
    }
    return "button";
}

char StateLetter(UiState s) { return s == UiState::Pressed ? 'p' : (s == UiState::Disabled ? 'd' : 'n'); }

// Created on first use. Nothing here erases an entry, so a drawn picture stays alive for as long
// as the map does.
std::map<std::string, std::shared_ptr<Texture2D>>& Kept() {
    static std::map<std::string, std::shared_ptr<Texture2D>> kept;
    return kept;
}

}  // namespace

// The inverse of Parse: a normal orange button reads ui:button:200x60:r12:n:ff8000. Alpha is left
// out, so specs that differ only in alpha share a name.
std::string UiPictures::Name(const UiPictureSpec& s) {
    char text[96];
    std::snprintf(text, sizeof text, "ui:%s:%dx%d:r%d:%c:%02x%02x%02x", ShapeName(s.shape), s.width, s.height,
                  s.radius, StateLetter(s.state), s.colour.r, s.colour.g, s.colour.b);
    return text;
}

bool UiPictures::Parse(const std::string& name, UiPictureSpec& spec) {
    if (name.rfind("ui:", 0) != 0) return false;
    char shape[16] = {}, state = 0;
    int w = 0, h = 0, r = 0;
    unsigned rgb = 0;
    int used = 0;
    // %n isn't counted in the result, so a full match returns 6. `used` then holds the characters
    // read, and comparing it with the length rejects trailing text.
    if (std::sscanf(name.c_str(), "ui:%15[a-z]:%dx%d:r%d:%c:%6x%n", shape, &w, &h, &r, &state, &rgb, &used) != 6 ||
        used != static_cast<int>(name.size()))
        return false;
    UiPictureSpec s;
    bool known = false;
    for (UiShape k : {UiShape::Button, UiShape::Card, UiShape::Pill, UiShape::Sign, UiShape::Wood, UiShape::Round,
                      UiShape::CardFace})
        if (std::string(shape) == ShapeName(k)) {
            s.shape = k;
            known = true;
        }
    // Applies the same size limits as Draw, so a name that parses can also be drawn. The radius
    // needs no upper limit because MakeBox cuts it to fit.
    if (!known || w < 1 || h < 1 || w > kMaxSide || h > kMaxSide || r < 0) return false;
    if (state != 'n' && state != 'p' && state != 'd') return false;
    s.width = w;
    s.height = h;
    s.radius = r;
    s.state = state == 'p' ? UiState::Pressed : (state == 'd' ? UiState::Disabled : UiState::Normal);
    // The casts keep the low byte: for ff8040 the shift by 8 leaves ff80, which becomes 80.
    // Opacity is fixed at 255, as names carry none.
    s.colour = {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                static_cast<std::uint8_t>(rgb), 255};
    // Written only after the checks pass, so a rejected name leaves the caller's spec unchanged.
    spec = s;
    return true;
}

// Makes a fresh texture on each call and doesn't touch the kept map; null when a side is outside
// 1..kMaxSide.
std::shared_ptr<Texture2D> UiPictures::Draw(const UiPictureSpec& s) {
    if (s.width < 1 || s.height < 1 || s.width > kMaxSide || s.height > kMaxSide) return nullptr;
    auto t = std::make_shared<Texture2D>(s.width, s.height, Name(s));
    switch (s.shape) {
        case UiShape::Button: DrawButton(*t, s); break;
        case UiShape::Card: DrawCard(*t, s); break;
        case UiShape::Pill: DrawPill(*t, s); break;
        case UiShape::Sign: DrawSign(*t, s); break;
        case UiShape::Wood: DrawWood(*t, s); break;
        case UiShape::Round:
        case UiShape::CardFace: DrawRound(*t, s); break;
    }
    return t;
}

// Repeated calls with a name return the same shared texture. The key is the text as given, so hex
// digits in capitals make a separate entry. A name that fails to parse isn't remembered and gives
// null each time.
std::shared_ptr<Texture2D> UiPictures::Find(const std::string& name) {
    auto& kept = Kept();
    if (auto it = kept.find(name); it != kept.end()) return it->second;
    UiPictureSpec spec;
    if (!Parse(name, spec)) return nullptr;
    auto picture = Draw(spec);
    if (picture) kept[name] = picture;
    return picture;
}

int UiPictures::Count() { return static_cast<int>(Kept().size()); }

// True for a well-formed name that Find has not drawn yet; false when it is already kept or
// malformed. It draws nothing itself.
bool UiPictures::IsWaiting(const std::string& name) {
    UiPictureSpec spec;
    return !Kept().count(name) && Parse(name, spec);
}

// How far the face's centre lies above the picture's centre. At height 100 the resting face spans
// 1 to 88, centred on 44.5, so the lift is 5.5; pressed, it is 0.5. The width and radius passed
// are placeholders that don't affect lip, gap or sink.
float UiPictures::FaceLift(int height, UiState state) {
    const ButtonGeometry g = ButtonLayout(std::max(height, 1), std::max(height, 1), 0, state);
    return (g.lip + g.gap) * 0.5f - g.sink;
}

Color UiPictures::FaceColour(const Color& base, UiState state) {
    switch (state) {
        case UiState::Normal: return base;
        case UiState::Pressed: return {base.r * 0.86f, base.g * 0.86f, base.b * 0.86f, base.a};
        case UiState::Disabled: {
            const float grey = 0.30f * base.r + 0.59f * base.g + 0.11f * base.b;
            // Grey, and lighter than a dark colour would be, so dark words stay readable on it.
            const float v = 0.76f + 0.12f * grey;
            // Keeps 12 percent of the difference from the base colour, so a hint of hue remains.
            // Black gives v 0.76 and ends near 0.67; white gives v 0.88 and ends near 0.89.
            return {v + (base.r - v) * 0.12f, v + (base.g - v) * 0.12f, v + (base.b - v) * 0.12f, base.a};
        }
    }
    return base;
}

}  // namespace engine
