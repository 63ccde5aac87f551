/*
 * Examines the level files of a content folder and reports what would load badly or play badly,
 * and draws all loadable levels on one picture. CheckLevels reads the palettes, the index and the
 * tuning, then a Checker turns each outline and layer into a pixel mask and measures it with
 * distance fields. DrawLevelSheet instead takes levels through GameContent and paints them with
 * VectorPicture. Both change the global content root and log level for the length of the call and
 * put them back on return. CheckLevels also resets the static tuning values to their defaults and
 * leaves them so.
 */
#include "app/LevelTool.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <set>

#include <nlohmann/json.hpp>

#include "game/FirebaseController.h"
#include "game/GameContent.h"
#include "game/LevelBlankBuilder.h"
#include "game/Polygon2D.h"
#include "game/VectorPicture.h"
#include "platform/core/InputLimits.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/render/Material.h"
#include "platform/render/Texture2D.h"
#if defined(BURL_HAVE_GL)
#include "platform/render/gl/GlTextCache.h"
#include "platform/render/gl/Screenshot.h"
#include "platform/render/gl/SdlTtfTextRasterizer.h"
#endif

using engine::Color;
using engine::Vec2;
using Json = nlohmann::json;
using Polygon = std::vector<Vec2>;

namespace burl {
namespace {

// Pixels per board unit the shapes are measured at.
constexpr float kPixelsPerUnit = 400.0f;
// A region may stray this far (pixels) past the outline: the two are drawn from the same points.
constexpr float kOutsideSlack = 1.5f;
// What the disc cannot reach in one place, in squares of its radius, before it is a thin part.
// A square corner leaves 0.21, a 36-degree star point 1.8, a stripe half the disc wide and two
// discs long 4.
constexpr float kThinAreaInRadii = 2.5f;

// The narrowest part allowed by default, as a share of the paint stamp's diameter. The whole stamp
// (a third of the board at the shipped tuning) is wider than any eye or band of a piece; a sixth of
// it still leaves out hairlines, needle points and slivers the laser and the spray make a mess of.
constexpr float kDefaultWidthOfStamp = 1.0f / 6.0f;

// The root of the content folder for the run, put back when the tool is done.
class ContentRoot {
public:
    // The old root is saved in the initializer, before the body replaces it. An empty dir selects
    // the default root. Declare this ahead of the first resource read in a function, and keep it
    // alive until the last one.
    explicit ContentRoot(const std::string& dir) : previous_(engine::Resources::Root()) {
        engine::Resources::SetRoot(dir.empty() ? engine::Resources::DefaultRoot() : dir);
    }
    // Runs on early returns too, so an unreadable catalogue does not leave the tool's root behind.
    ~ContentRoot() { engine::Resources::SetRoot(previous_); }

private:
    std::string previous_;
};

// The tool speaks for itself: the loader's own log lines stay out of its report.
class QuietLog {
public:
    // Errors still come through; lower log types are held back until the destructor restores the
    // former level.
    QuietLog() : previous_(engine::Log::MinimumType()) { engine::Log::SetMinimumType(engine::LogType::Error); }
    ~QuietLog() { engine::Log::SetMinimumType(previous_); }

private:
    engine::LogType previous_;
};

// Unparsable text becomes a discarded value rather than an exception. That value is not an object,
// so callers' is_object() tests cover bad syntax and a wrong top-level type together.
Json ParseContent(const std::string& text) {
    auto j = engine::InputLimits::ParseJson(text, engine::InputLimits::kContentFile, nullptr);
    return j ? std::move(*j) : Json(Json::value_t::discarded);
}

bool ReadPoint(const Json& j, Vec2& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    // A valid JSON number beyond float's range, such as 1e39, turns infinite and is refused here,
    // before it can reach the rasteriser.
    return std::isfinite(out.x) && std::isfinite(out.y);
}

// The points are kept even when they enclose no area.
bool ReadPolygon(const Json& j, Polygon& out) {
    out.clear();
    if (!j.is_array() || j.size() < 3) return false;
    for (const auto& p : j) {
        Vec2 v;
        if (!ReadPoint(p, v)) {
            out.clear();
            return false;
        }
        out.push_back(v);
    }
    // A false result has two forms: out is empty when a point was malformed, and filled when the
    // area is about zero. Check relies on the difference. The points (0,0), (1,1), (1,0), (0,1)
    // form two triangles whose signed areas cancel to 0, and they are still there to be tested for
    // crossing.
    return std::fabs(Polygon2D::SignedArea(out)) > 1e-6f;
}

int IntOr(const Json& j, const char* key, int fallback) {
    auto it = j.find(key);
    // A number written as 2.0 is not an integer to the JSON library, so it yields the fallback,
    // just as a missing key or a string does.
    return (it != j.end() && it->is_number_integer()) ? it->get<int>() : fallback;
}

// Eight characters hold the hash, six digits and the terminator exactly; the clamp keeps each
// channel to two digits. A channel of 0.5 becomes 127.5, rounds to 128 and prints as 80. Alpha is
// ignored. Checker also compares colours through this text.
std::string ColourText(const Color& c) {
    char text[8];
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    std::snprintf(text, sizeof text, "#%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return text;
}

std::string Number(float v) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

// A shape on a pixel grid over the blank: 1 inside (even-odd over the polygons, at pixel centres).
struct Mask {
    // Pixels are stored row by row from the blank's lowest y upwards, so index i is x = i % w, y =
    // i / w.
    int w = 0, h = 0;
    Vec2 origin{0, 0};  // board point of pixel (0, 0)'s corner
    float step = 1.0f;  // board units per pixel
    std::vector<std::uint8_t> on;

    Vec2 Centre(int x, int y) const { return origin + Vec2((x + 0.5f) * step, (y + 0.5f) * step); }
    // Counts cells equal to 1, so code that fills a mask must write 0 or 1 and no other non-zero
    // value.
    std::size_t Count() const { return static_cast<std::size_t>(std::count(on.begin(), on.end(), 1)); }
};

// Covers the blank exactly, centred on the board's origin: a 1 x 1 blank gives 400 x 400 pixels.
// Masks made with the same half size have the same grid, which lets them be combined index by
// index. What lies beyond the blank has no pixel.
Mask EmptyMask(Vec2 half) {
    Mask m;
    m.step = 1.0f / kPixelsPerUnit;
    m.w = std::max(8, static_cast<int>(std::ceil(2.0f * half.x * kPixelsPerUnit)));
    m.h = std::max(8, static_cast<int>(std::ceil(2.0f * half.y * kPixelsPerUnit)));
    m.origin = -half;
    m.on.assign(static_cast<std::size_t>(m.w) * m.h, 0);
    return m;
}

Mask Rasterise(const std::vector<Polygon>& polygons, Vec2 half) {
    Mask m = EmptyMask(half);
    std::vector<float> xs;
    for (int y = 0; y < m.h; ++y) {
        const float py = m.origin.y + (y + 0.5f) * m.step;
        xs.clear();
        // Crossings of all the polygons go into one list, so where two of them overlap the
        // even-odd rule makes a hole. Pass a single polygon to see it whole.
        for (const auto& poly : polygons)
            for (std::size_t i = 0, n = poly.size(), j = n - 1; i < n; j = i++) {
                // The test is half-open: a vertex lying exactly on the scan line counts for one of
                // two edges passing through it, and a horizontal edge never counts, which also
                // keeps the division away from zero. A closed polygon thus adds an even number of
                // crossings.
                const Vec2 a = poly[i], b = poly[j];
                if ((a.y > py) != (b.y > py)) xs.push_back(a.x + (py - a.y) * (b.x - a.x) / (b.y - a.y));
            }
        std::sort(xs.begin(), xs.end());
        // Worked example with a step of 0.0025: crossings 0.0100 and 0.0200 from the origin are 4
        // and 8 pixels in. The first pixel is ceil(3.5) = 4 and the last is floor(7.5) = 7, whose
        // centres at 4.5 and 7.5 lie between them.
        for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
            // Pixels whose centres lie between the two crossings.
            int x0 = static_cast<int>(std::ceil((xs[k] - m.origin.x) / m.step - 0.5f));
            int x1 = static_cast<int>(std::floor((xs[k + 1] - m.origin.x) / m.step - 0.5f));
            // Shapes may reach past the blank; the clamps keep the writes inside the row.
            x0 = std::max(x0, 0);
            x1 = std::min(x1, m.w - 1);
            for (int x = x0; x <= x1; ++x) m.on[static_cast<std::size_t>(y) * m.w + x] = 1;
        }
    }
    return m;
}

// Squared distance (pixels) from every pixel to the nearest pixel that is `to` (exact, by rows then columns).
std::vector<float> SquaredDistanceTo(const Mask& m, std::uint8_t to) {
    // Stands for "no target here". It is larger than the squared distances these grids produce,
    // yet finite, so subtracting two such values gives a number and not NaN. If no pixel equals
    // `to`, all results stay about this large.
    const float inf = 1e12f;
    std::vector<float> d(m.on.size());
    for (std::size_t i = 0; i < d.size(); ++i) d[i] = m.on[i] == to ? 0.0f : inf;
    const int n = std::max(m.w, m.h);
    // z holds the borders between neighbouring parabolas and needs one slot more than there are
    // cells. The buffers fit the longer side, so both passes share them.
    std::vector<float> f(n), out(n), z(n + 1);
    std::vector<int> v(n);
    // Turns f[0..len) into out, where out[q] is the smallest (q - p)² + f[p] over all p. Each cell
    // p is a parabola of height f[p]; v lists the ones on the lower envelope and z where each
    // takes over. Time grows linearly with len.
    auto pass = [&](int len) {
        int k = 0;
        v[0] = 0;
        z[0] = -inf;
        z[1] = inf;
        for (int q = 1; q < len; ++q) {
            float s;
            for (;;) {
                const int p = v[k];
                // The place where parabolas p and q meet. With zero heights at cells 0 and 4 it is
                // (16 - 0) / 8 = 2, so cells up to 2 measure to 0 and later ones to 4.
                s = ((f[q] + static_cast<float>(q) * q) - (f[p] + static_cast<float>(p) * p)) / (2.0f * (q - p));
                // If the meeting point lies at or before the start of the last parabola's stretch,
                // that parabola is nowhere lowest and is dropped; the new one is then compared
                // with its predecessor.
                if (s > z[k] || k == 0) break;
                --k;
            }
            if (s <= z[k]) {  // k == 0 and the new parabola wins everywhere
                v[0] = q;
                z[0] = -inf;
                z[1] = inf;
                continue;
            }
            ++k;
            v[k] = q;
            // When a target cell follows an empty one, this border lands far left of cell 0, so
            // the empty cell's parabola stays listed but the lookup below steps past it.
            z[k] = s;
            z[k + 1] = inf;
        }
        // q rises, so k moves forward only and the lookup never searches back.
        k = 0;
        for (int q = 0; q < len; ++q) {
            while (z[k + 1] < q) ++k;
            const float dq = static_cast<float>(q - v[k]);
            out[q] = dq * dq + f[v[k]];
        }
    };
    // Columns come first and leave squared vertical distances, which the row pass takes as heights
    // and adds the horizontal part to. A nearest target 3 columns and 4 rows away gets 16 here and
    // 16 + 9 = 25 after the rows.
    for (int x = 0; x < m.w; ++x) {
        for (int y = 0; y < m.h; ++y) f[y] = d[static_cast<std::size_t>(y) * m.w + x];
        pass(m.h);
        for (int y = 0; y < m.h; ++y) d[static_cast<std::size_t>(y) * m.w + x] = out[y];
    }
    for (int y = 0; y < m.h; ++y) {
        for (int x = 0; x < m.w; ++x) f[x] = d[static_cast<std::size_t>(y) * m.w + x];
        pass(m.w);
        for (int x = 0; x < m.w; ++x) d[static_cast<std::size_t>(y) * m.w + x] = out[x];
    }
    return d;
}

// Where a disc of the given radius (pixels) cannot go inside the shape: the shape minus its opening.
// Returns the board point of the largest such place and its area in squared radii (0 when none is
// larger than kThinAreaInRadii).
struct ThinPart {
    float areaInRadii = 0.0f;
    Vec2 where{0, 0};
};

// Works as an opening in two steps: shrink the shape to the centres where the disc fits, then grow
// those centres by the radius again. Pixels of the shape the growth does not reach are the ones
// the disc cannot cover. An empty shape has no thin part.
ThinPart LargestThinPart(const Mask& shape, float radiusPx) {
    ThinPart worst;
    if (shape.Count() == 0) return worst;
    const float r2 = radiusPx * radiusPx;
    // Disc centres that fit: at least the radius from every pixel outside.
    const std::vector<float> toOutside = SquaredDistanceTo(shape, 0);
    Mask core = shape;
    // Both sides are squared, so no root is needed.
    for (std::size_t i = 0; i < core.on.size(); ++i) core.on[i] = shape.on[i] && toOutside[i] >= r2 ? 1 : 0;
    std::vector<float> toCore;
    // With no centre at all the whole shape counts as missed, for instance a stripe 20 pixels wide
    // against a radius of 12.
    const bool anyCore = core.Count() > 0;
    if (anyCore) toCore = SquaredDistanceTo(core, 1);
    std::vector<std::uint8_t> lost(shape.on.size(), 0);
    for (std::size_t i = 0; i < lost.size(); ++i) lost[i] = shape.on[i] && (!anyCore || toCore[i] > r2) ? 1 : 0;
    // The places the disc misses, one by one (8-connected).
    std::vector<int> stack;
    for (int start = 0; start < static_cast<int>(lost.size()); ++start) {
        if (!lost[start]) continue;
        long long count = 0;
        double sx = 0, sy = 0;
        stack.push_back(start);
        // A pixel is cleared when it is pushed, not when it is popped, so it enters the stack once
        // and is counted once. The explicit stack also keeps a large place from causing deep
        // recursion.
        lost[start] = 0;
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            const int x = i % shape.w, y = i / shape.w;
            ++count;
            sx += x;
            sy += y;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= shape.w || ny >= shape.h) continue;
                    const int j = ny * shape.w + nx;
                    if (lost[j]) {
                        lost[j] = 0;
                        stack.push_back(j);
                    }
                }
        }
        // Dividing by the squared radius makes the limit independent of the grid. For a radius of
        // 12 pixels it is 2.5 x 144 = 360 pixels in one connected place, so rounded-off corners,
        // each its own small place, do not add up to a fault.
        const float area = static_cast<float>(count) / r2;
        if (area > kThinAreaInRadii && area > worst.areaInRadii) {
            worst.areaInRadii = area;
            // The mean of the place's pixels; for a strongly bent place this can fall beside it,
            // hence the "near" in the reports.
            worst.where = shape.Centre(static_cast<int>(sx / count), static_cast<int>(sy / count));
        }
    }
    return worst;
}

