#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "game/GamePictures.h"
#include "game/GameSprites.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Screen.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"

namespace {

// Colours of the opaque pixels, 3 bits a channel, that each cover at least 1 % of the picture.
int DistinctColours(const engine::Texture2D& t) {
    std::map<int, int> counts;
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            auto c = t.GetPixel32(x, y);
            if (c.a < 200) continue;
            ++counts[(c.r >> 5) << 6 | (c.g >> 5) << 3 | (c.b >> 5)];
        }
    int many = 0;
    for (const auto& [colour, n] : counts) many += n * 100 >= t.width() * t.height();
    return many;
}

// Mean absolute difference per channel, 0..255.
double Difference(const engine::Texture2D& a, const engine::Texture2D& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.byteSize(); ++i) sum += std::abs(int(a.data()[i]) - int(b.data()[i]));
    return sum / static_cast<double>(a.byteSize());
}

// Share of the pixels that show (not clear).
double OpaqueShare(const engine::Texture2D& t) {
    int opaque = 0;
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) opaque += t.GetPixel32(x, y).a > 40;
    return opaque / double(t.width() * t.height());
}

TEST(GamePictures, EveryPictureIsDrawnAndShowsSomething) {
    for (const auto& name : GamePictures::Names()) {
        auto picture = GamePictures::Draw(name);
        ASSERT_TRUE(picture) << name;
        EXPECT_EQ(picture->name(), name);
        const auto units = GamePictures::ShownUnits(name);
        EXPECT_GT(units.x, 0.0f) << name;
        EXPECT_EQ(picture->width(), GamePictures::ShownPixels(units.x)) << name;
        EXPECT_EQ(picture->height(), GamePictures::ShownPixels(units.y)) << name;
        EXPECT_GT(OpaqueShare(*picture), 0.05) << name;
        // The sunburst and the can's glass are white the screens tint; everything else has shading.
        if (name != GamePictures::kSunburst && name != GamePictures::kPaintCanBody && name != GamePictures::kShopCanBody) {
            EXPECT_GE(DistinctColours(*picture), 2) << name << " is one flat colour";
        }
    }
    EXPECT_EQ(GamePictures::Draw("NoSuchPicture"), nullptr);
}

// On a 540-wide screen a box of 80 canvas units covers 40 pixels; a 1080-wide one, 80.
TEST(GamePictures, PicturesOfKnownSizeAreDrawnAtTheScreensPixels) {
    for (float pixelsPerUnit : {0.5f, 1.0f, 1.333f}) {
        GamePictures::SetPixelsPerUnit(pixelsPerUnit);
        for (const auto& name : GamePictures::Names()) {
            const auto units = GamePictures::ShownUnits(name);
            auto picture = GamePictures::Draw(name);
            ASSERT_TRUE(picture) << name;
            EXPECT_EQ(picture->width(), static_cast<int>(std::ceil(units.x * pixelsPerUnit))) << name;
            EXPECT_EQ(picture->height(), static_cast<int>(std::ceil(units.y * pixelsPerUnit))) << name;
        }
    }
    // Following the screen, as the canvas scales its 1080 x 1920 layout: by the shorter side.
    GamePictures::SetPixelsPerUnit(0.0f);
    for (auto [w, h, scale] : {std::tuple{540, 960, 0.5f}, std::tuple{1080, 2400, 1.0f}, std::tuple{1536, 2048, 2048.0f / 1920.0f}}) {
        engine::Screen::SetSize(w, h);
        EXPECT_FLOAT_EQ(GamePictures::PixelsPerUnit(), scale) << w << " x " << h;
    }
    engine::Screen::Reset();
    EXPECT_EQ(GamePictures::ShownPixels(1.0f), 4) << "never smaller than a few pixels";
    EXPECT_EQ(GamePictures::ShownUnits("NoSuchPicture").x, 0.0f);
}

TEST(GamePictures, CustomersAreDetailedFacesAndNoTwoAlike) {
    std::vector<std::string> names = GamePictures::Clients();
    for (const auto& n : GamePictures::NewClients()) names.push_back(n);
    ASSERT_EQ(names.size(), 8u);
    std::vector<std::shared_ptr<engine::Texture2D>> faces;
    for (const auto& name : names) {
        faces.push_back(GamePictures::Draw(name));
        ASSERT_TRUE(faces.back()) << name;
        // Background, skin, hair, shirt, eyes, mouth at the least.
        EXPECT_GE(DistinctColours(*faces.back()), 6) << name;
        EXPECT_GT(OpaqueShare(*faces.back()), 0.8) << name << " should fill its card";
    }
    for (std::size_t i = 0; i < faces.size(); ++i)
        for (std::size_t j = i + 1; j < faces.size(); ++j)
            EXPECT_GT(Difference(*faces[i], *faces[j]), 12.0) << names[i] << " looks like " << names[j];
}

