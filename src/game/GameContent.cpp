/*
 * Turns the JSON catalogue and level files into the item and level lists the game uses, and draws
 * their pictures in code instead of loading images. Load reads the catalogue first and then the
 * levels, because ParseLevel looks up layer colours in the palettes read before. A bad entry is
 * logged, added to skipped and left out, so the rest still loads. Some pictures are drawn at once,
 * while others are handed over as functions that draw them later and therefore carry their own
 * copies of the data. FillGameData and FillLevels finally copy the finished lists into the objects
 * that the game works with.
 */
#include "game/GameContent.h"

#include <cmath>
#include <iterator>
#include <set>

#include <nlohmann/json.hpp>

#include "game/GameData.h"
#include "game/GamePictures.h"
#include "game/GameSprites.h"
#include "game/LevelBlankBuilder.h"
#include "game/LevelManager.h"
#include "game/Polygon2D.h"
#include "platform/render/MeshShapes.h"
#include "game/VectorPicture.h"
#include "platform/core/GameObject.h"
#include "platform/core/InputLimits.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"

using engine::Color;
using engine::Vec2;
using engine::Vec3;
using Json = nlohmann::json;

namespace {
// Also used for the body and cap of the spray cans, not just for wood.
constexpr const char* kWoodShader = "Standard";
constexpr const char* kSignatureShader = "Unlit/Transparent";

// "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1.
bool ReadColor(const Json& j, Color& out) {
    // Writes out only on success. ParseLevel relies on this: a bad order colour leaves the layer's
    // own colour standing.
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        unsigned v[4] = {0, 0, 0, 255};
        // Each turn reads two hex digits. A 7-character string gives three turns and leaves alpha
        // at its preset 255; a 9-character one gives a fourth turn for alpha. "#FF8000" becomes
        // 255, 128, 0, 255, and so about 1, 0.502, 0, 1.
        for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
            unsigned byte = 0;
            for (int k = 0; k < 2; ++k) {
                char c = s[1 + i * 2 + k];
                // 99 stands for "not a hex digit" and is caught by the test below. "aF" gives 10,
                // then 10 * 16 + 15 = 175.
                unsigned d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                                                       : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : 99;
                if (d > 15) return false;
                byte = byte * 16 + d;
            }
            v[i] = byte;
        }
        out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
        return true;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float c[4] = {0, 0, 0, 1};
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return false;
            c[i] = j[i].get<float>();
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    return false;
}

// A content text within the content limits (size, nesting), else a discarded value.
Json ParseContent(const std::string& text) {
    auto j = engine::InputLimits::ParseJson(text, engine::InputLimits::kContentFile, nullptr);
    // A discarded value is not an object, so callers need just one is_object() test for unreadable
    // text and for JSON of the wrong kind.
    return j ? std::move(*j) : Json(Json::value_t::discarded);
}

// The most points one outline or region may have: the triangulation and the
// picture fills grow with it, and the shipped shapes use a few hundred.
constexpr std::size_t kMaxPolygonPoints = 4096;

// Accepts exactly two finite numbers, which keeps infinities and NaN out of the area, containment
// and fill code. The finite test comes after the assignment, so out may have changed even when the
// result is false.
bool ReadPoint(const Json& j, Vec2& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    return std::isfinite(out.x) && std::isfinite(out.y);
}

// Accepts 3 to kMaxPolygonPoints points, in either winding, since the area is compared without its
// sign. Points that all lie on one line have no area and are refused. After a failure out may hold
// the points read so far, so callers must not use it.
bool ReadPolygon(const Json& j, std::vector<Vec2>& out) {
    if (!j.is_array() || j.size() < 3 || j.size() > kMaxPolygonPoints) return false;
    out.clear();
    for (const auto& p : j) {
        Vec2 v;
        if (!ReadPoint(p, v)) return false;
        out.push_back(v);
    }
    return std::fabs(Polygon2D::SignedArea(out)) > 1e-6f;
}