// The first mask is taken by value and becomes the result. Both must come from the same half size,
// since they are matched by index.
Mask Intersect(Mask a, const Mask& b) {
    for (std::size_t i = 0; i < a.on.size(); ++i) a.on[i] = a.on[i] && b.on[i];
    return a;
}

std::string Near(Vec2 p) { return "near (" + Number(p.x) + ", " + Number(p.y) + ")"; }

// A level's palette number is a position in this list, not the palette's id.
struct Palettes {
    std::vector<std::vector<Color>> colours;  // by palette, in catalogue order
};

bool ReadPalettes(Palettes& out, std::string& error) {
    auto text = engine::Resources::LoadText(GameContent::kCatalogueName);
    if (!text) {
        error = std::string(GameContent::kCatalogueName) + " cannot be read";
        return false;
    }
    Json root = ParseContent(*text);
    auto list = root.is_object() ? root.find("palettes") : root.end();
    // The object test stands first, so the list iterator is looked at only when it came from an
    // object.
    if (!root.is_object() || list == root.end() || !list->is_array()) {
        error = std::string(GameContent::kCatalogueName) + " has no \"palettes\" list";
        return false;
    }
    // The same reading as the game's: an entry without an id is left out.
    for (const auto& p : *list) {
        if (!p.is_object() || !p.contains("id") || !p["id"].is_number_integer()) continue;
        std::vector<Color> colours;
        if (auto c = p.find("colors"); c != p.end() && c->is_array())
            for (const auto& entry : *c) {
                Color colour;
                // An entry without a colour text is skipped and later colours move down one place,
                // whereas a text that is not a hex colour keeps its place with a default Color.
                if (!entry.is_object() || !entry.contains("color") || !entry["color"].is_string()) continue;
                const std::string hex = entry["color"].get<std::string>();
                unsigned r = 0, g = 0, b = 0;
                if (hex.size() >= 7 && std::sscanf(hex.c_str(), "#%02x%02x%02x", &r, &g, &b) == 3)
                    colour = Color(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);
                colours.push_back(colour);
            }
        // A palette with no usable colours is still added, empty, so that the palettes after it
        // keep their numbers.
        out.colours.push_back(std::move(colours));
    }
    return true;
}

