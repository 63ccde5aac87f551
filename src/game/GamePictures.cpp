#include "game/GamePictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "game/GameSprites.h"
#include "game/VectorPicture.h"
#include "platform/core/Scene.h"
#include "platform/render/Texture2D.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Screen.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

using engine::Color;
using engine::Vec2;
using Polygon = VectorPicture::Polygon;
constexpr auto RoundRect = &VectorPicture::RoundRect;

namespace {

constexpr float kPi = 3.14159265f;

// The palette every picture draws from: warm wood, honey gold, soft ink.
const Color kInk{0.30f, 0.17f, 0.10f, 1.0f};
const Color kGoldDark{0.82f, 0.52f, 0.10f, 1.0f};
const Color kGold{1.00f, 0.78f, 0.22f, 1.0f};
const Color kGoldLight{1.00f, 0.92f, 0.55f, 1.0f};
const Color kWood{0.66f, 0.38f, 0.18f, 1.0f};
const Color kWoodDark{0.45f, 0.24f, 0.11f, 1.0f};
const Color kWoodLight{0.80f, 0.52f, 0.27f, 1.0f};
const Color kCream{1.00f, 0.96f, 0.86f, 1.0f};
const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
// Partly transparent, so the cheeks take on some of each customer's skin tone.
const Color kBlush{0.96f, 0.50f, 0.48f, 0.55f};

// Scales the colour and leaves alpha alone. Nothing is clamped; the callers here pass factors
// below 1, which darken.
Color Shade(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// The side in pixels of a square picture whose drawer does not say: the
// picture table sets it to the side the picture is shown at.
int g_squareSize = GamePictures::kSize;

// Draws in a unit square, y up. A wide canvas is one unit across and as many
// units high as keeps circles round.
class Canvas {
public:
    explicit Canvas(const std::string& name) : Canvas(name, g_squareSize, g_squareSize) {}
    Canvas(const std::string& name, int size) : Canvas(name, size, size) {}
    Canvas(const std::string& name, int width, int height)
        : picture_(VectorPicture::Make(width, height, name, Color::Clear())),
          top_(static_cast<float>(height) / static_cast<float>(width)) {}
    float Top() const { return top_; }
    std::shared_ptr<engine::Texture2D> Done() {
        picture_->Apply();
        return picture_;
    }
    void Fill(const std::vector<Polygon>& shapes, const Color& c) {
        VectorPicture::Fill(*picture_, {0, 0}, {1, top_}, shapes, c);
    }
    void Fill(const Polygon& shape, const Color& c) { Fill(std::vector<Polygon>{shape}, c); }
    void Line(const Polygon& points, float width, const Color& c, bool closed = false) {
        VectorPicture::Stroke(*picture_, {0, 0}, {1, top_}, points, closed, width, c);
    }

private:
    std::shared_ptr<engine::Texture2D> picture_;
    float top_ = 1.0f;
};

// Points run counter-clockwise from the right-hand side. The first point is not repeated at the
// end, so a line drawn through them has to be marked closed.
Polygon Ellipse(Vec2 c, float rx, float ry, int segments = 40) {
    Polygon out;
    for (int i = 0; i < segments; ++i) {
        float a = 2.0f * kPi * i / segments;
        out.push_back(c + Vec2(std::cos(a) * rx, std::sin(a) * ry));
    }
    return out;
}

// Angles are in radians, 0 to the right and pi/2 up, so 0 to pi gives a dome. Both ends are
// included, which makes segments + 1 points. Filling an arc closes it with a straight edge between
// its ends.
Polygon Arc(Vec2 c, float rx, float ry, float from, float to, int segments = 16) {
    Polygon out;
    for (int i = 0; i <= segments; ++i) {
        float a = from + (to - from) * i / segments;
        out.push_back(c + Vec2(std::cos(a) * rx, std::sin(a) * ry));
    }
    return out;
}

// Lifts the points below minY up to it, which flattens the lower edge. The shoulders' ellipse
// would reach down to -0.16 and so ends flat at 0.05, the inner edge of the card.
Polygon ClampBelow(Polygon p, float minY) {
    for (auto& v : p) v.y = std::max(v.y, minY);
    return p;
}

// Positive angles turn counter-clockwise. Distances are kept because canvas units are equal in
// both directions.
Polygon Turn(Polygon p, Vec2 about, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    for (auto& v : p) {
        Vec2 d = v - about;
        v = about + Vec2(d.x * c - d.y * s, d.x * s + d.y * c);
    }
    return p;
}

// A soft drop shadow, then the shape with a darker rim.
void Badge(Canvas& k, const Color& c) {
    k.Fill(VectorPicture::Circle({0.5f, 0.47f}, 0.45f, 48), Color{0.25f, 0.12f, 0.05f, 0.25f});
    k.Fill(VectorPicture::Circle({0.5f, 0.52f}, 0.45f, 48), Shade(c, 0.78f));
    // The shadow sits below the rim and the face slightly above it, so the badge looks lit from
    // the top. DrawIcon centres its symbols on the face, at y 0.53.
    k.Fill(VectorPicture::Circle({0.5f, 0.53f}, 0.40f, 48), c);
    k.Fill(Ellipse({0.42f, 0.72f}, 0.16f, 0.08f), kWhite.WithAlpha(0.25f));
}

// ---- customers ----

enum class Hair { Short, Long, Bun, Curly, Bald, Spiky };

// The flags and the hat colour have defaults, so a table row can stop after the hair style.
struct Customer {
    Color background, skin, hair, shirt;
    Hair style;
    bool glasses = false;
    bool beard = false;
    bool hat = false;
    Color hatColor{};
};

// Row order decides the names: Drawers calls the first half Client1 onwards and the second half
// NewClient1 onwards, so inserting a row renames those after it. The values after the style are
// glasses, beard, hat and hat colour, which is why the row with a hat spells out two false flags
// first.
const Customer kCustomers[] = {
    {{1.00f, 0.82f, 0.55f, 1}, {0.98f, 0.80f, 0.64f, 1}, {0.45f, 0.26f, 0.12f, 1}, {0.25f, 0.55f, 0.80f, 1}, Hair::Short},
    {{0.98f, 0.70f, 0.62f, 1}, {0.80f, 0.56f, 0.40f, 1}, {0.18f, 0.10f, 0.06f, 1}, {0.95f, 0.55f, 0.20f, 1}, Hair::Long,
     true},
    {{0.72f, 0.86f, 0.62f, 1}, {0.99f, 0.85f, 0.72f, 1}, {0.92f, 0.55f, 0.20f, 1}, {0.60f, 0.35f, 0.70f, 1}, Hair::Bun},
    {{0.68f, 0.82f, 0.95f, 1}, {0.55f, 0.36f, 0.24f, 1}, {0.12f, 0.08f, 0.06f, 1}, {0.90f, 0.30f, 0.30f, 1}, Hair::Curly},
    {{1.00f, 0.88f, 0.45f, 1}, {0.96f, 0.76f, 0.60f, 1}, {0.60f, 0.58f, 0.55f, 1}, {0.30f, 0.55f, 0.35f, 1}, Hair::Bald,
     true, true},
    {{0.95f, 0.72f, 0.80f, 1}, {0.88f, 0.66f, 0.50f, 1}, {0.95f, 0.80f, 0.35f, 1}, {0.20f, 0.65f, 0.65f, 1}, Hair::Long},
    {{0.80f, 0.74f, 0.96f, 1}, {0.70f, 0.48f, 0.33f, 1}, {0.25f, 0.15f, 0.10f, 1}, {0.98f, 0.75f, 0.25f, 1}, Hair::Spiky,
     false, false, true, {0.85f, 0.25f, 0.25f, 1}},
    {{0.66f, 0.90f, 0.86f, 1}, {0.99f, 0.86f, 0.76f, 1}, {0.70f, 0.30f, 0.15f, 1}, {0.40f, 0.40f, 0.85f, 1}, Hair::Curly,
     true},
};

// Paints from back to front, so the order of the steps decides what covers what: card, rays, hair
// behind the head, body, head, beard, top hair, hat and finally the face. Nearly all of the head's
// parts are placed relative to its centre, so they move with it.
std::shared_ptr<engine::Texture2D> DrawCustomer(const std::string& name, const Customer& c) {
    Canvas k(name);
    const Vec2 head{0.5f, 0.54f};
    const float rx = 0.21f, ry = 0.23f;
    k.Fill(RoundRect({0.03f, 0.03f}, {0.97f, 0.97f}, 0.16f), Shade(c.background, 0.85f));
    k.Fill(RoundRect({0.05f, 0.05f}, {0.95f, 0.95f}, 0.14f), c.background);
    // Sun rays behind the customer, as on the finish screen.
    for (int i = 0; i < 8; ++i) {
        float a = kPi * 2.0f * i / 8.0f;
        Polygon ray{head, head + Vec2(std::cos(a - 0.18f), std::sin(a - 0.18f)) * 0.7f,
                    head + Vec2(std::cos(a + 0.18f), std::sin(a + 0.18f)) * 0.7f};
        // The rays reach 0.7 from the head, past the card's edge. Pulling their corners back to
        // between 0.07 and 0.93 keeps them inside the border.
        for (auto& v : ray) v = glm::clamp(v, Vec2(0.07f), Vec2(0.93f));
        k.Fill(ray, kWhite.WithAlpha(0.18f));
    }
    // Long hair is painted twice: this larger ellipse shows round the sides of the head, and the
    // cap in the switch below covers the top.
    if (c.style == Hair::Long) k.Fill(ClampBelow(Ellipse(head + Vec2(0, -0.02f), rx + 0.06f, ry + 0.07f), 0.2f), c.hair);
    // Shoulders and neck.
    k.Fill(ClampBelow(Ellipse({0.5f, 0.06f}, 0.34f, 0.22f), 0.05f), c.shirt);
    k.Fill(Polygon{{0.42f, 0.28f}, {0.5f, 0.2f}, {0.58f, 0.28f}}, Shade(c.shirt, 0.75f));
    k.Fill(VectorPicture::Rect({0.445f, 0.24f}, {0.555f, 0.36f}), Shade(c.skin, 0.88f));
    // Ears, head.
    for (float x : {-1.0f, 1.0f}) k.Fill(VectorPicture::Circle(head + Vec2(x * rx, -0.01f), 0.045f, 20), Shade(c.skin, 0.93f));
    k.Fill(Ellipse(head, rx, ry), c.skin);
    k.Line(Ellipse(head, rx, ry), 0.012f, Shade(c.skin, 0.75f), true);
    if (c.beard) {
        // Angles from 1.05 to 1.95 pi make the lower part of the face, a little wider than the
        // head so no skin shows at the rim. The fill closes straight across at about y 0.52,
        // through the eyes, which are painted later and so stay whole.
        Polygon beard = Arc(head + Vec2(0, 0.02f), rx + 0.005f, ry + 0.02f, kPi * 1.05f, kPi * 1.95f, 20);
        k.Fill(beard, c.hair);
        k.Fill(Ellipse(head + Vec2(0, -0.09f), 0.07f, 0.035f), c.skin);  // the mouth shows through
    }
    // Hair on top.
    switch (c.style) {
        case Hair::Short:
        case Hair::Long:
        case Hair::Bun: {
            // The arc goes slightly past a half circle on both sides. The extra point pulls the
            // closing edge up to (0.40, 0.66), so the forehead shows and the fringe parts left of
            // the middle.
            Polygon cap = Arc(head + Vec2(0, 0.03f), rx + 0.02f, ry + 0.0f, -0.1f, kPi + 0.1f, 24);
            cap.push_back(head + Vec2(-0.1f, 0.12f));
            k.Fill(cap, c.hair);
            if (c.style == Hair::Bun) k.Fill(VectorPicture::Circle(head + Vec2(0, ry + 0.06f), 0.085f, 28), c.hair);
            break;
        }
        case Hair::Curly:
            // Nine overlapping curls follow the top of the head; the dome after them fills the
            // space between.
            for (int i = 0; i <= 8; ++i) {
                float a = -0.15f + (kPi + 0.3f) * i / 8.0f;
                k.Fill(VectorPicture::Circle(head + Vec2(std::cos(a) * rx, std::sin(a) * ry + 0.03f), 0.065f, 20), c.hair);
            }
            k.Fill(Arc(head + Vec2(0, 0.05f), rx, ry * 0.9f, 0.0f, kPi, 20), c.hair);
            break;
        case Hair::Spiky: {
            Polygon spikes;
            for (int i = 0; i <= 10; ++i) {
                float a = -0.1f + (kPi + 0.2f) * i / 10.0f;
                // Even points lie just inside the head's outline and odd ones a quarter outside
                // it, so the eleven points make five spikes.
                float r = (i % 2) ? 1.25f : 0.95f;
                spikes.push_back(head + Vec2(std::cos(a) * rx * r, std::sin(a) * ry * r + 0.04f));
            }
            k.Fill(spikes, c.hair);
            break;
        }
        case Hair::Bald:
            for (float x : {-1.0f, 1.0f})
                k.Fill(Ellipse(head + Vec2(x * (rx - 0.02f), 0.05f), 0.035f, 0.07f), c.hair);
            break;
    }
    // Painted after the hair, so it hides the spikes beneath it: the crown ends 0.37 above the
    // head's centre, while the tallest spike reaches about 0.33.
    if (c.hat) {
        k.Fill(Ellipse(head + Vec2(0, ry - 0.03f), rx + 0.1f, 0.04f), Shade(c.hatColor, 0.8f));
        k.Fill(RoundRect(head + Vec2(-rx + 0.03f, ry - 0.03f), head + Vec2(rx - 0.03f, ry + 0.14f), 0.05f), c.hatColor);
        k.Fill(VectorPicture::Rect(head + Vec2(-rx + 0.03f, ry), head + Vec2(rx - 0.03f, ry + 0.035f)), kCream);
    }
    // The face: cheeks, eyes with a sparkle, a wide smile.
    for (float x : {-1.0f, 1.0f}) {
        k.Fill(VectorPicture::Circle(head + Vec2(x * 0.12f, -0.07f), 0.04f, 20), kBlush);
        k.Fill(Ellipse(head + Vec2(x * 0.08f, 0.0f), 0.026f, 0.034f, 20), kInk);
        // The sideways shift is not mirrored by x, so both eyes catch the light from the same
        // side.
        k.Fill(VectorPicture::Circle(head + Vec2(x * 0.08f + 0.01f, 0.014f), 0.009f, 12), kWhite);
        k.Line(Arc(head + Vec2(x * 0.08f, 0.06f), 0.035f, 0.015f, 0.3f, kPi - 0.3f, 8), 0.012f, Shade(c.hair, 0.9f));
    }
    if (c.glasses)
        for (float x : {-1.0f, 1.0f}) k.Line(VectorPicture::Circle(head + Vec2(x * 0.085f, 0.0f), 0.055f, 24), 0.014f, kInk, true);
    if (c.glasses) k.Line({head + Vec2(-0.03f, 0.01f), head + Vec2(0.03f, 0.01f)}, 0.012f, kInk);
    // The arc lies below its centre, which turns the ends up. The same points filled make the open
    // mouth, and a last line between the two ends draws the upper lip.
    Polygon smile = Arc(head + Vec2(0, -0.04f), 0.085f, 0.07f, kPi * 1.15f, kPi * 1.85f, 14);
    Polygon mouth = smile;
    mouth.push_back(smile.front());
    k.Fill(mouth, Color{0.70f, 0.20f, 0.22f, 1});
    k.Line(smile, 0.016f, kInk);
    k.Line({smile.front(), smile.back()}, 0.014f, kInk);
    return k.Done();
}

// ---- chests ----

void ChestBody(Canvas& k) {
    // Shared by the three chest pictures. The front reaches up to y 0.56, the height the lid and
    // the treasure are placed against.
    k.Fill(Ellipse({0.5f, 0.12f}, 0.42f, 0.05f), Color{0.2f, 0.1f, 0.04f, 0.3f});
    k.Fill(RoundRect({0.1f, 0.12f}, {0.9f, 0.56f}, 0.04f), kWoodDark);
    k.Fill(RoundRect({0.12f, 0.14f}, {0.88f, 0.54f}, 0.03f), kWood);
    for (float y : {0.27f, 0.41f}) k.Fill(VectorPicture::Rect({0.12f, y}, {0.88f, y + 0.015f}), kWoodDark);
    for (float x : {0.2f, 0.72f}) {
        k.Fill(VectorPicture::Rect({x, 0.12f}, {x + 0.08f, 0.56f}), kGoldDark);
        k.Fill(VectorPicture::Rect({x + 0.015f, 0.12f}, {x + 0.065f, 0.56f}), kGold);
    }
}

// With no lift the lid starts at y 0.55 and overlaps the front by 0.01, so no gap shows. A lift of
// 0.07 starts it at 0.62 and leaves a gap for the light.
void ChestLid(Canvas& k, float lift) {
    const float y0 = 0.55f + lift;
    // The arc runs from right to left, so the left lower corner has to be added before the right
    // one; swapped, the outline would cross itself.
    Polygon lid = Arc({0.5f, y0 + 0.1f}, 0.4f, 0.13f, 0.0f, kPi, 20);
    lid.push_back({0.1f, y0});
    lid.push_back({0.9f, y0});
    k.Fill(lid, kWoodDark);
    Polygon inner = Arc({0.5f, y0 + 0.1f}, 0.38f, 0.11f, 0.0f, kPi, 20);
    inner.push_back({0.12f, y0 + 0.02f});
    inner.push_back({0.88f, y0 + 0.02f});
    k.Fill(inner, kWoodLight);
    for (float x : {0.2f, 0.72f}) {
        Polygon band{{x, y0}, {x + 0.08f, y0}, {x + 0.08f, y0 + 0.19f}, {x, y0 + 0.2f}};
        k.Fill(band, kGold);
    }
}

void ChestLock(Canvas& k, float y) {
    k.Fill(RoundRect({0.42f, y - 0.07f}, {0.58f, y + 0.07f}, 0.03f), kGoldDark);
    k.Fill(RoundRect({0.435f, y - 0.055f}, {0.565f, y + 0.055f}, 0.025f), kGold);
    k.Fill(VectorPicture::Circle({0.5f, y + 0.01f}, 0.018f, 12), kInk);
    k.Fill(Polygon{{0.49f, y + 0.0f}, {0.51f, y + 0.0f}, {0.515f, y - 0.035f}, {0.485f, y - 0.035f}}, kInk);
}

void Glow(Canvas& k, Vec2 from, float spread, float length, int rays) {
    for (int i = 0; i < rays; ++i) {
        // The rays fan evenly around straight up, with spread as the full angle in radians. Seven
        // rays with a spread of 1.6 put ray 3 upright and the outer two about 0.69 to each side.
        // Using the middle of each share keeps the fan symmetrical for odd and even counts.
        float a = kPi * 0.5f + spread * ((i + 0.5f) / rays - 0.5f);
        Polygon ray{from + Vec2(-0.03f, 0), from + Vec2(std::cos(a - 0.07f), std::sin(a - 0.07f)) * length,
                    from + Vec2(std::cos(a + 0.07f), std::sin(a + 0.07f)) * length, from + Vec2(0.03f, 0)};
        k.Fill(ray, kGoldLight.WithAlpha(0.55f));
    }
}

// The rim, face and shine scale with the radius, so one routine serves the chest's treasure and
// the heap.
void CoinAt(Canvas& k, Vec2 c, float r) {
    k.Fill(VectorPicture::Circle(c, r, 28), kGoldDark);
    k.Fill(VectorPicture::Circle(c + Vec2(0, 0.004f), r * 0.8f, 28), kGold);
    k.Fill(Ellipse(c + Vec2(-r * 0.25f, r * 0.3f), r * 0.35f, r * 0.18f, 16), kGoldLight);
}

// Stage 2 is open and 1 is opening; any other value draws the closed chest.
std::shared_ptr<engine::Texture2D> DrawChest(const std::string& name, int stage) {
    Canvas k(name);
    if (stage == 2) {
        // Open: the lid stands back, the treasure shines out.
        Polygon lidBack = RoundRect({0.12f, 0.5f}, {0.88f, 0.86f}, 0.06f);
        k.Fill(lidBack, kWoodDark);
        k.Fill(RoundRect({0.15f, 0.53f}, {0.85f, 0.83f}, 0.05f), Shade(kWood, 0.7f));
        Glow(k, {0.5f, 0.56f}, 1.6f, 0.5f, 7);
        // The light and both rows of coins are painted before the front, which then hides their
        // lower parts so they seem to lie inside. The coins' heights alternate between 0.56 and
        // 0.59 to look loosely piled.
        for (int i = 0; i < 6; ++i) CoinAt(k, {0.2f + 0.12f * i, 0.56f + 0.03f * (i % 2)}, 0.07f);
        for (int i = 0; i < 4; ++i) CoinAt(k, {0.3f + 0.13f * i, 0.63f}, 0.065f);
        ChestBody(k);
        ChestLock(k, 0.46f);
    } else if (stage == 1) {
        // Opening: the lid lifts and light escapes through the gap.
        ChestBody(k);
        Glow(k, {0.5f, 0.56f}, 2.4f, 0.45f, 6);
        // A bright strip fills most of the gap between the front, ending at 0.56, and the lid
        // raised to 0.62. The lid is painted afterwards and covers the rays behind it.
        k.Fill(VectorPicture::Rect({0.12f, 0.55f}, {0.88f, 0.6f}), kGoldLight);
        ChestLid(k, 0.07f);
        ChestLock(k, 0.46f);
    } else {
        ChestBody(k);
        ChestLid(k, 0.0f);
        ChestLock(k, 0.55f);
    }
    return k.Done();
}

// ---- prizes, coin, key, icons ----

std::shared_ptr<engine::Texture2D> DrawCoinHeap(const std::string& name) {
    Canvas k(name);
    k.Fill(Ellipse({0.5f, 0.12f}, 0.42f, 0.06f), Color{0.2f, 0.1f, 0.04f, 0.25f});
    Glow(k, {0.5f, 0.3f}, 2.2f, 0.62f, 7);
    const int rows[] = {5, 4, 3, 2, 1};
    for (int row = 0; row < 5; ++row)
        for (int i = 0; i < rows[row]; ++i) {
            // Centres each row: the bottom row of five runs from x 0.18 to 0.82, and the single
            // top coin sits at 0.5. Rows rise by 0.13 while a coin is 0.2 high, so each row
            // overlaps the one below it.
            float x = 0.5f + (i - (rows[row] - 1) * 0.5f) * 0.16f;
            CoinAt(k, {x, 0.2f + row * 0.13f}, 0.1f);
        }
    return k.Done();
}

std::shared_ptr<engine::Texture2D> DrawCoin(const std::string& name) {
    Canvas k(name);
    k.Fill(VectorPicture::Circle({0.5f, 0.46f}, 0.44f, 48), Color{0.3f, 0.15f, 0.02f, 0.25f});
    k.Fill(VectorPicture::Circle({0.5f, 0.5f}, 0.44f, 48), kGoldDark);
    k.Fill(VectorPicture::Circle({0.5f, 0.52f}, 0.38f, 48), kGold);
    k.Line(VectorPicture::Circle({0.5f, 0.52f}, 0.3f, 40), 0.025f, kGoldDark, true);
    Polygon star;
    for (int i = 0; i < 10; ++i) {
        float a = kPi * 0.5f + kPi * i / 5.0f;
        // Ten points, 36 degrees apart and starting straight up, alternate between tip and notch
        // and make a five-pointed star.
        float r = (i % 2) ? 0.08f : 0.19f;
        star.push_back(Vec2(0.5f, 0.51f) + Vec2(std::cos(a), std::sin(a)) * r);
    }
    k.Fill(star, kGoldLight);
    k.Fill(Ellipse({0.38f, 0.72f}, 0.1f, 0.05f), kWhite.WithAlpha(0.55f));
    return k.Done();
}

std::shared_ptr<engine::Texture2D> DrawKey(const std::string& name, int size) {
    Canvas k(name, size);
    const Vec2 c{0.5f, 0.5f};
    const float turn = 0.6f;
    auto shapes = [&](float grow) {
        std::vector<Polygon> out;
        out.push_back(Turn(VectorPicture::Circle({0.3f, 0.5f}, 0.17f + grow, 32), c, turn));
        out.push_back(Turn(VectorPicture::Circle({0.3f, 0.5f}, 0.08f - grow, 24), c, turn));  // the hole
        return out;
    };
    auto bits = [&](float grow) {
        std::vector<Polygon> out;
        out.push_back(Turn(VectorPicture::Rect({0.44f, 0.46f - grow}, {0.9f + grow, 0.54f + grow}), c, turn));
        out.push_back(Turn(VectorPicture::Rect({0.72f - grow, 0.34f - grow}, {0.78f + grow, 0.47f}), c, turn));
        out.push_back(Turn(VectorPicture::Rect({0.83f - grow, 0.37f - grow}, {0.89f + grow, 0.47f}), c, turn));
        return out;
    };
    // An ink edge first, so the key stands out on gold as well as on wood.
    k.Fill(shapes(0.045f), kInk.WithAlpha(0.85f));
    for (const auto& b : bits(0.04f)) k.Fill(b, kInk.WithAlpha(0.85f));
    k.Fill(shapes(0.025f), kGoldDark);
    for (const auto& b : bits(0.02f)) k.Fill(b, kGoldDark);
    k.Fill(shapes(0.0f), kGold);
    for (const auto& b : bits(0.0f)) k.Fill(b, kGold);
    k.Fill(Turn(Ellipse({0.25f, 0.6f}, 0.05f, 0.025f), c, turn), kGoldLight);
    // A line of light along the shaft and a shadow under the ring's hole.
    k.Fill(Turn(VectorPicture::Rect({0.46f, 0.515f}, {0.88f, 0.53f}), c, turn), kGoldLight.WithAlpha(0.8f));
    k.Line(Turn(Arc({0.3f, 0.5f}, 0.08f, 0.08f, kPi * 0.1f, kPi * 0.9f, 12), c, turn), 0.02f, kGoldDark);
    return k.Done();
}

// The badge of a held key: a golden pill, lit along its top, with a darker rim.
std::shared_ptr<engine::Texture2D> DrawKeyBadge(const std::string& name, int w, int h) {
    Canvas k(name, w, h);
    const float top = k.Top();
    k.Fill(RoundRect({0.005f, 0.0f}, {0.995f, top - 0.01f}, top * 0.5f), Color{0.2f, 0.1f, 0.04f, 0.3f});
    k.Fill(RoundRect({0.005f, 0.01f}, {0.995f, top}, top * 0.5f), kGoldDark);
    k.Fill(RoundRect({0.012f, 0.02f}, {0.988f, top - 0.008f}, top * 0.45f), kGold);
    k.Fill(RoundRect({0.04f, top * 0.55f}, {0.96f, top - 0.02f}, top * 0.2f), kGoldLight.WithAlpha(0.6f));
    return k.Done();
}

// Light from the upper left: a soft highlight down the left of a round body
// and a shade down its right, in strips that fade toward the middle.
void RoundShading(Canvas& k, Vec2 lo, Vec2 hi, float r, float highlight, float shade) {
    const float w = hi.x - lo.x;
    for (int i = 0; i < 4; ++i) {
        const float f = static_cast<float>(i) / 4.0f;
        Polygon left = RoundRect({lo.x + w * (0.08f + 0.03f * f), lo.y + r * 0.6f},
                                 {lo.x + w * (0.3f - 0.04f * f), hi.y - r * 0.6f}, w * 0.1f);
        k.Fill(left, kWhite.WithAlpha(highlight * 0.3f));
        Polygon right = RoundRect({hi.x - w * (0.3f - 0.05f * f), lo.y}, {hi.x, hi.y}, r);
        k.Fill(right, Color{0.1f, 0.05f, 0.02f, shade * 0.3f});
    }
}

std::shared_ptr<engine::Texture2D> DrawSprayCan(const std::string& name, const Color& body, const Color& cap, int size) {
    Canvas k(name, size);
    const float line = 0.012f;
    k.Fill(Ellipse({0.5f, 0.1f}, 0.24f, 0.045f), Color{0.2f, 0.1f, 0.04f, 0.3f});
    // The can: body and domed shoulder, an ink outline round both.
    const Vec2 lo{0.3f, 0.1f}, hi{0.7f, 0.64f};
    Polygon can = RoundRect(lo, hi, 0.05f);
    Polygon shoulder = Arc({0.5f, 0.62f}, 0.2f, 0.1f, 0.0f, kPi, 20);
    k.Fill(std::vector<Polygon>{can}, Shade(body, 0.62f));
    k.Fill(shoulder, Shade(body, 0.62f));
    k.Fill(RoundRect(lo + Vec2(line), hi - Vec2(line, 0.0f), 0.045f), body);
    k.Fill(Arc({0.5f, 0.62f}, 0.2f - line, 0.1f - line, 0.0f, kPi, 20), Shade(body, 1.08f));
    RoundShading(k, lo + Vec2(line), hi - Vec2(line, 0.0f), 0.045f, 0.9f, 0.55f);
    // The label: cream, with the three dots of colour the can sprays.
    k.Fill(VectorPicture::Rect({lo.x + line, 0.29f}, {hi.x - line, 0.47f}), kCream);
    k.Fill(VectorPicture::Rect({lo.x + line, 0.29f}, {hi.x - line, 0.3f}), Shade(body, 0.7f));
    k.Fill(VectorPicture::Rect({lo.x + line, 0.46f}, {hi.x - line, 0.47f}), Shade(body, 0.7f));
    const Color dots[] = {{0.25f, 0.6f, 0.85f, 1}, {0.98f, 0.8f, 0.25f, 1}, {0.4f, 0.75f, 0.35f, 1}};
    for (int i = 0; i < 3; ++i) k.Fill(VectorPicture::Circle({0.42f + 0.08f * i, 0.38f}, 0.035f, 20), dots[i]);
    k.Fill(VectorPicture::Rect({hi.x - 0.1f, 0.29f}, {hi.x - line, 0.47f}), Color{0.1f, 0.05f, 0.02f, 0.12f});
    // A bright glint at the top left of the shoulder and a ring at the base.
    k.Fill(Ellipse({0.4f, 0.66f}, 0.05f, 0.022f, 20), kWhite.WithAlpha(0.6f));
    k.Fill(VectorPicture::Rect({lo.x, 0.1f}, {hi.x, 0.125f}), Shade(body, 0.55f));
    // The cap, a metal neck under it and the nozzle.
    k.Fill(VectorPicture::Rect({0.44f, 0.69f}, {0.56f, 0.73f}), Color{0.55f, 0.55f, 0.58f, 1});
    k.Fill(RoundRect({0.4f, 0.72f}, {0.6f, 0.84f}, 0.035f), Shade(cap, 0.6f));
    k.Fill(RoundRect({0.41f, 0.73f}, {0.59f, 0.83f}, 0.03f), cap);
    RoundShading(k, {0.41f, 0.73f}, {0.59f, 0.83f}, 0.03f, 0.8f, 0.5f);
    k.Fill(RoundRect({0.46f, 0.83f}, {0.56f, 0.89f}, 0.015f), Color{0.35f, 0.35f, 0.38f, 1});
    k.Fill(VectorPicture::Rect({0.56f, 0.855f}, {0.6f, 0.875f}), Color{0.25f, 0.25f, 0.28f, 1});
    // A puff of paint from the nozzle.
    const Vec2 mist[] = {{0.66f, 0.88f}, {0.74f, 0.9f}, {0.8f, 0.85f}, {0.72f, 0.83f}, {0.84f, 0.93f}, {0.88f, 0.8f}};
    for (int i = 0; i < 6; ++i) {
        const float r = 0.02f + 0.008f * (i % 3);
        k.Fill(VectorPicture::Circle(mist[i], r, 16), Shade(body, 0.8f).WithAlpha(0.75f));
        k.Fill(VectorPicture::Circle(mist[i] + Vec2(-r * 0.3f, r * 0.3f), r * 0.45f, 12), kWhite.WithAlpha(0.35f));
    }
    return k.Done();
}

// A flat paintbrush lying at a slant: a lacquered handle, a metal ferrule and
// bristles whose tip fades the softer the brush.
std::shared_ptr<engine::Texture2D> DrawBrush(const std::string& name, const Color& handle, float hardness, int size) {
    Canvas k(name, size);
    const Vec2 c{0.5f, 0.5f};
    const float turn = -kPi * 0.25f;
    hardness = std::clamp(hardness, 0.0f, 1.0f);
    auto put = [&](const Polygon& p, const Color& col) { k.Fill(Turn(p, c, turn), col); };
    // Shadow under the whole brush.
    k.Fill(Turn(RoundRect({0.44f, 0.02f}, {0.6f, 0.95f}, 0.07f), c + Vec2(0.03f, -0.04f), turn),
           Color{0.2f, 0.1f, 0.04f, 0.2f});
    // The handle: dark edge, lacquer, a long highlight, a hole for hanging.
    put(RoundRect({0.445f, 0.02f}, {0.555f, 0.55f}, 0.055f), Shade(handle, 0.6f));
    put(RoundRect({0.455f, 0.03f}, {0.545f, 0.54f}, 0.045f), handle);
    put(RoundRect({0.465f, 0.08f}, {0.485f, 0.5f}, 0.01f), kWhite.WithAlpha(0.45f));
    put(RoundRect({0.515f, 0.05f}, {0.545f, 0.52f}, 0.015f), Color{0.1f, 0.05f, 0.02f, 0.2f});
    put(VectorPicture::Circle({0.5f, 0.1f}, 0.018f, 16), Shade(handle, 0.45f));
    // The ferrule: a metal sleeve with two crimps.
    const Color metal{0.72f, 0.74f, 0.78f, 1.0f};
    put(RoundRect({0.405f, 0.53f}, {0.595f, 0.69f}, 0.02f), Shade(metal, 0.6f));
    put(RoundRect({0.415f, 0.54f}, {0.585f, 0.68f}, 0.015f), metal);
    put(VectorPicture::Rect({0.425f, 0.55f}, {0.455f, 0.67f}), kWhite.WithAlpha(0.6f));
    put(VectorPicture::Rect({0.545f, 0.55f}, {0.585f, 0.67f}), Color{0.1f, 0.1f, 0.15f, 0.25f});
    for (float y : {0.575f, 0.645f}) put(VectorPicture::Rect({0.415f, y}, {0.585f, y + 0.012f}), Shade(metal, 0.7f));
    // The bristles, wood-brown at the root, dipped in paint at the tip.
    const Color hair{0.72f, 0.55f, 0.35f, 1.0f};
    const Color paint{0.92f, 0.36f, 0.24f, 1.0f};
    Polygon bristles{{0.41f, 0.69f}, {0.59f, 0.69f}, {0.61f, 0.8f}, {0.57f, 0.92f}, {0.5f, 0.98f}, {0.43f, 0.92f}, {0.39f, 0.8f}};
    put(bristles, Shade(hair, 0.7f));
    Polygon inner{{0.42f, 0.7f}, {0.58f, 0.7f}, {0.595f, 0.8f}, {0.56f, 0.91f}, {0.5f, 0.96f}, {0.44f, 0.91f}, {0.405f, 0.8f}};
    put(inner, hair);
    // The paint on the tip: a hard brush holds it in one crisp band; a soft one
    // in layers that climb from the tip, fading as they go, so its edge blurs.
    const int layers = hardness > 0.7f ? 1 : 4;
    const float reach = 0.84f - 0.08f * (1.0f - hardness);  // where the highest layer starts
    for (int i = 0; i < layers; ++i) {
        const float y = layers == 1 ? reach : reach + (0.86f - reach) * i / (layers - 1);
        Polygon tip{{0.405f, y - 0.02f}, {0.595f, y - 0.02f}, {0.57f, 0.9f}, {0.5f, 0.965f}, {0.43f, 0.9f}};
        put(tip, paint.WithAlpha(layers == 1 ? 1.0f : 0.4f));
    }
    // A few hairs and a shine along the bristles.
    for (float x : {0.46f, 0.5f, 0.54f})
        put(Polygon{{x - 0.004f, 0.71f}, {x + 0.004f, 0.71f}, {x + 0.002f, 0.9f}, {x - 0.002f, 0.9f}},
            Shade(hair, 0.6f).WithAlpha(0.6f));
    put(Ellipse({0.45f, 0.78f}, 0.012f, 0.05f, 12), kWhite.WithAlpha(0.35f));
    return k.Done();
}

// ---- an order's stars ----

Polygon StarShape(Vec2 c, float outer, float inner) {
    Polygon star;
    for (int i = 0; i < 10; ++i) {
        const float a = kPi * 0.5f + kPi * i / 5.0f;
        star.push_back(c + Vec2(std::cos(a), std::sin(a)) * ((i % 2) ? inner : outer));
    }
    return star;
}

constexpr Vec2 kStarCentre{0.5f, 0.48f};
constexpr float kStarOuter = 0.4f, kStarInner = 0.19f;

// A wooden plate with a star pressed into it: the shadowed top edge of the
// hollow and its lit lower edge make it read as a socket.
std::shared_ptr<engine::Texture2D> DrawStarSlot(const std::string& name, int w, int h) {
    Canvas k(name, w, h);
    k.Fill(VectorPicture::Circle({0.5f, 0.47f}, 0.48f, 48), Color{0.2f, 0.1f, 0.04f, 0.25f});
    k.Fill(VectorPicture::Circle({0.5f, 0.5f}, 0.48f, 48), kWoodDark);
    k.Fill(VectorPicture::Circle({0.5f, 0.5f}, 0.45f, 48), Shade(kWood, 0.9f));
    k.Fill(Ellipse({0.4f, 0.72f}, 0.18f, 0.07f), kWhite.WithAlpha(0.12f));
    k.Fill(StarShape(kStarCentre + Vec2(0.0f, -0.015f), kStarOuter, kStarInner), Shade(kWoodLight, 1.05f));
    k.Fill(StarShape(kStarCentre + Vec2(0.0f, 0.01f), kStarOuter * 0.98f, kStarInner * 0.98f), Shade(kWoodDark, 0.7f));
    k.Fill(StarShape(kStarCentre, kStarOuter * 0.93f, kStarInner * 0.93f), Shade(kWoodDark, 0.85f));
    return k.Done();
}

// The star won: gold with a darker rim, a lit upper half and a glint.
std::shared_ptr<engine::Texture2D> DrawStarGold(const std::string& name, int w, int h) {
    Canvas k(name, w, h);
    k.Fill(StarShape(kStarCentre, kStarOuter, kStarInner), kGoldDark);
    k.Fill(StarShape(kStarCentre + Vec2(0.0f, 0.005f), kStarOuter * 0.88f, kStarInner * 0.88f), kGold);
    // The upper left faces of each point catch the light.
    Polygon lit{kStarCentre};
    for (int i = 0; i <= 5; ++i) {
        const float a = kPi * 0.5f + kPi * i / 5.0f;
        lit.push_back(kStarCentre + Vec2(std::cos(a), std::sin(a)) * ((i % 2) ? kStarInner : kStarOuter) * 0.86f);
    }
    k.Fill(lit, kGoldLight.WithAlpha(0.7f));
    k.Fill(Ellipse({0.4f, 0.63f}, 0.06f, 0.03f, 16), kWhite.WithAlpha(0.8f));
    return k.Done();
}

// ---- the paint strip's can ----

// Lengths on a can picture are in canvas units of the strip; the picture is one can-width across.
constexpr float kCanW = GamePictures::kPaintCanSize.x;
float CanU(float units) { return units / kCanW; }

// The can's outline, or a line `inset` canvas units inside it.
Polygon CanBody(float top, float inset = 0.0f) {
    return RoundRect({CanU(6.0f + inset), CanU(4.0f + inset)}, {CanU(74.0f - inset), top - CanU(50.0f + inset)},
                     CanU(14.0f - inset));
}
Polygon CanShoulder(float top, float inset = 0.0f) {
    return Arc({0.5f, top - CanU(54.0f)}, CanU(34.0f - inset), CanU(14.0f - inset), 0.0f, kPi, 20);
}

// White, tinted by the colour: a faint glass inside a solid rim, so the can
// still shows its colour when there is no dye left in it.
std::shared_ptr<engine::Texture2D> DrawPaintCanBody(const std::string& name, int w, int h) {
    Canvas k(name, w, h);
    const float top = k.Top();
    // The glass: a shadowed hollow with only a breath of the colour, unlike
    // the bright dye (pale dyes too) that fills it.
    const Color hollow{0.42f, 0.42f, 0.42f, 0.2f};
    k.Fill(std::vector<Polygon>{CanBody(top)}, hollow);
    k.Fill(CanShoulder(top), hollow);
    // The rim, solid, in the colour, just inside the gloss's ink outline.
    k.Line(CanBody(top, 4.0f), CanU(5.0f), kWhite, true);
    k.Line(CanShoulder(top, 4.0f), CanU(5.0f), kWhite);
    return k.Done();
}

// White, tinted by the colour; a Filled image cuts it at the dye level.
std::shared_ptr<engine::Texture2D> DrawPaintCanDye(const std::string& name, int w, int h) {
    Canvas k(name, w, h);
    const float top = k.Top();
    k.Fill(RoundRect({0.0f, 0.0f}, {1.0f, top}, 0.2f), kWhite);
    // Round in the can: the dye deepens toward the right, away from the light.
    k.Fill(RoundRect({0.66f, 0.0f}, {1.0f, top}, 0.2f), Color{0.78f, 0.78f, 0.78f, 0.6f});
    k.Fill(RoundRect({0.84f, 0.0f}, {1.0f, top}, 0.16f), Color{0.7f, 0.7f, 0.7f, 0.6f});
    return k.Done();
}

// Untinted, over the glass and the dye: the ink outline, the glass's shine and
// shade, the metal base ring, the neck, the cap and the nozzle.
std::shared_ptr<engine::Texture2D> DrawPaintCanGloss(const std::string& name, int w, int h) {
    Canvas k(name, w, h);
    const float top = k.Top();
    const Color ink = kInk.WithAlpha(0.8f);
    const float lo = CanU(4.0f), hi = top - CanU(50.0f);
    // Shade down the right, a long shine down the left, a glint.
    k.Fill(RoundRect({CanU(56.0f), lo + CanU(4.0f)}, {CanU(70.0f), hi - CanU(4.0f)}, CanU(7.0f)),
           Color{0.05f, 0.02f, 0.0f, 0.18f});
    k.Fill(RoundRect({CanU(15.0f), lo + CanU(22.0f)}, {CanU(22.0f), hi - CanU(12.0f)}, CanU(3.5f)),
           kWhite.WithAlpha(0.55f));
    k.Fill(VectorPicture::Circle({CanU(19.0f), hi - CanU(5.0f)}, CanU(3.5f), 12), kWhite.WithAlpha(0.7f));
    // The base ring.
    const Color metal{0.7f, 0.72f, 0.76f, 1.0f};
    k.Fill(RoundRect({CanU(6.0f), lo}, {CanU(74.0f), lo + CanU(10.0f)}, CanU(5.0f)), Shade(metal, 0.8f));
    k.Fill(VectorPicture::Rect({CanU(10.0f), lo + CanU(5.0f)}, {CanU(70.0f), lo + CanU(7.0f)}), kWhite.WithAlpha(0.5f));
    // The outline round body and shoulder.
    k.Line(CanBody(top), CanU(3.0f), ink, true);
    k.Line(CanShoulder(top), CanU(3.0f), ink);
    // The neck, the cap, the nozzle with its spout.
    k.Fill(VectorPicture::Rect({CanU(28.0f), top - CanU(44.0f)}, {CanU(52.0f), top - CanU(36.0f)}), Shade(metal, 0.7f));
    const Vec2 capLo{CanU(22.0f), top - CanU(38.0f)}, capHi{CanU(58.0f), top - CanU(14.0f)};
    k.Fill(RoundRect(capLo, capHi, CanU(6.0f)), ink);
    k.Fill(RoundRect(capLo + Vec2(CanU(2.5f)), capHi - Vec2(CanU(2.5f)), CanU(4.5f)), metal);
    k.Fill(RoundRect({capHi.x - CanU(12.0f), capLo.y + CanU(2.5f)}, capHi - Vec2(CanU(2.5f)), CanU(4.0f)),
           Color{0.1f, 0.1f, 0.15f, 0.25f});
    k.Fill(RoundRect(capLo + Vec2(CanU(5.0f), CanU(5.0f)), {capLo.x + CanU(10.0f), capHi.y - CanU(5.0f)}, CanU(2.5f)),
           kWhite.WithAlpha(0.7f));
    k.Fill(RoundRect({CanU(33.0f), top - CanU(15.0f)}, {CanU(47.0f), top - CanU(4.0f)}, CanU(3.0f)), ink);
    k.Fill(VectorPicture::Rect({CanU(46.0f), top - CanU(12.0f)}, {CanU(56.0f), top - CanU(7.0f)}), ink);
    return k.Done();
}

// A can's cap, white with the light on its left, for the colour to tint.
std::shared_ptr<engine::Texture2D> DrawCanCap(const std::string& name, int w, int h) {
    Canvas k(name, w, h);
    const float top = k.Top();
    k.Fill(RoundRect({0.0f, 0.0f}, {1.0f, top}, top * 0.3f), Color{0.62f, 0.62f, 0.62f, 1.0f});
    k.Fill(RoundRect({0.06f, 0.08f}, {0.94f, top - 0.06f}, top * 0.25f), kWhite);
    k.Fill(RoundRect({0.62f, 0.08f}, {0.94f, top - 0.06f}, top * 0.25f), Color{0.8f, 0.8f, 0.8f, 1.0f});
    k.Fill(RoundRect({0.14f, top * 0.3f}, {0.3f, top - 0.12f}, 0.05f), Color{1.0f, 1.0f, 1.0f, 1.0f});
    return k.Done();
}

// The selected can's mark: a warm glow round the can and a soft shadow where it stood.
std::shared_ptr<engine::Texture2D> DrawPaintCanRing(const std::string& name, int w, int h) {
    Canvas k(name, w, h);
    const float top = k.Top();
    const float u = 1.0f / GamePictures::kPaintCanRingSize.x;  // picture units per canvas unit
    const float mx = (GamePictures::kPaintCanRingSize.x - kCanW) * 0.5f * u;
    k.Fill(Ellipse({0.5f, u * 10.0f}, 0.36f, u * 8.0f, 32), Color{0.1f, 0.05f, 0.02f, 0.35f});
    for (int i = 0; i < 4; ++i) {
        const float grow = u * (2.0f + 2.5f * i);
        k.Line(RoundRect({mx - grow, mx - grow}, {1.0f - mx + grow, top - mx + grow}, u * 16.0f + grow),
               u * 3.0f, kGoldLight.WithAlpha(0.5f - 0.11f * i), true);
    }
    k.Line(RoundRect({mx, mx}, {1.0f - mx, top - mx}, u * 16.0f), u * 5.0f, kWhite, true);
    k.Line(RoundRect({mx - u * 3.0f, mx - u * 3.0f}, {1.0f - mx + u * 3.0f, top - mx + u * 3.0f}, u * 19.0f),
           u * 2.0f, kGoldDark, true);
    return k.Done();
}

// A round badge for the marker's colour to tint: a soft shadow, a darker rim,
// a white ring inside it and a light on its top.
std::shared_ptr<engine::Texture2D> DrawRefillMarker(const std::string& name, int w, int h) {
    Canvas k(name, w, h);
    const Vec2 c{0.5f, 0.5f};
    k.Fill(VectorPicture::Circle(c + Vec2(0.0f, -0.025f), 0.47f, 48), Color{0.0f, 0.0f, 0.0f, 0.25f});
    k.Fill(VectorPicture::Circle(c, 0.46f, 48), Color{0.7f, 0.7f, 0.7f, 1.0f});
    k.Fill(VectorPicture::Circle(c + Vec2(0.0f, 0.01f), 0.42f, 48), kWhite);
    k.Line(VectorPicture::Circle(c, 0.36f, 48), 0.025f, Color{1.0f, 1.0f, 1.0f, 0.9f}, true);
    k.Fill(VectorPicture::Circle(c, 0.34f, 48), Color{0.9f, 0.9f, 0.9f, 1.0f});
    k.Fill(Ellipse(c + Vec2(-0.1f, 0.2f), 0.18f, 0.07f), Color{1.0f, 1.0f, 1.0f, 0.8f});
    return k.Done();
}

// A red pill with a lighter top and a darker rim.
std::shared_ptr<engine::Texture2D> DrawEmptyTag(const std::string& name, int w, int h) {
    Canvas k(name, w, h);
    const float top = k.Top();
    const Color red{0.86f, 0.26f, 0.22f, 1.0f};
    k.Fill(RoundRect({0.02f, 0.0f}, {0.98f, top - 0.03f}, top), Color{0.2f, 0.05f, 0.02f, 0.3f});
    k.Fill(RoundRect({0.02f, 0.03f}, {0.98f, top}, top), Shade(red, 0.7f));
    k.Fill(RoundRect({0.05f, 0.06f}, {0.95f, top - 0.03f}, top), red);
    k.Fill(RoundRect({0.12f, top * 0.55f}, {0.88f, top - 0.08f}, top), kWhite.WithAlpha(0.2f));
    return k.Done();
}

std::shared_ptr<engine::Texture2D> DrawSparkle(const std::string& name) {
    Canvas k(name);
    const Vec2 c{0.5f, 0.5f};
    auto star = [&](float outer, float inner) {
        Polygon p;
        for (int i = 0; i < 16; ++i) {
            float a = kPi * 0.5f + kPi * i / 8.0f;
            // Sixteen points, 22.5 degrees apart. Every fourth is a long tip, giving one up, down,
            // left and right; the points halfway between tips stand out slightly at 1.4 times the
            // inner radius, and the odd ones form the notches.
            float r = (i % 4 == 0) ? outer : (i % 2 == 0 ? inner * 1.4f : inner);
            p.push_back(c + Vec2(std::cos(a), std::sin(a)) * r);
        }
        return p;
    };
    k.Fill(VectorPicture::Circle(c, 0.22f, 32), kGoldLight.WithAlpha(0.35f));
    k.Fill(star(0.48f, 0.1f), kGold);
    k.Fill(star(0.36f, 0.06f), kGoldLight);
    k.Fill(VectorPicture::Circle(c, 0.06f, 16), kWhite);
    return k.Done();
}

std::shared_ptr<engine::Texture2D> DrawSunburst(const std::string& name) {
    Canvas k(name);
    const Vec2 c{0.5f, 0.5f};
    // The see-through discs overlap, so the glow is strongest in the middle, where all three lie
    // on each other.
    for (float r : {0.48f, 0.36f, 0.24f}) k.Fill(VectorPicture::Circle(c, r, 48), kWhite.WithAlpha(0.22f));
    // Twelve rays stand 30 degrees apart and are each about 14 degrees wide, so gaps and rays look
    // nearly equal.
    for (int i = 0; i < 12; ++i) {
        float a = 2.0f * kPi * i / 12.0f;
        k.Fill(Polygon{c, c + Vec2(std::cos(a - 0.12f), std::sin(a - 0.12f)) * 0.5f,
                       c + Vec2(std::cos(a + 0.12f), std::sin(a + 0.12f)) * 0.5f},
               kWhite.WithAlpha(0.45f));
    }
    return k.Done();
}

// The icon number must be from 0 to 3: it picks the badge colour from the array before the switch
// is reached, so the default case stands for 3 and is no catch-all.
std::shared_ptr<engine::Texture2D> DrawIcon(const std::string& name, int which) {
    Canvas k(name);
    const Color colors[] = {{0.55f, 0.36f, 0.22f, 1}, {0.90f, 0.32f, 0.28f, 1}, {0.95f, 0.55f, 0.15f, 1},
                            {0.35f, 0.70f, 0.35f, 1}};
    Badge(k, colors[which]);
    const Vec2 c{0.5f, 0.53f};
    switch (which) {
        case 0: {  // settings: a gear
            Polygon gear;
            const int teeth = 8;
            for (int i = 0; i < teeth * 4; ++i) {
                float a = 2.0f * kPi * i / (teeth * 4);
                // In each group of four points two lie on the outer and two on the inner radius,
                // so 32 points make eight blunt teeth.
                float r = (i % 4 == 0 || i % 4 == 1) ? 0.28f : 0.21f;
                gear.push_back(c + Vec2(std::cos(a), std::sin(a)) * r);
            }
            // Gear and circle go into one fill, so the centre stays open and the badge shows
            // through.
            k.Fill(std::vector<Polygon>{gear, VectorPicture::Circle(c, 0.09f, 24)}, kCream);
            break;
        }
        case 1: {  // close: a cross
            // The bar's middle is exactly c, so turning it 45 degrees each way gives a centred
            // cross.
            Polygon bar = RoundRect({0.24f, 0.49f}, {0.76f, 0.57f}, 0.04f);
            k.Fill(Turn(bar, c, kPi * 0.25f), kCream);
            k.Fill(Turn(bar, c, -kPi * 0.25f), kCream);
            break;
        }
        case 2: {  // video: a camera
            k.Fill(RoundRect({0.24f, 0.4f}, {0.62f, 0.66f}, 0.05f), kCream);
            k.Fill(Polygon{{0.62f, 0.53f}, {0.78f, 0.43f}, {0.78f, 0.63f}}, kCream);
            // Painted in the badge's own colour, so the play mark looks cut out of the camera.
            k.Fill(Polygon{{0.37f, 0.45f}, {0.37f, 0.61f}, {0.5f, 0.53f}}, colors[2]);
            break;
        }
        default: {  // next: an arrow
            k.Fill(RoundRect({0.24f, 0.48f}, {0.58f, 0.58f}, 0.03f), kCream);
            k.Fill(Polygon{{0.54f, 0.34f}, {0.78f, 0.53f}, {0.54f, 0.72f}}, kCream);
            break;
        }
    }
    return k.Done();
}

// ---- switches, store tiles, menu badges ----

// The switch's track: a white pill the switch tints green or grey, with a
// shadowed rim along its top so it reads as a groove.
std::shared_ptr<engine::Texture2D> DrawSwitchTrack(const std::string& name, int width, int height) {
    Canvas k(name, width, height);
    const float h = k.Top();
    k.Fill(RoundRect({0.01f, 0.01f}, {0.99f, h - 0.01f}, h), Color{0.80f, 0.80f, 0.80f, 1.0f});
    k.Fill(RoundRect({0.03f, 0.02f}, {0.97f, h - 0.05f}, h), kWhite);
    return k.Done();
}

// The switch's knob: a round white button casting a soft shadow.
std::shared_ptr<engine::Texture2D> DrawSwitchKnob(const std::string& name) {
    Canvas k(name);
    k.Fill(VectorPicture::Circle({0.5f, 0.44f}, 0.46f, 48), Color{0.2f, 0.12f, 0.06f, 0.3f});
    k.Fill(VectorPicture::Circle({0.5f, 0.5f}, 0.45f, 48), Color{0.85f, 0.83f, 0.80f, 1.0f});
    k.Fill(VectorPicture::Circle({0.5f, 0.52f}, 0.41f, 48), kWhite);
    k.Fill(Ellipse({0.42f, 0.7f}, 0.17f, 0.08f), Color{1.0f, 0.98f, 0.94f, 1.0f});
    return k.Done();
}

// A store tile whose item is still to be won: a dark wooden panel with a
// carved inset, waiting for its question mark.
std::shared_ptr<engine::Texture2D> DrawLockedTile(const std::string& name) {
    Canvas k(name);
    k.Fill(RoundRect({0.04f, 0.02f}, {0.96f, 0.94f}, 0.12f), Color{0.2f, 0.1f, 0.04f, 0.25f});
    k.Fill(RoundRect({0.04f, 0.05f}, {0.96f, 0.97f}, 0.12f), kWoodDark);
    k.Fill(RoundRect({0.07f, 0.08f}, {0.93f, 0.94f}, 0.1f), kWood);
    k.Fill(RoundRect({0.15f, 0.16f}, {0.85f, 0.86f}, 0.08f), Shade(kWoodDark, 0.9f));
    // This layer stops 0.02 below the top of the darker one but only 0.01 inside its other edges;
    // the thicker dark line at the top looks like shadow in a hollow.
    k.Fill(RoundRect({0.16f, 0.17f}, {0.84f, 0.84f}, 0.07f), Shade(kWood, 0.82f));
    for (float y : {0.3f, 0.5f, 0.7f})
        k.Line(Polygon{{0.2f, y}, {0.4f, y + 0.02f}, {0.6f, y - 0.015f}, {0.8f, y + 0.01f}}, 0.012f,
               Shade(kWood, 0.7f));
    return k.Done();
}

// A small golden padlock for the corner of a locked tile.
std::shared_ptr<engine::Texture2D> DrawPadlock(const std::string& name) {
    Canvas k(name);
    k.Fill(RoundRect({0.18f, 0.06f}, {0.82f, 0.56f}, 0.1f), Color{0.2f, 0.1f, 0.04f, 0.3f});
    // The shackle comes before the body, which reaches up to 0.6 and so covers the shackle's ends
    // at 0.56. The wide dark line under the narrow light one leaves a rim on both sides.
    k.Line(Arc({0.5f, 0.56f}, 0.2f, 0.24f, 0.0f, kPi, 20), 0.11f, kGoldDark);
    k.Line(Arc({0.5f, 0.56f}, 0.2f, 0.24f, 0.0f, kPi, 20), 0.06f, kGoldLight);
    k.Fill(RoundRect({0.16f, 0.1f}, {0.84f, 0.6f}, 0.1f), kGoldDark);
    k.Fill(RoundRect({0.2f, 0.14f}, {0.8f, 0.56f}, 0.08f), kGold);
    k.Fill(VectorPicture::Circle({0.5f, 0.39f}, 0.07f, 16), kInk);
    k.Fill(Polygon{{0.47f, 0.38f}, {0.53f, 0.38f}, {0.55f, 0.24f}, {0.45f, 0.24f}}, kInk);
    k.Fill(Ellipse({0.34f, 0.5f}, 0.08f, 0.03f), kWhite.WithAlpha(0.5f));
    return k.Done();
}

// The mark of the item in use: a green badge with a white tick.
std::shared_ptr<engine::Texture2D> DrawCheck(const std::string& name) {
    Canvas k(name);
    Badge(k, Color{0.35f, 0.70f, 0.35f, 1.0f});
    k.Line(Polygon{{0.3f, 0.54f}, {0.45f, 0.39f}, {0.72f, 0.68f}}, 0.1f, kCream);
    return k.Done();
}

// The menu's progress badges show their kind as a white silhouette the menu
// tints: faint for the whole, filled in colour up to the share unlocked. The
// grey lines give the shapes their detail through the tint.
std::shared_ptr<engine::Texture2D> DrawBrushSilhouette(const std::string& name) {
    Canvas k(name);
    const Vec2 c{0.5f, 0.5f};
    // The brush is laid out upright and tilted 45 degrees clockwise, so its tip points to the
    // upper right. Every part must use the same angle and centre, or the pieces would come apart.
    const float turn = -kPi * 0.25f;
    const Color detail{0.78f, 0.78f, 0.78f, 1.0f};
    k.Fill(Turn(RoundRect({0.44f, 0.02f}, {0.56f, 0.52f}, 0.06f), c, turn), kWhite);    // handle
    k.Fill(Turn(VectorPicture::Rect({0.41f, 0.52f}, {0.59f, 0.66f}), c, turn), detail);  // ferrule
    Polygon bristles{{0.4f, 0.66f}, {0.6f, 0.66f}, {0.62f, 0.8f}, {0.5f, 0.98f}, {0.38f, 0.8f}};
    k.Fill(Turn(bristles, c, turn), kWhite);
    k.Line(Turn(Polygon{{0.5f, 0.7f}, {0.5f, 0.9f}}, c, turn), 0.02f, detail);
    return k.Done();
}

std::shared_ptr<engine::Texture2D> DrawSpraySilhouette(const std::string& name) {
    Canvas k(name);
    const Color detail{0.78f, 0.78f, 0.78f, 1.0f};
    k.Fill(RoundRect({0.27f, 0.03f}, {0.73f, 0.7f}, 0.07f), kWhite);
    // The shoulder rises to y 0.77 and the cap starts at 0.76, so the silhouette has no gap
    // between them.
    k.Fill(Arc({0.5f, 0.68f}, 0.23f, 0.09f, 0.0f, kPi, 16), kWhite);
    k.Fill(RoundRect({0.4f, 0.76f}, {0.6f, 0.9f}, 0.03f), kWhite);
    k.Fill(VectorPicture::Rect({0.6f, 0.81f}, {0.68f, 0.86f}), kWhite);
    k.Fill(VectorPicture::Rect({0.27f, 0.26f}, {0.73f, 0.46f}), detail);
    for (Vec2 at : {Vec2{0.78f, 0.86f}, Vec2{0.86f, 0.9f}, Vec2{0.84f, 0.8f}})
        k.Fill(VectorPicture::Circle(at, 0.03f, 12), kWhite);
    return k.Done();
}

std::shared_ptr<engine::Texture2D> DrawWoodSilhouette(const std::string& name) {
    Canvas k(name);
    const Color detail{0.78f, 0.78f, 0.78f, 1.0f};
    const Vec2 c{0.5f, 0.5f};
    // The end of a log: bark round the rim, the year rings inside.
    k.Fill(VectorPicture::Circle(c, 0.46f, 48), detail);
    k.Fill(VectorPicture::Circle(c, 0.4f, 48), kWhite);
    // The rings are slightly flattened and shifted off centre, so they look grown and not like a
    // target.
    for (float r : {0.3f, 0.2f, 0.1f}) k.Line(Ellipse(c + Vec2(0.01f, -0.01f), r, r * 0.95f, 36), 0.022f, detail, true);
    k.Line(Polygon{{0.52f, 0.52f}, {0.6f, 0.68f}, {0.66f, 0.86f}}, 0.02f, detail);
    return k.Done();
}

using SizedDrawer = std::function<std::shared_ptr<engine::Texture2D>(const std::string&, int, int)>;
using SquareDrawer = std::function<std::shared_ptr<engine::Texture2D>(const std::string&)>;

// A picture and the largest box the screens show it in, in canvas units.
struct Entry {
    GamePictures::Vec2Units units;
    SizedDrawer draw;  // name, width and height in pixels
};

// A square picture whose drawer takes its size from the canvas default.
Entry Square(float units, SquareDrawer draw) {
    return {{units, units}, [draw = std::move(draw)](const std::string& name, int w, int) {
                const int before = g_squareSize;
                g_squareSize = w;
                auto picture = draw(name);
                g_squareSize = before;
                return picture;
            }};
}

const std::map<std::string, Entry>& Entries() {
    using G = GamePictures;
    static const std::map<std::string, Entry> entries = [] {
        std::map<std::string, Entry> d;
        const int count = static_cast<int>(sizeof kCustomers / sizeof kCustomers[0]);
        for (int i = 0; i < count; ++i) {
            const Customer& c = kCustomers[i];
            std::string n = (i < count / 2 ? "Client" : "NewClient") + std::to_string(i % (count / 2) + 1);
            d[n] = Square(G::kCustomerUnits, [c](const std::string& name) { return DrawCustomer(name, c); });
        }
        d[G::kChestClosed] = Square(G::kChestUnits, [](const std::string& n) { return DrawChest(n, 0); });
        d[G::kChestOpening] = Square(G::kChestUnits, [](const std::string& n) { return DrawChest(n, 1); });
        d[G::kChestOpen] = Square(G::kChestUnits, [](const std::string& n) { return DrawChest(n, 2); });
        d[G::kCoinHeap] = Square(G::kItemShownUnits, DrawCoinHeap);
        d[G::kSprayPrize] = {{G::kItemShownUnits, G::kItemShownUnits}, [](const std::string& n, int w, int) {
                                 return DrawSprayCan(n, {0.93f, 0.36f, 0.22f, 1.0f}, {0.92f, 0.92f, 0.90f, 1.0f}, w);
                             }};
        d[G::kSparkle] = Square(G::kSparkleUnits, DrawSparkle);
        d[G::kSunburst] = Square(G::kSunburstUnits, DrawSunburst);
        d[G::kCoin] = Square(G::kCoinUnits, DrawCoin);
        d[G::kKey] = {G::kKeySize, [](const std::string& n, int w, int) { return DrawKey(n, w); }};
        d[G::kKeyBadge] = {G::kKeyBadgeSize, DrawKeyBadge};
        d[G::kIconSettings] = Square(G::kIconUnits, [](const std::string& n) { return DrawIcon(n, 0); });
        d[G::kIconClose] = Square(G::kIconUnits, [](const std::string& n) { return DrawIcon(n, 1); });
        d[G::kIconVideo] = Square(G::kIconUnits, [](const std::string& n) { return DrawIcon(n, 2); });
        d[G::kIconNext] = Square(G::kIconUnits, [](const std::string& n) { return DrawIcon(n, 3); });
        d[G::kSwitchTrack] = {G::kSwitchTrackSize, DrawSwitchTrack};
        d[G::kSwitchKnob] = Square(G::kSwitchKnobUnits, DrawSwitchKnob);
        d[G::kLockedTile] = Square(G::kTileUnits, DrawLockedTile);
        d[G::kPadlock] = Square(G::kBadgeMarkUnits, DrawPadlock);
        d[G::kCheck] = Square(G::kBadgeMarkUnits, DrawCheck);
        d[G::kBrushSilhouette] = Square(G::kSilhouetteUnits, DrawBrushSilhouette);
        d[G::kSpraySilhouette] = Square(G::kSilhouetteUnits, DrawSpraySilhouette);
        d[G::kWoodSilhouette] = Square(G::kSilhouetteUnits, DrawWoodSilhouette);
        d[G::kPaintCanBody] = {G::kPaintCanSize, DrawPaintCanBody};
        d[G::kPaintCanDye] = {G::kPaintCanDyeSize, DrawPaintCanDye};
        d[G::kPaintCanGloss] = {G::kPaintCanSize, DrawPaintCanGloss};
        d[G::kPaintCanRing] = {G::kPaintCanRingSize, DrawPaintCanRing};
        d[G::kEmptyTag] = {G::kEmptyTagSize, DrawEmptyTag};
        d[G::kRefillMarker] = {G::kRefillMarkerSize, DrawRefillMarker};
        d[G::kShopCanBody] = {G::kShopCanSize, DrawPaintCanBody};
        d[G::kShopCanDye] = {G::kShopCanDyeSize, DrawPaintCanDye};
        d[G::kShopCanGloss] = {G::kShopCanSize, DrawPaintCanGloss};
        d[G::kShopCanCap] = {G::kShopCanCapSize, DrawCanCap};
        d[G::kStarSlot] = {G::kStarSize, DrawStarSlot};
        d[G::kStarGold] = {G::kStarSize, DrawStarGold};
        return d;
    }();
    return entries;
}

}  // namespace

std::vector<std::string> GamePictures::Clients() { return {"Client1", "Client2", "Client3", "Client4"}; }

std::vector<std::string> GamePictures::NewClients() {
    return {"NewClient1", "NewClient2", "NewClient3", "NewClient4"};
}

std::vector<std::string> GamePictures::Names() {
    std::vector<std::string> out;
    for (const auto& [name, entry] : Entries()) out.push_back(name);
    return out;
}

GamePictures::Vec2Units GamePictures::ShownUnits(const std::string& name) {
    auto it = Entries().find(name);
    return it == Entries().end() ? Vec2Units{0.0f, 0.0f} : it->second.units;
}

std::shared_ptr<engine::Texture2D> GamePictures::Draw(const std::string& name) {
    auto it = Entries().find(name);
    if (it == Entries().end()) return nullptr;
    const Vec2Units units = it->second.units;
    return it->second.draw(name, ShownPixels(units.x), ShownPixels(units.y));
}

// The name just goes to the new texture; it is neither looked up in the table nor registered here.
std::shared_ptr<engine::Texture2D> GamePictures::SprayCan(const std::string& name, const engine::Color& body,
                                                          const engine::Color& cap, int size) {
    return DrawSprayCan(name, body, cap, size);
}

namespace {
float g_pixelsPerUnit = 0.0f;  // 0: follow the screen
constexpr float kLayoutWidth = 1080.0f, kLayoutHeight = 1920.0f;
}  // namespace

float GamePictures::PixelsPerUnit() {
    if (g_pixelsPerUnit > 0.0f) return g_pixelsPerUnit;
    // The screens' canvas keeps the whole layout in view: it scales by the shorter side.
    return std::min(static_cast<float>(engine::Screen::width()) / kLayoutWidth,
                    static_cast<float>(engine::Screen::height()) / kLayoutHeight);
}

void GamePictures::SetPixelsPerUnit(float pixels) { g_pixelsPerUnit = pixels > 0.0f ? pixels : 0.0f; }

int GamePictures::ShownPixels(float units) {
    const float px = std::ceil(units * PixelsPerUnit());
    return px > 4.0f ? static_cast<int>(std::min(px, 2048.0f)) : 4;
}

std::shared_ptr<engine::Texture2D> GamePictures::Brush(const std::string& name, const engine::Color& handle,
                                                       float hardness, int size) {
    return DrawBrush(name, handle, hardness, size);
}

void GamePictures::RegisterAll() {
    for (const auto& [name, entry] : Entries())
        if (!GameSprites::Has(name)) GameSprites::RegisterMaker(name, [n = name] { return Draw(n); });
}

namespace {
// Whether a canvas group on the way up hides the image outright (panels hide by alpha 0).
bool FadedOut(const engine::Image& image) {
    // Climbs from the image's own object to the root. One group at alpha 0 is enough to hide it,
    // even if a nearer group is at 0.5.
    for (const engine::Transform* t = &image.gameObject()->transform(); t; t = t->parent()) {
        const auto* group = t->gameObject()->GetComponent<engine::CanvasGroup>();
        if (!group) continue;
        if (group->alpha() <= 0.0f) return true;
        // Such a group is not affected by those above it, so the climb ends here. Its own alpha
        // has already been checked.
        if (group->ignoreParentGroups()) break;
    }
    return image.color().a <= 0.0f;
}

// Pictures of the scene's enabled images, faded out or not, not drawn yet.
int DrawWaiting(const engine::Scene& scene, const std::function<bool()>& stop, bool faded) {
    int drawn = 0;
    // Objects still asleep count too: a screen wakes its parts (the coin counter) on its first frame.
    for (const engine::Image* image : scene.FindObjectsOfType<engine::Image>(true)) {
        const std::string& name = image->sprite();
        // The faded flag picks one of two separate sets, images that can be seen or images that
        // are hidden, so the two public calls do not handle the same image while its state is
        // unchanged.
        if (!image->enabled() || name.empty() || !GameSprites::IsWaiting(name) || FadedOut(*image) != faded)
            continue;
        // Asked just before a picture would be made, so a caller's time limit is checked between
        // pictures and not spent on images that need nothing. An empty function means no limit.
        if (stop && stop()) break;
        // Asking for the sprite is what gets the waiting picture made; a null result is not
        // counted.
        if (GameSprites::Find(name)) ++drawn;
    }
    return drawn;
}
}  // namespace

// Handles the images visible now and returns how many pictures were made. A stop can leave some
// waiting, and a later call picks those up.
int GamePictures::DrawShown(const engine::Scene& scene, const std::function<bool()>& stop) {
    return DrawWaiting(scene, stop, false);
}

// Handles the images hidden by a group or by their own colour at alpha 0, so their pictures can be
// ready before a panel fades in.
int GamePictures::DrawFadedIn(const engine::Scene& scene, const std::function<bool()>& stop) {
    return DrawWaiting(scene, stop, true);
}