// Leaves out untouched on failure, so callers can preset a default and ignore the result, as
// ParseLevel does for a layer's palette and colour. A number written as 3.0 is not an integer here
// and is refused. The value is read as 64 bits first, so 3000000000 is rejected instead of
// wrapping to a negative int.
bool ReadInt(const Json& j, const char* key, int& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return false;
    auto v = it->get<long long>();
    if (v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

// A value of the wrong type counts as missing and gives the fallback, without a log message.
std::string ReadString(const Json& j, const char* key, const std::string& fallback = "") {
    auto it = j.find(key);
    return (it != j.end() && it->is_string()) ? it->get<std::string>() : fallback;
}

// An unreadable colour gives the fallback just as a missing one does, so one bad colour does not
// cost the whole item.
Color ReadColorOr(const Json& j, const char* key, Color fallback) {
    Color c;
    auto it = j.find(key);
    return (it != j.end() && ReadColor(*it, c)) ? c : fallback;
}

// Repeatable noise from 0 to 1: the same x, y and seed give the same value, so a picture comes out
// alike each time it is drawn. The arithmetic is unsigned because it is meant to wrap, which would
// be undefined for signed ints. The low 16 bits are kept and divided by 65535.
float Hash(int x, int y, int seed) {
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u +
                 static_cast<unsigned>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

// Draws bands of grain over the base colour. The seed, which is the wood's id, shifts the bend of
// the bands and changes the noise, so woods with equal colours still differ.
std::shared_ptr<engine::Texture2D> WoodPicture(int size, const std::string& name, Color base, Color grain, int seed) {
    auto t = std::make_shared<engine::Texture2D>(size, size, name);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float u = static_cast<float>(x) / size, v = static_cast<float>(y) / size;
            // u * 9 gives nine bands across the width, and the inner sine bends them sideways
            // along the height.
            float ring = std::sin((u * 9.0f + 0.35f * std::sin(v * 6.0f + seed)) * 6.2831853f);
            float k = 0.5f + 0.5f * ring;
            // Squaring narrows the dark bands: ring values of -1, 0 and 1 give 0, 0.15 and 0.6.
            // With at most 0.08 of noise the weight stays at or below 0.68, so the grain colour is
            // never reached in full.
            k = k * k * 0.6f + 0.08f * Hash(x, y, seed);
            t->SetPixel(x, y, Color::Lerp(base, grain, k));
        }
    return t;
}

// Draws the matching relief with nine ridges across, like the wood picture but without their bend.
// Just the red channel varies, between 0.25 and 0.75; green 0.5 and blue 1 stay constant, so the
// surface tilts sideways only.
std::shared_ptr<engine::Texture2D> BumpPicture(int size, const std::string& name, int seed) {
    auto t = std::make_shared<engine::Texture2D>(size, size, name);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float u = static_cast<float>(x) / size;
            float slope = std::cos(u * 9.0f * 6.2831853f + seed) * 0.25f;
            t->SetPixel(x, y, Color(0.5f + slope, 0.5f, 1.0f, 1.0f));
        }
    return t;
}

std::shared_ptr<engine::Texture2D> BarkPicture(int size, const std::string& name, Color bark, int seed) {
    auto t = std::make_shared<engine::Texture2D>(size, size, name);
    Color dark{bark.r * 0.55f, bark.g * 0.55f, bark.b * 0.55f, 1.0f};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Integer division gives a block 3 pixels wide and 17 high one shared value, which
            // makes upright streaks. Squaring it below favours the lighter bark: 0.5 becomes 0.25.
            // The seed + 1 keeps the fine speckle independent of the streaks.
            float streak = Hash(x / 3, y / 17, seed);
            t->SetPixel(x, y, Color::Lerp(bark, dark, streak * streak + 0.1f * Hash(x, y, seed + 1)));
        }
    return t;
}