// The tuning keys the check follows, as a run without a server has them: the built-in defaults
// under the content's remote settings.
struct Tuning {
    int unlockedPalettes = 2;
    float stampDiameter = 0.36f;  // board units
};

// The defaults are reset first so that values changed earlier in the process cannot influence the
// check. The settings file is optional, and a key that is missing or not an integer keeps its
// default.
Tuning ReadTuning() {
    FirebaseController::ResetToDefaults();
    Tuning t;
    t.unlockedPalettes = FirebaseController::DefaultUnlockedColorPaletteCount;
    int radius = FirebaseController::PaintBrushRadius;
    if (auto text = engine::Resources::LoadText("remote_config.json")) {
        Json j = ParseContent(*text);
        if (j.is_object()) {
            t.unlockedPalettes = IntOr(j, "DefaultUnlockedColorPaletteCount", t.unlockedPalettes);
            radius = IntOr(j, "PaintBrushRadius", radius);
        }
    }
    // The stamp is a square of half-side PaintBrushRadius / 100 board units; the brush is the disc inside it.
    t.stampDiameter = 2.0f * std::clamp(radius / 100.0f, 0.0f, 1.0f);
    return t;
}

struct IndexEntry {
    std::string kind;  // "general", "premium", "order"
    std::string file;  // path inside the content folder
    int position = 0;  // within its list
};

