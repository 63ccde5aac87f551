// Every picture the game draws itself is drawn at the pixels of the largest box
// a screen shows it in. A box laid out bigger than that would show it blurred:
// this walks the screens as built and as the paint stage fills them.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "game/GamePictures.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/GameHarness.h"
#include "support/StageDriver.h"

namespace {

// Boxes (in their own canvas units) larger than the picture shown in them.
std::vector<std::string> Blurred(engine::Scene& scene, std::set<std::string>& seen) {
    static const std::vector<std::string> names = GamePictures::Names();
    const std::set<std::string> ours(names.begin(), names.end());
    std::vector<std::string> out;
    for (const engine::Image* image : scene.FindObjectsOfType<engine::Image>(true)) {
        const std::string& sprite = image->sprite();
        if (!ours.count(sprite)) continue;
        const auto* rt = image->gameObject()->GetComponent<engine::RectTransform>();
        if (!rt) continue;
        seen.insert(sprite);
        const auto units = GamePictures::ShownUnits(sprite);
        // The sunburst is a soft glow: it may be shown up to twice its size.
        const float allowed = sprite == GamePictures::kSunburst ? 2.0f : 1.02f;
        const auto box = rt->rect();
        float w = box.width, h = box.height;
        if (image->preserveAspect()) {  // fitted into the box at the picture's own shape
            const float aspect = units.x / units.y;
            w = std::min(w, h * aspect);
            h = w / aspect;
        }
        if (w > units.x * allowed + 0.5f || h > units.y * allowed + 0.5f)
            out.push_back(image->gameObject()->name() + " shows " + sprite + " at " + std::to_string(box.width) +
                          " x " + std::to_string(box.height) + ", drawn for " + std::to_string(units.x) + " x " +
                          std::to_string(units.y));
    }
    return out;
}

TEST(PictureSizesScenario, NoScreenShowsAPictureLargerThanItIsDrawn) {
    burltest::GameHarness g(burltest::ConsentedLaunch());
    ASSERT_TRUE(g.RunUntilMenu());
    g.StepSeconds(0.5);
    std::set<std::string> seen;
    for (const auto& line : Blurred(g.h().scene(), seen)) ADD_FAILURE() << "at the menu: " << line;
    // The paint stage builds its strip of cans and the colour shop its rows.
    burltest::StageDriver d(g);
    ASSERT_TRUE(d.SkipTo(GameState::Paint));
    g.StepSeconds(1.0);
    for (const auto& line : Blurred(g.h().scene(), seen)) ADD_FAILURE() << "painting: " << line;
    // The walk met the pictures it is about (not a vacuous pass).
    for (const char* name : {GamePictures::kPaintCanGloss, GamePictures::kShopCanGloss, GamePictures::kKey,
                             GamePictures::kStarSlot, GamePictures::kIconClose, GamePictures::kChestClosed})
        EXPECT_TRUE(seen.count(name)) << name << " is on no screen";
}

// Pictures are drawn for the scale the screens' canvas has: the two agree on
// phones, slim phones and tablets.
TEST(PictureSizesScenario, PicturesAreDrawnForTheCanvasScaleOfEveryScreenShape) {
    burltest::GameHarness g(burltest::ConsentedLaunch());
    ASSERT_TRUE(g.RunUntilMenu());
    auto* canvas = g.h().Find("Canvas")->GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 2400}, std::pair{1536, 2048}, std::pair{720, 1280}}) {
        engine::Screen::SetSize(w, h);
        EXPECT_FLOAT_EQ(GamePictures::PixelsPerUnit(), canvas->scaleFactor()) << w << " x " << h;
    }
    engine::Screen::Reset();
}

}  // namespace
