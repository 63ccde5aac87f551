#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "support/GameHarness.h"
#include "support/StageDriver.h"

namespace {

struct Shape {
    int width, height;
};

class ScreenLayoutScenario : public ::testing::TestWithParam<Shape> {
protected:
    void SetUp() override {
        g = std::make_unique<burltest::GameHarness>(
            burltest::ConsentedLaunchOnScreen(GetParam().width, GetParam().height));
        ASSERT_TRUE(g->RunUntilMenu());
        g->StepSeconds(0.5);
    }
    // Bottom and top of a box, in screen pixels (cards wait beside the screen: only heights count).
    std::pair<float, float> Rows(const std::string& path) {
        const engine::Rect r = g->h().Find(path)->GetComponent<engine::RectTransform>()->ScreenRect();
        return {r.yMin(), r.yMax()};
    }
    std::unique_ptr<burltest::GameHarness> g;
};

// The cards that open below the coin counter start under it, on every shape.
TEST_P(ScreenLayoutScenario, CardsStartBelowTheCoinCounter) {
    const float counterBottom = Rows("Canvas/GoldPanel").first;
    for (const char* card : {"Canvas/OfferPanel/OfferCard", "Canvas/OfferPanel/SoldCard", "Canvas/OfferPanel/OrderCard",
                             "Canvas/StorePanel/Card", "Canvas/ColorShopPanel/Card"}) {
        const auto [bottom, top] = Rows(card);
        EXPECT_LT(top, counterBottom) << card;
        EXPECT_GT(bottom, 0.0f) << card;
    }
}

// The spray can being earned shows beside the sold card: below it, its percentage
// beside its bar, neither on the customer nor on "SOLD!".
TEST_P(ScreenLayoutScenario, TheSprayProgressSitsBelowTheSoldCard) {
    const float soldBottom = Rows("Canvas/OfferPanel/SoldCard").first;
    float above = soldBottom;
    for (const char* part : {"Canvas/OfferPanel/SprayImage", "Canvas/OfferPanel/ProgressBar",
                             "Canvas/OfferPanel/ProgressPercentage"}) {
        const auto [bottom, top] = Rows(part);
        EXPECT_LE(top, above + 0.5f) << part;  // each under the one before
        EXPECT_GT(bottom, 0.0f) << part;
        above = bottom;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenLayoutScenario,
                         ::testing::Values(Shape{540, 960}, Shape{390, 844}, Shape{720, 960}, Shape{400, 933}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