// Fails only when the index is unreadable or not an object; a missing list is skipped. Entries
// come out in the order general, premium, order.
bool ReadIndex(std::vector<IndexEntry>& out, std::string& error) {
    auto text = engine::Resources::LoadText(GameContent::kLevelIndexName);
    Json index = text ? ParseContent(*text) : Json();
    if (!index.is_object()) {
        error = std::string(GameContent::kLevelIndexName) + " cannot be read as a JSON object";
        return false;
    }
    for (const char* kind : {"general", "premium", "order"}) {
        auto list = index.find(kind);
        if (list == index.end() || !list->is_array()) continue;
        int position = 0;
        for (const auto& entry : *list) {
            // An entry that is not a string is kept with an empty file, so Check can report it and
            // the entries behind it keep their true positions.
            out.push_back({kind, entry.is_string() ? "levels/" + entry.get<std::string>() : "", position});
            ++position;
        }
    }
    return true;
}

// One instance serves the whole run, because ids_ remembers earlier levels in order to find
// repeated ids. It keeps references to the palettes, the tuning and the result, which must outlive
// it.
class Checker {
public:
    Checker(const Palettes& palettes, const Tuning& tuning, float minWidth, int firstLevels, LevelCheckResult& result)
        : palettes_(palettes), tuning_(tuning), minWidth_(minWidth), firstLevels_(firstLevels), result_(result) {}

