#include "app/ScreenCheck.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/DrawListJson.h"
#include "platform/render/PngFile.h"

namespace burl {
namespace {

using engine::DrawnWidget;
using engine::PixelRect;

constexpr float kFaint = 0.02f;   // a picture less opaque than this leaves what it covers as it was
constexpr float kSolid = 0.95f;   // a picture this opaque leaves nothing of what it covers
constexpr float kLayered = 0.8f;  // share two copies of a text have in common when they are layers of one

std::string Num(double v, int digits = 0) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

std::string RectText(const PixelRect& r) {
    return "[" + Num(r.x) + "," + Num(r.y) + " " + Num(r.w) + "x" + Num(r.h) + "]";
}

double Channel(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

bool IsBold(const std::string& font) {
    std::string lower;
    for (char c : font) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("bold") != std::string::npos;
}

// A text as it can be seen: its glyphs inside its mask and the screen.
struct Seen {
    const DrawnWidget* w = nullptr;
    PixelRect glyphs;  // inside the mask, not yet the screen
    PixelRect visible;
};

// Later pictures that hide what they cover.
// Pictures in flight (coins flying to the counter) pass over the screen and are not its layout.
bool Hides(const DrawnWidget& w, const ScreenCheckRules& rules) {
    return w.kind != "text" && !w.moving && w.color.a >= rules.minOpaqueAlpha && !w.opaque.empty();
}

// How much of `area` a picture covers at least `opacity` opaque: pixels, share, the box
// around them, and its mean opacity over the area. A picture with see-through parts is
// sampled on a grid of about 4096 points over the overlap.
struct Cover {
    double pixels = 0, share = 0, mean = 0;
    PixelRect bounds;
};
Cover CoverageOf(const DrawnWidget& c, const PixelRect& area, float opacity) {
    Cover out;
    PixelRect r = c.opaque.Intersect(area);
    if (c.clipped) r = r.Intersect(c.clip);
    if (r.empty() || area.empty()) return out;
    if (c.opaqueCells.empty()) {
        out.mean = c.color.a * r.area() / area.area();
        if (c.color.a < opacity) return out;
        out.pixels = r.area();
        out.bounds = r;
    } else {
        const float step = std::max(1.0f, std::sqrt(r.area() / 4096.0f));
        int all = 0, hit = 0;
        double sum = 0;
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (float y = r.y + step * 0.5f; y < r.bottom(); y += step)
            for (float x = r.x + step * 0.5f; x < r.right(); x += step) {
                ++all;
                const float a = c.OpacityAt(x, y);
                sum += a;
                if (a < opacity || !(a > 0.0f)) continue;
                ++hit;
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        if (all == 0) return out;
        out.mean = sum / all * r.area() / area.area();
        if (hit == 0) return out;
        out.pixels = r.area() * hit / all;
        const float half = step * 0.5f;
        out.bounds = PixelRect{x0 - half, y0 - half, x1 - x0 + step, y1 - y0 + step}.Intersect(r);
    }
    out.share = out.pixels / area.area();
    return out;
}

constexpr double kAll = 0.99;  // share of an area that counts as all of it

bool Overlapping(const PixelRect& r, float tolerance) { return r.w > tolerance && r.h > tolerance; }

// How far the inner rectangle runs past the outer one on each side (left, top, right, bottom).
std::string Overruns(const PixelRect& inner, const PixelRect& outer, double& worst) {
    const double sides[4] = {outer.x - inner.x, outer.y - inner.y, inner.right() - outer.right(),
                             inner.bottom() - outer.bottom()};
    const char* names[4] = {"left", "top", "right", "bottom"};
    std::string out;
    worst = 0;
    for (int i = 0; i < 4; ++i) {
        if (sides[i] <= 0) continue;
        worst = std::max(worst, sides[i]);
        out += (out.empty() ? "" : ", ") + std::string(names[i]) + " " + Num(sides[i], 1) + " px";
    }
    return out;
}

struct Backdrop {
    bool known = false;
    float r = 0, g = 0, b = 0;
    int pixels = 0;
};

// The median-luminance pixel among those far from the text colour (see the header).
Backdrop MeasureBackdrop(const ScreenPicture& pic, const PixelRect& box, const engine::Color& text,
                         const std::vector<const DrawnWidget*>& covers) {
    const int x0 = std::max(0, static_cast<int>(std::floor(box.x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(box.y)));
    const int x1 = std::min(pic.width, static_cast<int>(std::ceil(box.right())));
    const int y1 = std::min(pic.height, static_cast<int>(std::ceil(box.bottom())));
    struct Px {
        float r, g, b, d;
        double lum;
    };
    std::vector<Px> px;
    float farthest = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            bool hidden = false;
            for (const DrawnWidget* c : covers) hidden = hidden || c->OpacityAt(x + 0.5f, y + 0.5f) >= kSolid;
            if (hidden) continue;
            const std::uint8_t* p = &pic.rgba[(static_cast<std::size_t>(y) * pic.width + x) * 4];
            Px q{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 0, 0};
            q.d = std::sqrt((q.r - text.r) * (q.r - text.r) + (q.g - text.g) * (q.g - text.g) +
                            (q.b - text.b) * (q.b - text.b));
            farthest = std::max(farthest, q.d);
            px.push_back(q);
        }
    Backdrop out;
    if (px.empty()) return out;
    std::vector<Px> far;
    for (const Px& q : px)
        if (q.d >= 0.5f * farthest) far.push_back(q);
    for (Px& q : far) q.lum = RelativeLuminance(q.r, q.g, q.b);
    auto mid = far.begin() + static_cast<std::ptrdiff_t>(far.size() / 2);
    std::nth_element(far.begin(), mid, far.end(), [](const Px& a, const Px& b) { return a.lum < b.lum; });
    out.known = true;
    out.r = mid->r;
    out.g = mid->g;
    out.b = mid->b;
    out.pixels = static_cast<int>(px.size());
    return out;
}

}  // namespace

double RelativeLuminance(float r, float g, float b) {
    return 0.2126 * Channel(r) + 0.7152 * Channel(g) + 0.0722 * Channel(b);
}

double ContrastRatio(double a, double b) {
    const double hi = std::max(a, b), lo = std::min(a, b);
    return (hi + 0.05) / (lo + 0.05);
}

std::vector<ScreenFault> CheckScreen(const engine::DrawList& list, const ScreenPicture& picture,
                                     const std::string& screen, const ScreenCheckRules& rules) {
    std::vector<ScreenFault> faults;
    const PixelRect whole{0, 0, static_cast<float>(list.width), static_cast<float>(list.height)};
    const float tol = rules.tolerancePixels;
    auto fault = [&](const DrawnWidget& w, const char* kind, const DrawnWidget* other, double value,
                     std::string detail) {
        faults.push_back({screen, w.path, kind, other ? other->path : "", value, std::move(detail)});
    };
    // Whether a picture drawn after `from` and before `until` hides all of `area`.
    auto hiddenBetween = [&](const PixelRect& area, int from, int until) {
        for (const DrawnWidget& c : list.widgets)
            if (c.order > from && c.order < until && Hides(c, rules) &&
                CoverageOf(c, area, rules.minOpaqueAlpha).share >= kAll)
                return true;
        return false;
    };

    // A text is out of view under a solid picture over all of it, or under a backdrop
    // over the whole screen (the shade behind a popup).
    auto outOfView = [&](const Seen& t) {
        for (const DrawnWidget& c : list.widgets) {
            if (c.order <= t.w->order || !Hides(c, rules)) continue;
            if (CoverageOf(c, t.visible, kSolid).share >= kAll ||
                CoverageOf(c, whole, rules.minOpaqueAlpha).share >= kAll)
                return true;
        }
        return false;
    };
    std::vector<Seen> texts;
    for (const DrawnWidget& w : list.widgets) {
        if (w.kind != "text" || w.glyphs.empty() || !(w.color.a > 0.01f)) continue;
        Seen s{&w, w.glyphs, {}};
        if (w.clipped) s.glyphs = s.glyphs.Intersect(w.clip);
        s.visible = s.glyphs.Intersect(whole);
        if (!Overlapping(s.visible, 0.0f)) continue;  // clipped away or off the screen
        if (outOfView(s)) continue;
        texts.push_back(s);
    }

    // Copies of one text drawn in layers (shadow, edge, letters) nearly in place.
    auto layers = [](const Seen& a, const Seen& b) {
        const PixelRect both = a.visible.Intersect(b.visible);
        return a.w->text == b.w->text && both.area() >= kLayered * a.visible.area() &&
               both.area() >= kLayered * b.visible.area();
    };
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const Seen& s = texts[i];
        const DrawnWidget& w = *s.w;
        for (std::size_t j = 0; j < i; ++j) {
            const PixelRect both = texts[j].visible.Intersect(s.visible);
            if (!Overlapping(both, tol) || hiddenBetween(both, texts[j].w->order, w.order) || layers(texts[j], s))
                continue;
            fault(w, "overlap", texts[j].w, both.area(),
                  "\"" + w.text + "\" over \"" + texts[j].w->text + "\": " + RectText(both) + ", " +
                      Num(100.0 * both.area() / s.visible.area()) + "% of its glyphs");
        }
        // A layer under another copy of itself (a shadow) is judged as that copy.
        bool under = false;
        for (std::size_t j = i + 1; j < texts.size() && !under; ++j) under = layers(s, texts[j]);
        if (under) continue;
        double worst = 0;
        if (std::string sides = Overruns(s.glyphs, w.rect, worst); worst > tol)
            fault(w, "outside-box", nullptr, worst,
                  "glyphs " + RectText(s.glyphs) + " leave the box " + RectText(w.rect) + ": " + sides);
        if (std::string sides = Overruns(s.glyphs, whole, worst); worst > tol)
            fault(w, "off-screen", nullptr, worst,
                  "glyphs " + RectText(s.glyphs) + " leave the " + Num(whole.w) + "x" + Num(whole.h) +
                      " screen: " + sides);
        // What a player sees of the letters: their colour under every picture drawn over them
        // all, with the pixels under solid ones left out of the backdrop.
        std::vector<const DrawnWidget*> solid;
        float tr = w.color.r, tg = w.color.g, tb = w.color.b;
        float ta = std::clamp(w.color.a, 0.0f, 1.0f);
        for (const DrawnWidget& c : list.widgets) {
            if (c.order <= w.order || c.kind == "text" || c.moving) continue;
            // Anything of it over the letters at all, and over all of them.
            const Cover over = CoverageOf(c, s.visible, kFaint);
            if (over.pixels <= 0) continue;
            if (c.color.a >= kSolid) solid.push_back(&c);
            if (over.share >= kAll) {
                // Over all the letters: they show through it.
                const float a = std::clamp(static_cast<float>(over.mean), 0.0f, 1.0f);
                tr = tr * (1 - a) + c.color.r * a;
                tg = tg * (1 - a) + c.color.g * a;
                tb = tb * (1 - a) + c.color.b * a;
            }
            const Cover cover = CoverageOf(c, s.visible, rules.minOpaqueAlpha);
            if (!Hides(c, rules) || !Overlapping(cover.bounds, tol) || cover.pixels < 4 * tol * tol) continue;
            fault(w, "covered", &c, cover.pixels,
                  "\"" + w.text + "\" under " + c.kind + " " + RectText(cover.bounds) + ", " +
                      Num(100.0 * cover.share) + "% of its glyphs (alpha " + Num(c.color.a, 2) + ")");
        }
        if (picture.width != list.width || picture.height != list.height) continue;
        const Backdrop back = MeasureBackdrop(picture, s.visible, {tr, tg, tb, 1.0f}, solid);
        if (!back.known) continue;
        // The letters' own alpha blends them into the backdrop before anything covers them;
        // taken over the measured backdrop, which already shows what covers it.
        tr = ta * tr + (1 - ta) * back.r;
        tg = ta * tg + (1 - ta) * back.g;
        tb = ta * tb + (1 - ta) * back.b;
        const double ratio = ContrastRatio(RelativeLuminance(tr, tg, tb), RelativeLuminance(back.r, back.g, back.b));
        const float atReference = w.pixelSize * rules.referenceWidth / static_cast<float>(list.width);
        const bool large = atReference >= rules.largePixels || (IsBold(w.font) && atReference >= rules.largeBoldPixels);
        const double need = large ? rules.minLargeContrast : rules.minContrast;
        if (ratio < need) {
            auto hex = [](float r, float g, float b) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "#%02x%02x%02x", int(std::lround(r * 255)), int(std::lround(g * 255)),
                              int(std::lround(b * 255)));
                return std::string(buf);
            };
            fault(w, "contrast", nullptr, ratio,
                  "\"" + w.text + "\" " + hex(tr, tg, tb) + " on " + hex(back.r, back.g, back.b) + ": " +
                      Num(ratio, 2) + ":1, needs " + Num(need, 1) + ":1 (" + (large ? "large" : "normal") + ", " +
                      std::to_string(w.pixelSize) + " px, " + Num(atReference, 1) + " px at " +
                      Num(rules.referenceWidth) + " wide)");
        }
    }
    return faults;
}