// Draws a white round stamp whose shape lies in alpha alone. The cap of 0.95 on hardness keeps the
// divisor 1 - hardness at 0.05 or more, so a hardness of 1 cannot divide by zero.
std::shared_ptr<engine::Texture2D> StampPicture(int size, const std::string& name, float hardness) {
    auto t = std::make_shared<engine::Texture2D>(size, size, name);
    hardness = std::clamp(hardness, 0.0f, 0.95f);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Pixel centres are mapped to -1..1, so r is 0 in the middle and 1 where the circle
            // touches the picture's edge.
            Vec2 d{(x + 0.5f) / size * 2.0f - 1.0f, (y + 0.5f) / size * 2.0f - 1.0f};
            float r = glm::length(d);
            // With hardness 0.5 the stamp is opaque up to r = 0.5, half transparent at r = 0.75
            // and gone at 1.
            float a = r >= 1.0f ? 0.0f : std::clamp((1.0f - r) / (1.0f - hardness), 0.0f, 1.0f);
            t->SetPixel(x, y, Color(1, 1, 1, a));
        }
    return t;
}

// Reads the fields every item shares; false (with the reason) when the entry is unusable.
bool ReadItem(const Json& j, CustomizableData& item, std::string& error) {
    // Only the id is required, because ReadItems tells duplicates by it and the picture names are
    // built from it. A missing name becomes "Item 7" for id 7, and isDefault is true just for a
    // JSON true, not for 1 or "true".
    if (!j.is_object()) {
        error = "not an object";
        return false;
    }
    if (!ReadInt(j, "id", item.id)) {
        error = "no integer \"id\"";
        return false;
    }
    item.name = ReadString(j, "name", "Item " + std::to_string(item.id));
    auto d = j.find("isDefault");
    item.isDefault = d != j.end() && d->is_boolean() && d->get<bool>();
    return true;
}

// Shared loop for woods, brushes, spray cans and signatures. It reads the common fields, then lets
// make fill in what is special to the type. The order of the file is kept, and the first entry
// with an id wins. A missing list is logged but does not raise skipped.
template <typename T, typename Make>
void ReadItems(const Json& root, const char* key, std::vector<T>& out, int& skipped, Make make) {
    auto it = root.find(key);
    if (it == root.end() || !it->is_array()) {
        engine::Log::Error(std::string("catalogue.json: no \"") + key + "\" list; that catalogue is empty");
        return;
    }
    std::set<int> ids;
    int position = 0;
    for (const auto& entry : *it) {
        T item;
        std::string error;
        if (!ReadItem(entry, item, error)) {
            engine::Log::Error(std::string("catalogue.json: ") + key + " entry " + std::to_string(position) + " " +
                               error + "; skipped");
            ++skipped;
        } else if (!ids.insert(item.id).second) {
            engine::Log::Error(std::string("catalogue.json: ") + key + " id " + std::to_string(item.id) +
                               " is used twice; the second is skipped");
            ++skipped;
        } else {
            // Runs only once the id is accepted, so a duplicate cannot register pictures under
            // names already taken. The item is moved away right after, so functions stored by make
            // must copy what they need from it and not refer to it.
            make(entry, item);
            out.push_back(std::move(item));
        }
        // Counts skipped entries too, so the position in a message is the zero-based place in the
        // file.
        ++position;
    }
}
}  // namespace

// The catalogue must come first: with no palettes loaded, each layer would be shown grey. An empty
// index name loads the catalogue alone.
GameContent GameContent::Load(const std::string& catalogueName, const std::string& levelIndexName) {
    GameContent content;
    content.LoadCatalogue(catalogueName);
    if (!levelIndexName.empty()) content.LoadLevels(levelIndexName);
    return content;
}

// The first call does the loading and later calls return the same object, so resources must be
// readable by then. A failed load is not tried again.
const GameContent& GameContent::Shared() {
    static const GameContent content = Load();
    return content;
}