    // Collects as many faults as it can in one pass and gives up early only when there is no JSON
    // object to look at. Later steps are guarded by whether the outline was usable.
    void Check(const IndexEntry& entry, const GameContent& loader) {
        ++result_.levelsChecked;
        LevelFault base;
        base.name = entry.file;
        // base is captured by reference, so faults reported after the id and name are read carry
        // them, while earlier ones show the file path and id 0.
        auto fault = [&](const std::string& reason) {
            LevelFault f = base;
            f.reason = reason;
            result_.faults.push_back(std::move(f));
        };
        if (entry.file.empty()) {
            base.name = entry.kind + " entry " + std::to_string(entry.position);
            fault("the index names no file");
            return;
        }
        auto text = engine::Resources::LoadText(entry.file);
        if (!text) {
            fault("the file cannot be read");
            return;
        }
        Json j = ParseContent(*text);
        if (!j.is_object()) {
            fault("the file is not a JSON object");
            return;
        }
        base.levelId = IntOr(j, "levelId", 0);
        if (auto it = j.find("name"); it != j.end() && it->is_string()) base.name = it->get<std::string>();
        // Marks where this level's faults begin, for the decision at the end whether to ask the
        // game's loader.
        const std::size_t before = result_.faults.size();

        // Id 0 stands for a missing one here and takes no part in the id checks.
        if (base.levelId != 0) {
            // emplace leaves an existing entry alone, so a third level with the same id is still
            // told the name of the first.
            auto [seen, fresh] = ids_.emplace(base.levelId, base.name);
            if (!fresh) fault("its id is used twice (also by " + seen->second + ")");
            const bool premiumId = base.levelId >= LevelData::kPremiumIdStart;
            if (entry.kind == "premium" && !premiumId) fault("it is listed as premium but its id is below 1000");
            if (entry.kind != "premium" && premiumId) fault("it has a premium id but is listed as " + entry.kind);
        }

        Vec2 half{0.5f, 0.5f};
        if (auto b = j.find("blank"); b != j.end() && b->is_array() && b->size() == 3 && (*b)[0].is_number() &&
                                      (*b)[1].is_number())
            half = {(*b)[0].get<float>() * 0.5f, (*b)[1].get<float>() * 0.5f};
        // Sizes that are zero, negative or 100 units and more fall back to the 1 x 1 blank, so the
        // grid below always has a positive size.
        if (!(half.x > 0 && half.y > 0 && half.x < 50 && half.y < 50)) half = {0.5f, 0.5f};
        const float scale = std::max(half.x, half.y) * 2.0f;  // the blank is scaled to the 1 x 1 board
        const float width = minWidth_ / scale;                // in this level's units

        Polygon outline;
        bool outlineUsable = j.contains("outline") && ReadPolygon(j["outline"], outline);
        // Catches the case where ReadPolygon refused the area but kept the points; without it a
        // figure eight would be described as having no usable outline.
        if (!outlineUsable && outline.size() >= 3 && !Polygon2D::IsSimple(outline)) {
            fault("the outline crosses itself");  // a figure eight whose halves cancel out
        } else if (!outlineUsable) {
            fault("it has no usable outline (at least 3 points with an area)");
        } else {
            if (!Polygon2D::IsSimple(outline)) fault("the outline crosses itself");
            // A point exactly on the blank's edge counts as leaving it. One report per outline is
            // enough, hence the break.
            for (const auto& p : outline)
                if (std::fabs(p.x) >= half.x || std::fabs(p.y) >= half.y) {
                    fault("the outline leaves the blank " + Near(p));
                    break;
                }
            Vec2 signature;
            if (j.contains("signature") && ReadPoint(j["signature"], signature) &&
                !Polygon2D::Contains(outline, signature))
                fault("the signature point lies outside the outline");
        }
        // Without an outline an empty grid stands in, so the pixel step is still available for the
        // layer checks.
        const Mask piece = outlineUsable ? Rasterise({outline}, half) : EmptyMask(half);
        const float radiusPx = width * 0.5f / piece.step;
        // A disc of half a pixel or less is below what the grid can resolve, so the width check is
        // left out.
        if (outlineUsable && radiusPx > 0.5f) {
            ThinPart thin = LargestThinPart(piece, radiusPx);
            if (thin.areaInRadii > 0)
                fault("the piece has a part thinner than " + Number(width) + " " + Near(thin.where));
        }

        auto layers = j.find("layers");
        if (layers == j.end() || !layers->is_array() || layers->empty()) {
            fault("it has no layers");
        } else {
            if (layers->size() < 2 || layers->size() > 5)
                fault("it has " + std::to_string(layers->size()) + " layers (2 to 5 read well)");
            // Position counts within the general list, so the limit on starting palettes applies
            // to the opening levels a new player meets.
            const bool firstLevel = entry.kind == "general" && entry.position < firstLevels_;
            std::vector<std::pair<std::string, Color>> colours;
            std::vector<float> outsideDistance;
            // Computed once per level and shared by all regions. It is empty without an outline,
            // which is why the loop skips the region tests in that case before indexing it.
            const std::vector<float> toPiece = outlineUsable ? SquaredDistanceTo(piece, 1) : std::vector<float>();
            int layerIndex = 0;
            for (const auto& lj : *layers) {
                const std::string name = (lj.is_object() && lj.contains("name") && lj["name"].is_string())
                                             ? lj["name"].get<std::string>()
                                             : "Layer " + std::to_string(layerIndex);
                ++layerIndex;
                const std::string layer = "layer \"" + name + "\"";
                if (!lj.is_object()) {
                    fault(layer + " is not an object");
                    continue;
                }
                const int palette = IntOr(lj, "palette", 0), colour = IntOr(lj, "color", 0);
                // Both numbers come from the file, so they are range-checked, negatives included,
                // before they index the palettes.
                const bool known = palette >= 0 && palette < static_cast<int>(palettes_.colours.size()) &&
                                   colour >= 0 && colour < static_cast<int>(palettes_.colours[palette].size());
                if (!known) {
                    fault(layer + " names palette " + std::to_string(palette) + " colour " + std::to_string(colour) +
                          ", which the catalogue does not have");
                } else {
                    if (firstLevel && palette >= tuning_.unlockedPalettes)
                        fault(layer + " takes its colour from palette " + std::to_string(palette) +
                              ", which a new player does not have (the first " +
                              std::to_string(tuning_.unlockedPalettes) + " are open at first)");
                    const Color c = palettes_.colours[palette][colour];
                    // Compared as hex text, so two colours that round to the same bytes count as
                    // equal even if their floats differ. The layer joins the list either way, and
                    // a third one alike is reported against both.
                    for (const auto& [other, oc] : colours)
                        if (ColourText(oc) == ColourText(c))
                            fault(layer + " has the colour of layer \"" + other + "\" (" + ColourText(c) + ")");
                    colours.emplace_back(name, c);
                }
                std::vector<Polygon> regions;
                auto rj = lj.find("regions");
                if (rj == lj.end() || !rj->is_array() || rj->empty()) {
                    fault(layer + " has no regions");
                    continue;
                }
                bool usable = true;
                // A bad region is dropped and reported once per layer; the remaining ones are
                // still examined.
                for (const auto& r : *rj) {
                    Polygon region;
                    if (!ReadPolygon(r, region)) {
                        usable = false;
                        continue;
                    }
                    regions.push_back(std::move(region));
                }
                if (!usable) fault(layer + " has a region that is not a polygon");
                if (!outlineUsable || regions.empty()) continue;
                // Each region by itself: part of it beyond the outline?
                bool outside = false;
                for (const auto& region : regions) {
                    // Rasterised alone, because overlapping regions drawn together would cancel
                    // out and could hide a part that lies outside.
                    const Mask m = Rasterise({region}, half);
                    const float slack = kOutsideSlack * kOutsideSlack;
                    // The slack is 1.5² = 2.25 in squared pixels: a diagonal neighbour of the
                    // piece at 2 passes, a pixel two steps away at 4 is a fault. The first such
                    // pixel ends the search for this layer.
                    for (std::size_t i = 0; i < m.on.size() && !outside; ++i)
                        if (m.on[i] && toPiece[i] > slack) {
                            outside = true;
                            fault(layer + " has a region outside the outline " +
                                  Near(m.Centre(static_cast<int>(i % m.w), static_cast<int>(i / m.w))));
                        }
                    if (outside) break;
                }
                // The width is measured on what remains on the piece, so a region that is broad by
                // itself but barely overlaps the outline is judged by the overlap.
                const Mask painted = Intersect(Rasterise(regions, half), piece);
                if (painted.Count() == 0) {
                    fault(layer + " paints nothing inside the outline");
                } else if (radiusPx > 0.5f) {
                    ThinPart thin = LargestThinPart(painted, radiusPx);
                    if (thin.areaInRadii > 0)
                        fault(layer + " has a part thinner than " + Number(width) + " " + Near(thin.where));
                }
            }
        }

        // Whatever else the game would refuse, in its own words.
        if (result_.faults.size() == before) {
            LevelData level;
            std::string error;
            if (!loader.ParseLevel(*text, entry.file, level, error)) fault("the game cannot load it: " + error);
        }
    }

private:
    const Palettes& palettes_;
    const Tuning& tuning_;
    float minWidth_;
    int firstLevels_;
    LevelCheckResult& result_;
    std::map<int, std::string> ids_;
};

}  // namespace