TEST(GamePictures, ChestsDifferClosedOpeningAndOpen) {
    auto closed = GamePictures::Draw(GamePictures::kChestClosed);
    auto opening = GamePictures::Draw(GamePictures::kChestOpening);
    auto open = GamePictures::Draw(GamePictures::kChestOpen);
    EXPECT_GT(Difference(*closed, *open), 10.0);
    EXPECT_GT(Difference(*closed, *opening), 5.0);
    EXPECT_GT(Difference(*opening, *open), 5.0);
    // The open chest shows its gold above the body, where the closed one has its lid.
    // The band from 0.55 to 0.69 of the height, 0.23 to 0.77 across, on a picture of any size.
    auto gold = [](const engine::Texture2D& t) {
        int n = 0;
        for (int y = t.height() * 70 / 128; y < t.height() * 88 / 128; ++y)
            for (int x = t.width() * 30 / 128; x < t.width() * 98 / 128; ++x) {
                auto c = t.GetPixel32(x, y);
                n += c.a > 200 && c.r > 220 && c.g > 160 && c.b < 120;
            }
        return n;
    };
    EXPECT_GT(gold(*open), 2 * gold(*closed));
}

TEST(GamePictures, PicturesAreDrawnOnFirstLookUpOnly) {
    GamePictures::RegisterAll();
    ASSERT_TRUE(GameSprites::Has("Client3"));
    engine::Texture2D* first = GameSprites::Find("Client3");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GameSprites::Find("Client3"), first);  // kept, not drawn again
    // A second registration keeps the drawn picture.
    GamePictures::RegisterAll();
    EXPECT_EQ(GameSprites::Find("Client3"), first);
    // And it is the same picture as drawing it directly.
    EXPECT_EQ(first->bytes(), GamePictures::Draw("Client3")->bytes());
}

TEST(GameSprites, MakersRunOnceAndNamesResolveToTheLatestRegistration) {
    int made = 0;
    GameSprites::RegisterMaker("test_lazy", [&made] {
        ++made;
        return std::make_shared<engine::Texture2D>(4, 4, "test_lazy");
    });
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(GameSprites::Has("test_lazy"));
    auto* picture = GameSprites::Find("test_lazy");
    EXPECT_EQ(GameSprites::FindTexture("test_lazy"), picture);
    EXPECT_EQ(GameSprites::Find("test_lazy"), picture);
    EXPECT_EQ(made, 1);
    // A maker that gives nothing leaves the name unknown.
    GameSprites::RegisterMaker("test_lazy", [] { return std::shared_ptr<engine::Texture2D>(); });
    EXPECT_EQ(GameSprites::Find("test_lazy"), nullptr);
    EXPECT_FALSE(GameSprites::Has("test_lazy"));
    // A render target (the level preview) resolves for images, not as a CPU picture.
    auto target = std::make_shared<engine::RenderTexture>(8, 8, 0, "test_target");
    GameSprites::RegisterTarget("test_target", target);
    EXPECT_EQ(GameSprites::FindTexture("test_target"), target.get());
    EXPECT_EQ(GameSprites::Find("test_target"), nullptr);
}

}  // namespace

namespace {

// While the window opens, the pictures the first screens show are drawn ahead:
// images awake or still asleep, but not those on a panel faded to nothing, and
// no more once the window is waiting.
TEST(GamePicturesTest, DrawShownDrawsWhatTheSceneShowsUntilToldToStop) {
    engine::Engine e;
    int made = 0;
    auto maker = [&made](const std::string& name) {
        GameSprites::RegisterMaker(name, [&made, name] {
            ++made;
            return std::make_shared<engine::Texture2D>(4, 4, name);
        });
    };
    for (const char* name : {"ShownAwake", "ShownAsleep", "OnHiddenPanel", "Clear", "Disabled"}) maker(name);
    auto image = [&e](const char* object, const char* sprite, engine::Transform* parent = nullptr) {
        auto* o = e.scene().CreateObject(object, parent);
        auto* i = o->AddComponent<engine::Image>();
        i->SetSprite(sprite);
        return i;
    };
    image("Awake", "ShownAwake");
    image("Asleep", "ShownAsleep")->gameObject()->SetActive(false);
    auto* panel = e.scene().CreateObject("Panel");
    panel->AddComponent<engine::CanvasGroup>()->SetAlpha(0.0f);
    image("OnPanel", "OnHiddenPanel", &panel->transform());
    image("Clear", "Clear")->SetColor(engine::Color(1, 1, 1, 0));
    image("Disabled", "Disabled")->SetEnabled(false);
    image("Plain", "");

    EXPECT_EQ(GamePictures::DrawShown(e.scene(), [] { return true; }), 0) << "the window is already there";
    EXPECT_EQ(made, 0);
    EXPECT_EQ(GamePictures::DrawShown(e.scene()), 2);
    EXPECT_EQ(made, 2);
    EXPECT_FALSE(GameSprites::IsWaiting("ShownAwake"));
    EXPECT_FALSE(GameSprites::IsWaiting("ShownAsleep"));
    for (const char* name : {"OnHiddenPanel", "Clear", "Disabled"}) EXPECT_TRUE(GameSprites::IsWaiting(name)) << name;
    EXPECT_EQ(GamePictures::DrawShown(e.scene()), 0) << "each picture is drawn once";
    EXPECT_EQ(made, 2);
    // Then what fades in next: the faded panel's picture and the clear image, never a disabled one.
    EXPECT_EQ(GamePictures::DrawFadedIn(e.scene(), [] { return true; }), 0);
    EXPECT_EQ(GamePictures::DrawFadedIn(e.scene()), 2);
    EXPECT_FALSE(GameSprites::IsWaiting("OnHiddenPanel"));
    EXPECT_FALSE(GameSprites::IsWaiting("Clear"));
    EXPECT_TRUE(GameSprites::IsWaiting("Disabled"));
    EXPECT_EQ(made, 4);
}

}  // namespace