// An unreadable file counts as one skipped entry and leaves the lists empty, so loading carries on
// without a catalogue.
void GameContent::LoadCatalogue(const std::string& name) {
    auto text = engine::Resources::LoadText(name);
    if (!text) {
        engine::Log::Error("Content file " + name + " could not be read; the item catalogue is empty");
        ++skipped;
        return;
    }
    Json root = ParseContent(*text);
    if (!root.is_object()) {
        engine::Log::Error("Content file " + name + " is not a JSON object; the item catalogue is empty");
        ++skipped;
        return;
    }
    int pageSize = 0;
    // A missing, zero or negative page size leaves the preset value in place.
    if (ReadInt(root, "storeItemCountAtPage", pageSize) && pageSize > 0) storeItemCountAtPage = pageSize;

    ReadItems(root, "woods", woods, skipped, [](const Json& j, WoodData& wood) {
        std::string id = std::to_string(wood.id);
        Color base = ReadColorOr(j, "color", {0.8f, 0.65f, 0.45f, 1});
        // Without a grain colour the base darkened to 70 percent is used, so the bands still show.
        Color grain = ReadColorOr(j, "grain", {base.r * 0.7f, base.g * 0.7f, base.b * 0.7f, 1});
        Color bark = ReadColorOr(j, "bark", {0.35f, 0.25f, 0.15f, 1});
        auto main = WoodPicture(128, "wood_" + id, base, grain, wood.id);
        auto bump = BumpPicture(64, "wood_" + id + "_normal", wood.id);
        // Only the wood in use is ever scraped.
        wood.treeBarkTexture = LazyTexture([name = "wood_" + id + "_bark", bark, seed = wood.id] {
            return BarkPicture(128, name, bark, seed);
        });
        wood.material = std::make_shared<engine::Material>(kWoodShader, "Wood_" + id);
        wood.material->SetMainTexture(main.get());
        wood.material->SetTexture("_BumpMap", bump.get());
        // Store pictures are drawn when a screen first shows them (storeSpriteTexture stays null).
        wood.storeSprite = "store_wood_" + id;
        // Uses the same colours and seed as the full picture, so the store shows the same band
        // pattern at half the size.
        GameSprites::RegisterMaker(wood.storeSprite, [name = wood.storeSprite, base, grain, seed = wood.id] {
            return WoodPicture(64, name, base, grain, seed);
        });
        // The material was given plain pointers, and the local owners of both pictures end with
        // this function, so the pictures are handed to GameSprites::Keep.
        GameSprites::Keep(main);
        GameSprites::Keep(bump);
    });

    ReadItems(root, "brushes", brushes, skipped, [](const Json& j, BrushData& brush) {
        std::string id = std::to_string(brush.id);
        float hardness = 0.5f;
        if (auto it = j.find("hardness"); it != j.end() && it->is_number()) hardness = it->get<float>();
        brush.texture = StampPicture(64, "brush_" + id, hardness);
        brush.storeSprite = "store_brush_" + id;
        // Each brush gets a handle of its own colour; its tip shows the stamp's softness.
        static const Color kHandles[] = {{0.30f, 0.52f, 0.82f, 1}, {0.86f, 0.36f, 0.30f, 1}, {0.34f, 0.66f, 0.40f, 1},
                                         {0.62f, 0.40f, 0.74f, 1}, {0.93f, 0.66f, 0.22f, 1}, {0.26f, 0.62f, 0.66f, 1}};
        // The cast to unsigned keeps the index in range for negative ids, where a signed remainder
        // could be negative. Id 7 takes handle 1, and id -1 becomes 4294967295 and takes handle 3.
        const Color handle = kHandles[static_cast<unsigned>(brush.id) % std::size(kHandles)];
        GameSprites::RegisterMaker(brush.storeSprite, [name = brush.storeSprite, handle, hardness] {
            return GamePictures::Brush(name, handle, hardness, GamePictures::ShownPixels(GamePictures::kItemShownUnits));
        });
    });

    ReadItems(root, "sprayCans", sprayCans, skipped, [](const Json& j, SprayCanData& can) {
        std::string id = std::to_string(can.id);
        Color body = ReadColorOr(j, "body", {0.8f, 0.2f, 0.2f, 1});
        Color cap = ReadColorOr(j, "cap", {0.9f, 0.9f, 0.9f, 1});
        can.storeSprite = "store_spray_" + id;
        GameSprites::RegisterMaker(can.storeSprite, [name = can.storeSprite, body, cap] {
            return GamePictures::SprayCan(name, body, cap, GamePictures::ShownPixels(GamePictures::kItemShownUnits));
        });
        // Meshes and materials are made once for each can and shared by all models built from it.
        auto bodyMesh = engine::BoxMesh("SprayCanBody_" + id, {0.06f, 0.16f, 0.06f});
        auto capMesh = engine::BoxMesh("SprayCanCap_" + id, {0.03f, 0.03f, 0.03f});
        auto bodyMaterial = std::make_shared<engine::Material>(kWoodShader, "SprayCanBody_" + id);
        bodyMaterial->SetColor(body);
        auto capMaterial = std::make_shared<engine::Material>(kWoodShader, "SprayCanCap_" + id);
        capMaterial->SetColor(cap);
        // Captures by value, so the function holds its own share of the meshes and materials after
        // this setup has returned. Each call builds a new object with the cap as its child and
        // returns the root.
        can.model = [=](engine::Scene& scene, engine::Transform* parent) -> engine::GameObject* {
            auto* root = scene.CreateObject("SprayCan_" + id, parent);
            root->AddComponent<engine::MeshRenderer>(bodyMesh)->SetSharedMaterial(bodyMaterial);
            auto* top = scene.CreateObject("Cap", &root->transform());
            // Half the body height plus half the cap height, 0.08 + 0.015, so the cap rests on top
            // of the body. Change this together with the box sizes above.
            top->transform().SetLocalPosition({0, 0.095f, 0});
            top->AddComponent<engine::MeshRenderer>(capMesh)->SetSharedMaterial(capMaterial);
            return root;
        };
    });

    ReadItems(root, "signatures", signatures, skipped, [](const Json& j, SignatureData& signature) {
        std::string id = std::to_string(signature.id);
        Color ink = ReadColorOr(j, "ink", {0.1f, 0.1f, 0.1f, 1});
        std::vector<std::vector<Vec2>> strokes;
        if (auto it = j.find("strokes"); it != j.end() && it->is_array())
            for (const auto& s : *it) {
                std::vector<Vec2> stroke;
                if (!s.is_array()) continue;
                for (const auto& p : s) {
                    Vec2 v;
                    // Unreadable points are dropped one by one, and a stroke left with fewer than
                    // two is dropped as a whole, since it has no line to draw. None of this is
                    // logged, and a signature without strokes still gets an empty picture.
                    if (ReadPoint(p, v)) stroke.push_back(v);
                }
                if (stroke.size() >= 2) strokes.push_back(std::move(stroke));
            }
        auto picture = VectorPicture::Make(128, 64, "signature_" + id, Color::Clear());
        // The drawn area is 1 by 0.5, the same proportion as the 128 by 64 picture, so strokes are
        // not stretched. Stroke points therefore run from 0 to 1 across and 0 to 0.5 in height.
        for (const auto& s : strokes) VectorPicture::Stroke(*picture, {0, 0}, {1, 0.5f}, s, false, 0.035f, ink);
        signature.material = std::make_shared<engine::Material>(kSignatureShader, "Signature_" + id);
        signature.material->SetMainTexture(picture.get());
        signature.material->SetRenderQueue(3000);
        signature.storeSprite = "store_signature_" + id;
        // Drawn at once, unlike the other store pictures, because the material needs this same
        // picture anyway.
        signature.storeSpriteTexture = picture;
        GameSprites::Register(signature.storeSprite, picture);
    });

    // Palettes have no store picture; their colours are the dyes.
    auto list = root.find("palettes");
    if (list == root.end() || !list->is_array()) {
        engine::Log::Error("catalogue.json: no \"palettes\" list; there are no colours");
        return;
    }
    std::set<int> paletteIds;
    for (const auto& j : *list) {
        ColorPaletteData palette;
        if (!j.is_object() || !ReadInt(j, "id", palette.id)) {
            engine::Log::Error("catalogue.json: a palette without an integer \"id\" is skipped");
            ++skipped;
            continue;
        }
        if (!paletteIds.insert(palette.id).second) {
            engine::Log::Error("catalogue.json: palette id " + std::to_string(palette.id) +
                               " is used twice; the second is skipped");
            ++skipped;
            continue;
        }
        palette.name = ReadString(j, "name", "Palette " + std::to_string(palette.id));
        if (auto colors = j.find("colors"); colors != j.end() && colors->is_array())
            for (const auto& c : *colors) {
                ColorData color;
                // For anything but an object this is just a placeholder; the first test below then
                // stops before value is used.
                auto value = c.is_object() ? c.find("color") : c.end();
                if (!c.is_object() || !ReadInt(c, "id", color.id) || value == c.end() || !ReadColor(*value, color.color)) {
                    engine::Log::Error("catalogue.json: palette " + std::to_string(palette.id) +
                                       " has a colour without an id or a colour; skipped");
                    ++skipped;
                    continue;
                }
                // A bad colour costs only itself. A palette whose colours are all bad, or that has
                // no list of them, is still added, empty.
                palette.colorData.push_back(color);
            }
        palettes.push_back(std::move(palette));
    }
}