// Gives for example "level 12 (Fish): it has no layers"; an id of 0, meaning none was read, prints
// as "?".
std::string Describe(const LevelFault& fault) {
    return "level " + (fault.levelId != 0 ? std::to_string(fault.levelId) : std::string("?")) + " (" + fault.name +
           "): " + fault.reason;
}

LevelCheckResult CheckLevels(const LevelCheckOptions& options) {
    LevelCheckResult result;
    // The root has to be switched before the first read, and both guards stay until the return so
    // that the loader below runs under them as well.
    ContentRoot root(options.contentDir);
    QuietLog quiet;
    Palettes palettes;
    std::vector<IndexEntry> entries;
    // On failure only error is filled in: no level is counted and the fault list is empty, so
    // callers must look at error before taking an empty list as a pass.
    if (!ReadPalettes(palettes, result.error) || !ReadIndex(entries, result.error)) return result;
    const Tuning tuning = ReadTuning();
    // Zero or a negative option means the default share of the paint stamp. The value used is
    // stored in the result, where the caller can read it.
    result.minWidth = options.minWidth > 0 ? options.minWidth : tuning.stampDiameter * kDefaultWidthOfStamp;
    // The game's own reader, for what it refuses beyond the checks here (its palettes from the same catalogue).
    const GameContent loader = GameContent::Load(GameContent::kCatalogueName, "");
    Checker checker(palettes, tuning, result.minWidth, options.firstLevelsChecked, result);
    for (const auto& entry : entries) checker.Check(entry, loader);
    return result;
}