ShotFolderCheck CheckShotFolder(const std::string& folder, const ScreenCheckRules& rules) {
    namespace fs = std::filesystem;
    ShotFolderCheck out;
    auto fail = [&out](const std::string& why) { out.error += (out.error.empty() ? "" : "; ") + why; };
    std::vector<fs::path> shots;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.path().extension() == ".png") shots.push_back(e.path());
    if (ec) fail(folder + ": " + ec.message());
    std::sort(shots.begin(), shots.end());
    for (const fs::path& png : shots) {
        fs::path json = png;
        json.replace_extension(".json");
        std::ifstream in(json, std::ios::binary);
        if (!in) {
            fail(json.string() + " is missing");
            continue;
        }
        std::stringstream text;
        text << in.rdbuf();
        engine::DrawList list;
        std::string screen, why;
        bool settled = true;
        if (!DrawListFromJson(text.str(), list, screen, why, &settled)) {
            fail(json.string() + ": " + why);
            continue;
        }
        if (!settled) {
            out.unsettled.push_back(png.stem().string());
            continue;
        }
        ScreenPicture picture;
        if (!engine::ReadPng(png.string(), picture.width, picture.height, picture.rgba)) {
            fail(png.string() + " cannot be read");
            continue;
        }
        if (picture.width != list.width || picture.height != list.height) {
            fail(png.string() + " is not the size its draw list says");
            continue;
        }
        auto found = CheckScreen(list, picture, png.stem().string(), rules);
        out.faults.insert(out.faults.end(), found.begin(), found.end());
        out.checked.push_back(png.stem().string());
    }
    return out;
}

std::string Describe(const ScreenFault& f) {
    return f.screen + " | " + f.widget + " | " + f.fault + (f.other.empty() ? "" : " by " + f.other) + " | " + f.detail;
}

}  // namespace burl