// Expects a freshly made level, because layers and order colours are appended to it. On failure it
// gives the reason in error and may leave the level half filled, so the caller must throw it away.
// Unlike the catalogue, one bad region or layer refuses the whole level.
bool GameContent::ParseLevel(const std::string& text, const std::string& fileName, LevelData& level,
                             std::string& error) const {
    Json j = ParseContent(text);
    if (!j.is_object()) {
        error = "not a JSON object";
        return false;
    }
    if (!ReadInt(j, "levelId", level.levelId)) {
        error = "no integer \"levelId\"";
        return false;
    }
    level.name = ReadString(j, "name", fileName);
    // The blank may be left out, and the level's preset size then applies. If it is present it
    // must be right.
    if (auto blank = j.find("blank"); blank != j.end()) {
        if (!blank->is_array() || blank->size() != 3 || !(*blank)[0].is_number() || !(*blank)[1].is_number() ||
            !(*blank)[2].is_number()) {
            error = "\"blank\" is not [width, height, thickness]";
            return false;
        }
        level.blankSize = {(*blank)[0].get<float>(), (*blank)[1].get<float>(), (*blank)[2].get<float>()};
        if (!(level.blankSize.x > 0 && level.blankSize.y > 0 && level.blankSize.z > 0)) {
            error = "\"blank\" has a size that is not positive";
            return false;
        }
    }
    // The blank is centred on the origin, so level coordinates run from -half to half.
    Vec2 half{level.blankSize.x * 0.5f, level.blankSize.y * 0.5f};
    auto outline = j.find("outline");
    if (outline == j.end() || !ReadPolygon(*outline, level.outline)) {
        error = "no usable \"outline\" (at least 3 points with an area)";
        return false;
    }
    if (!Polygon2D::IsSimple(level.outline)) {
        error = "the outline crosses itself";
        return false;
    }
    for (const auto& p : level.outline)
        if (std::fabs(p.x) >= half.x || std::fabs(p.y) >= half.y) {
            error = "the outline leaves the blank";
            return false;
        }
    auto signature = j.find("signature");
    if (signature == j.end() || !ReadPoint(*signature, level.signaturePoint)) {
        error = "no \"signature\" point";
        return false;
    }
    // Only a warning: the level is still accepted with such a point.
    if (!Polygon2D::Contains(level.outline, level.signaturePoint))
        engine::Log::Warning("Level file " + fileName + ": the signature point lies outside the outline");

    auto layers = j.find("layers");
    if (layers == j.end() || !layers->is_array() || layers->empty()) {
        error = "no \"layers\"";
        return false;
    }
    const std::string id = std::to_string(level.levelId);
    for (const auto& lj : *layers) {
        LevelLayerData layer;
        if (!lj.is_object()) {
            error = "a layer is not an object";
            return false;
        }
        // The list's size is the number of layers read so far, so the first unnamed layer is
        // called "Layer 0". The sprite name below is numbered the same way.
        layer.name = ReadString(lj, "name", "Layer " + std::to_string(level.layerDatas.size()));
        // The results are ignored on purpose, since a missing number leaves the preset and the
        // range check below decides whether it can be used.
        ReadInt(lj, "palette", layer.defaultPaletteIndex);
        ReadInt(lj, "color", layer.defaultColorIndex);
        auto regions = lj.find("regions");
        if (regions == lj.end() || !regions->is_array() || regions->empty()) {
            error = "layer \"" + layer.name + "\" has no regions";
            return false;
        }
        for (const auto& rj : *regions) {
            std::vector<Vec2> region;
            if (!ReadPolygon(rj, region)) {
                error = "layer \"" + layer.name + "\" has a region that is not a polygon";
                return false;
            }
            layer.regions.push_back(std::move(region));
        }
        // Palette and colour are positions in the loaded lists, not ids, so reordering or removing
        // catalogue entries changes what a level refers to. Each index is checked before it is
        // used, and the palette first, because the colour check reads from that palette.
        const bool known = layer.defaultPaletteIndex >= 0 &&
                           layer.defaultPaletteIndex < static_cast<int>(palettes.size()) &&
                           layer.defaultColorIndex >= 0 &&
                           layer.defaultColorIndex <
                               static_cast<int>(palettes[layer.defaultPaletteIndex].colorData.size());
        if (known) {
            layer.defaultColor = palettes[layer.defaultPaletteIndex].colorData[layer.defaultColorIndex].color;
        } else {
            engine::Log::Warning("Level file " + fileName + ": layer \"" + layer.name +
                                 "\" names a colour that is not in the catalogue; it is shown grey");
            layer.defaultColor = {0.6f, 0.6f, 0.6f, 1};
        }
        layer.sprite = "level_" + id + "_layer_" + std::to_string(level.layerDatas.size());
        // Drawn when the paint panel first shows it (most levels are never reached in a run).
        layer.texture = LazyTexture([name = layer.sprite, half, regions = layer.regions, color = layer.defaultColor] {
            auto picture = VectorPicture::Make(128, 128, name, Color::Clear());
            VectorPicture::Fill(*picture, -half, half, regions, color);
            return picture;
        });
        level.layerDatas.push_back(std::move(layer));
    }

    // The customer's picture of the piece: the layers in the colours asked for.
    auto order = j.find("order");
    // An empty object stands in for a missing order, so the look-ups below fall back to their
    // defaults without a special case.
    Json orderJson = (order != j.end() && order->is_object()) ? *order : Json::object();
    level.orderBackground = ReadColorOr(orderJson, "background", {0.96f, 0.92f, 0.85f, 1});
    auto colors = orderJson.find("colors");
    for (std::size_t i = 0; i < level.layerDatas.size(); ++i) {
        Color c = level.layerDatas[i].defaultColor;
        // A short list or an unreadable entry leaves the layer's default colour. With three layers
        // and one order colour, the last two keep their defaults. One colour is added for each
        // layer in any case, which the drawing loop below relies on when it indexes colors by
        // layer.
        if (colors != orderJson.end() && colors->is_array() && i < colors->size()) ReadColor((*colors)[i], c);
        level.orderLayerColors.push_back(c);
    }
    level.orderImg = "level_" + id + "_order";
    std::vector<std::vector<std::vector<Vec2>>> layerRegions;
    for (const auto& layer : level.layerDatas) layerRegions.push_back(layer.regions);
    level.orderImgTexture = LazyTexture([name = level.orderImg, half, background = level.orderBackground,
                                         layerRegions = std::move(layerRegions), colors = level.orderLayerColors] {
        auto picture = VectorPicture::Make(128, 128, name, background);
        // Layers are filled in file order, so a later one covers an earlier one where they
        // overlap.
        for (std::size_t i = 0; i < layerRegions.size(); ++i)
            VectorPicture::Fill(*picture, -half, half, layerRegions[i], colors[i]);
        return picture;
    });

    // This comes last because the builder is given the whole level. The result is only tested
    // here, so a level whose blank cannot be made is refused while loading and not when it is
    // played.
    if (!LevelBlankBuilder::MakeTemplate(level)) {
        error = "its blank cannot be built";
        return false;
    }
    return true;
}