// Success is an empty error. Levels the game's loader leaves out do not appear, so levelsDrawn can
// be smaller than the index.
LevelSheetResult DrawLevelSheet(const std::string& outPng, const std::string& contentDir) {
    LevelSheetResult result;
#if !defined(BURL_HAVE_GL)
    (void)outPng;
    (void)contentDir;
    result.error = "this build cannot write pictures";
    return result;
#else
    ContentRoot root(contentDir);
    QuietLog quiet;
    const GameContent content = GameContent::Load();
    struct Entry {
        const LevelData* level;
        const char* kind;
    };
    std::vector<Entry> levels;
    // The entries point into content's own lists, so content must stay alive and unchanged until
    // the drawing ends. General levels go first, which the numbering under the cells depends on.
    for (const auto& l : content.generalLevels) levels.push_back({&l, "general"});
    for (const auto& l : content.premiumLevels) levels.push_back({&l, "premium"});
    for (const auto& l : content.orderLevels) levels.push_back({&l, "order"});
    if (levels.empty()) {
        result.error = "the content has no level the game can load";
        return result;
    }

    // Each cell: the piece on its blank's wood border, with two lines of words under it.
    constexpr int kPiece = 220, kPad = 14, kLabel = 46, kColumns = 8;
    // A cell is 220 + 28 = 248 wide and 248 + 46 = 294 high.
    const int cellW = kPiece + 2 * kPad, cellH = kPiece + 2 * kPad + kLabel;
    const int columns = std::min<int>(kColumns, static_cast<int>(levels.size()));
    // Rounds up: 20 levels in 8 columns need (20 + 7) / 8 = 3 rows, a sheet of 1984 x 882. Fewer
    // than 8 levels make a single, narrower row.
    const int rows = (static_cast<int>(levels.size()) + columns - 1) / columns;
    engine::Texture2D sheet(columns * cellW, rows * cellH, "level_sheet");
    const Color background{0.93f, 0.90f, 0.85f, 1.0f};
    const Color premiumBackground{0.96f, 0.90f, 0.70f, 1.0f};
    const Color orderBackground{0.86f, 0.91f, 0.95f, 1.0f};
    // The cells cover this colour later, so it remains visible just in the unused places of the
    // last row.
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x) sheet.SetPixel(x, y, {0.80f, 0.76f, 0.70f, 1.0f});

    const WoodData* wood = nullptr;
    // Takes the first wood until a default one turns up, so there is a wood whenever the list is
    // not empty.
    for (const auto& w : content.woods)
        if (w.isDefault || !wood) wood = &w;
    const engine::Texture* woodTexture = wood && wood->material ? wood->material->mainTexture() : nullptr;

    engine::SdlTtfTextRasterizer text{std::string(engine::GlTextCache::kDefaultFont)};
    // Centres the words in maxWidth, with left and top counted from the sheet's top-left corner.
    // Words that cannot be rendered are skipped and the cell stays without them.
    auto writeText = [&](const std::string& words, int size, int left, int top, int maxWidth, Color colour) {
        engine::TextImage image;
        if (!text.Render(words, size, maxWidth, 1, "", false, image)) return;
        const int x0 = left + (maxWidth - image.width) / 2;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const int sx = x0 + x, sy = sheet.height() - 1 - (top + y);  // the sheet's rows run bottom up
                // Guards against words that run over the sheet's border; it does not clip them to
                // their cell.
                if (sx < 0 || sy < 0 || sx >= sheet.width() || sy >= sheet.height()) continue;
                // Only the alpha of the rendered text is used, as the strength with which the
                // wanted colour is mixed in.
                const float a = image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4 + 3] / 255.0f;
                if (a <= 0) continue;
                sheet.SetPixel(sx, sy, Color::Lerp(sheet.GetPixel(sx, sy), colour, a));
            }
    };

    for (std::size_t n = 0; n < levels.size(); ++n) {
        const LevelData& level = *levels[n].level;
        const std::string kind = levels[n].kind;
        const int col = static_cast<int>(n) % columns, row = static_cast<int>(n) / columns;
        const int left = col * cellW, top = row * cellH;
        const Color cellColour = kind == "premium" ? premiumBackground : kind == "order" ? orderBackground : background;
        for (int y = 0; y < cellH; ++y)
            for (int x = 0; x < cellW; ++x) sheet.SetPixel(left + x, sheet.height() - 1 - (top + y), cellColour);

        // The finished piece: wood inside the outline, the layers in their own colours in painting
        // order, then the finishing lines along every layer and the outline, as the blank shows them.
        const Vec2 half{level.blankSize.x * 0.5f, level.blankSize.y * 0.5f};
        // The drawn area is a square on the blank's longer side, so a 2 x 1 blank keeps its
        // proportions and leaves empty bands above and below.
        const float side = std::max(half.x, half.y);
        const Vec2 areaMin{-side, -side}, areaMax{side, side};
        auto piece = VectorPicture::Make(kPiece, kPiece, "sheet_piece", Color::Clear());
        for (int y = 0; y < kPiece; ++y)
            for (int x = 0; x < kPiece; ++x) {
                const float k = VectorPicture::Coverage({level.outline}, areaMin, areaMax, kPiece, kPiece, x, y);
                if (k <= 0) continue;
                Color w = woodTexture ? woodTexture->GetPixel(x % woodTexture->width(), y % woodTexture->height())
                                      : Color(0.78f, 0.63f, 0.42f, 1);
                // The share of the pixel inside the outline becomes its alpha, which keeps the
                // edge smooth when the piece is laid over the cell. Pixels with no share stay
                // clear, and the layers below use that to stay on the piece.
                w.a = k;
                piece->SetPixel(x, y, w);
            }
        for (const auto& layer : level.layerDatas) {
            // Paint lands only on the piece: each layer is clipped to the outline.
            auto paint = VectorPicture::Make(kPiece, kPiece, "sheet_layer", Color::Clear());
            VectorPicture::Fill(*paint, areaMin, areaMax, layer.regions, layer.defaultColor);
            for (int y = 0; y < kPiece; ++y)
                for (int x = 0; x < kPiece; ++x) {
                    const Color p = paint->GetPixel(x, y);
                    const Color under = piece->GetPixel(x, y);
                    if (p.a <= 0 || under.a <= 0) continue;
                    // The colours mix by the paint's alpha but the piece's own alpha is kept;
                    // otherwise paint would harden the soft edge of the outline.
                    const Color mixed = Color::Lerp(under, p, p.a);
                    piece->SetPixel(x, y, {mixed.r, mixed.g, mixed.b, under.a});
                }
        }
        // Scaled with the blank's longer side, as the drawn area is, so the lines look equally
        // thick in all cells whatever the blank's size.
        const float lineWidth = LevelBlankBuilder::kLastLayerLineWidth * std::max(level.blankSize.x, level.blankSize.y);
        for (const auto& layer : level.layerDatas)
            for (const auto& region : layer.regions)
                VectorPicture::Stroke(*piece, areaMin, areaMax, region, true, lineWidth, LevelBlankBuilder::kLastLayerLine);
        // The cut line, a little stronger than the finishing lines.
        VectorPicture::Stroke(*piece, areaMin, areaMax, level.outline, true, lineWidth * 1.6f,
                              {0.10f, 0.06f, 0.03f, 0.9f});
        for (int y = 0; y < kPiece; ++y)
            for (int x = 0; x < kPiece; ++x) {
                const Color p = piece->GetPixel(x, y);
                if (p.a <= 0) continue;
                // The piece's rows run bottom up while the cell is laid out from its top, so y is
                // turned round twice: row 0 of the piece lands 219 rows below the top of the
                // picture area.
                const int sx = left + kPad + x, sy = sheet.height() - 1 - (top + kPad + (kPiece - 1 - y));
                sheet.SetPixel(sx, sy, Color::Lerp(sheet.GetPixel(sx, sy), {p.r, p.g, p.b, 1}, p.a));
            }
        // With the general levels first, n + 1 is a level's place among the general levels that
        // loaded; the others show their kind instead.
        const std::string tag = kind == "general" ? "#" + std::to_string(n + 1) : kind;
        writeText(level.name, 19, left + 4, top + kPad + kPiece + 4, cellW - 8, {0.15f, 0.10f, 0.07f, 1});
        writeText("id " + std::to_string(level.levelId) + " \xC2\xB7 " + tag + " \xC2\xB7 " +
                      std::to_string(level.layerDatas.size()) + " layers",
                  14, left + 4, top + kPad + kPiece + 27, cellW - 8, {0.35f, 0.28f, 0.22f, 1});
        ++result.levelsDrawn;
    }
    result.width = sheet.width();
    result.height = sheet.height();
    // Four bytes per pixel, copied as they lie in the sheet. The counts and sizes above stay set
    // even if the write then fails.
    std::vector<std::uint8_t> bytes(sheet.data(), sheet.data() + static_cast<std::size_t>(sheet.width()) * sheet.height() * 4);
    if (!engine::Screenshot::WritePng(outPng, bytes, sheet.width(), sheet.height()))
        result.error = "cannot write " + outPng;
    return result;
#endif
}

}  // namespace burl
