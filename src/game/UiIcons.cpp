#include "game/UiIcons.h"

#include <cmath>
#include <vector>

#include "game/GameSprites.h"
#include "game/VectorPicture.h"
#include "platform/render/Texture2D.h"

namespace {

using engine::Color;
using engine::Vec2;
using Polygon = VectorPicture::Polygon;

constexpr float kPi = 3.14159265f;
constexpr Color kSign{1.0f, 0.96f, 0.88f, 1.0f};  // the light sign on the disc

// The disc every icon stands on: a darker rim, the colour, a light gloss over its top.
void Disc(engine::Texture2D& t, const Color& c) {
    const Color rim{c.r * 0.70f, c.g * 0.70f, c.b * 0.70f, 1.0f};
    VectorPicture::Fill(t, {0, 0}, {1, 1}, {VectorPicture::Circle({0.5f, 0.5f}, 0.47f, 64)}, rim);
    VectorPicture::Fill(t, {0, 0}, {1, 1}, {VectorPicture::Circle({0.5f, 0.5f}, 0.42f, 64)}, c);
    Polygon gloss;
    for (int i = 0; i <= 32; ++i) {  // the upper half of a flattened circle
        const float a = kPi * i / 32.0f;
        gloss.push_back({0.5f + std::cos(a) * 0.34f, 0.60f + std::sin(a) * 0.26f});
    }
    VectorPicture::Fill(t, {0, 0}, {1, 1}, {gloss}, Color{1.0f, 1.0f, 1.0f, 0.18f});
}

std::shared_ptr<engine::Texture2D> Start(const std::string& name, const Color& disc) {
    auto t = VectorPicture::Make(UiIcons::kSize, UiIcons::kSize, name, Color::Clear());
    Disc(*t, disc);
    return t;
}

// A triangle pointing right.
std::shared_ptr<engine::Texture2D> Play(const std::string& name) {
    auto t = Start(name, {0.36f, 0.70f, 0.34f, 1.0f});
    VectorPicture::Fill(*t, {0, 0}, {1, 1}, {Polygon{{0.41f, 0.29f}, {0.74f, 0.50f}, {0.41f, 0.71f}}}, kSign);
    return t;
}

// A painter's palette with three dabs of colour and a hole for the thumb.
std::shared_ptr<engine::Texture2D> Colours(const std::string& name) {
    auto t = Start(name, {0.36f, 0.46f, 0.82f, 1.0f});
    VectorPicture::Fill(*t, {0, 0}, {1, 1},
                        {VectorPicture::Circle({0.5f, 0.5f}, 0.27f, 48), VectorPicture::Circle({0.60f, 0.37f}, 0.06f, 24)},
                        kSign);
    const Color dabs[] = {{0.90f, 0.25f, 0.22f, 1}, {1.0f, 0.78f, 0.15f, 1}, {0.30f, 0.68f, 0.32f, 1}};
    const Vec2 at[] = {{0.38f, 0.56f}, {0.50f, 0.65f}, {0.62f, 0.56f}};
    for (int i = 0; i < 3; ++i) VectorPicture::Fill(*t, {0, 0}, {1, 1}, {VectorPicture::Circle(at[i], 0.055f, 24)}, dabs[i]);
    return t;
}

// A shopping bag: its body and the loop of its handle.
std::shared_ptr<engine::Texture2D> Store(const std::string& name) {
    auto t = Start(name, {0.93f, 0.45f, 0.22f, 1.0f});
    VectorPicture::Fill(*t, {0, 0}, {1, 1}, {Polygon{{0.30f, 0.27f}, {0.70f, 0.27f}, {0.67f, 0.60f}, {0.33f, 0.60f}}},
                        kSign);
    Polygon handle;
    for (int i = 0; i <= 24; ++i) {
        const float a = kPi * i / 24.0f;
        handle.push_back({0.5f + std::cos(a) * 0.12f, 0.60f + std::sin(a) * 0.11f});
    }
    VectorPicture::Stroke(*t, {0, 0}, {1, 1}, handle, false, 0.045f, kSign);
    return t;
}

}  // namespace

std::shared_ptr<engine::Texture2D> UiIcons::Draw(const std::string& name) {
    if (name == kPlay) return Play(name);
    if (name == kColours) return Colours(name);
    if (name == kStore) return Store(name);
    return nullptr;
}

void UiIcons::RegisterAll() {
    for (const char* name : {kPlay, kColours, kStore})
        if (!GameSprites::Has(name)) GameSprites::RegisterMaker(name, [n = std::string(name)] { return Draw(n); });
}