void GameContent::LoadLevels(const std::string& indexName) {
    auto text = engine::Resources::LoadText(indexName);
    // Unreadable text becomes a null value, which fails the same is_object() test as broken JSON.
    Json index = text ? ParseContent(*text) : Json();
    if (!index.is_object()) {
        engine::Log::Error("Content file " + indexName + " could not be loaded; there are no levels");
        ++skipped;
        return;
    }
    std::string folder;
    // File names in the index are relative to its own folder. "levels/index.json" gives "levels/",
    // and an index name without a slash leaves the folder empty.
    if (auto slash = indexName.rfind('/'); slash != std::string::npos) folder = indexName.substr(0, slash + 1);
    std::set<int> ids;
    // Loads one list of the index. A missing list is logged without raising skipped, and the other
    // kinds still load.
    auto loadKind = [&](const char* kind, std::vector<LevelData>& out) {
        auto list = index.find(kind);
        if (list == index.end() || !list->is_array()) {
            engine::Log::Error(indexName + ": no \"" + kind + "\" list");
            return;
        }
        for (const auto& entry : *list) {
            if (!entry.is_string()) {
                engine::Log::Error(indexName + ": an entry of \"" + kind + "\" is not a file name; skipped");
                ++skipped;
                continue;
            }
            std::string file = folder + entry.get<std::string>();
            auto levelText = engine::Resources::LoadText(file);
            // Made anew for each entry, so nothing from a level that failed halfway reaches the
            // next one.
            LevelData level;
            std::string error = levelText ? "" : "it cannot be read";
            if (!levelText || !ParseLevel(*levelText, file, level, error)) {
                engine::Log::Error("Level file " + file + " could not be loaded (" + error + "); skipped");
                ++skipped;
                continue;
            }
            if (!ids.insert(level.levelId).second) {
                // The general list keeps its repeats for the id table to report;
                // across kinds an id must be unique.
                if (std::string(kind) != "general") {
                    engine::Log::Error("Level file " + file + " repeats level id " + std::to_string(level.levelId) +
                                       "; skipped");
                    ++skipped;
                    continue;
                }
            }
            // A mismatch between id and list is only reported; the list named in the index decides
            // where the level goes.
            bool premiumId = level.IsPremium();
            if (std::string(kind) == "premium" && !premiumId)
                engine::Log::Warning("Level file " + file + " is listed as premium but its id is below 1000");
            if (std::string(kind) != "premium" && premiumId)
                engine::Log::Warning("Level file " + file + " has a premium id but is listed as " + kind);
            // The library hands out the very pictures the level holds, drawn on a look-up
            // and let go with the level's blank.
            for (const auto& layer : level.layerDatas) GameSprites::RegisterLazy(layer.sprite, layer.texture);
            // Registration has to come before the move below, which takes the names and pictures
            // out of level.
            GameSprites::RegisterLazy(level.orderImg, level.orderImgTexture);
            out.push_back(std::move(level));
        }
    };
    // The order matters because the kinds share one set of ids. If id 5 stands in both "general"
    // and "order", the general level is kept and the order level is skipped.
    loadKind("general", generalLevels);
    loadKind("premium", premiumLevels);
    loadKind("order", orderLevels);
}

// Copies the lists and leaves this object unchanged, so one shared content can fill several
// GameData objects. Whatever the target lists held is replaced.
void GameContent::FillGameData(GameData& gameData) const {
    gameData.colorPaletteData = palettes;
    gameData.brushData = brushes;
    gameData.woodData = woods;
    gameData.sprayCanData = sprayCans;
    gameData.signatureData = signatures;
}

// Replaces all three level lists by copies. Repeated ids in the general list are passed on as they
// are.
void GameContent::FillLevels(LevelManager& levelManager) const {
    levelManager.levelDatas = generalLevels;
    levelManager.premiumLevelDatas = premiumLevels;
    levelManager.orderLevelDatas = orderLevels;
}
