#include "app/ChestSceneParts.h"

#include <string>

#include "app/UiWidgets.h"
#include "game/GamePictures.h"
#include "economy/ChestAnimator.h"
#include "economy/ChestRoomPanel.h"
#include "economy/ChestSlot.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "game/LittleStarTween.h"

using engine::Color;
using engine::RectTransform;
using engine::Scene;
using engine::Vec2;
using uiwidgets::Box;
using uiwidgets::Centred;
using uiwidgets::kButton;
using uiwidgets::kInk;
using uiwidgets::Picture;

namespace {

const Color kBackdrop{0.16f, 0.10f, 0.06f, 1.0f};  // opaque: the screen it came from stays hidden
const Color kGlow{1.0f, 0.86f, 0.42f, 0.9f};
const Color kGold{1.0f, 0.80f, 0.20f, 1.0f};
const Color kKey{0.98f, 0.72f, 0.20f, 1.0f};
const Color kShadow{0.10f, 0.05f, 0.02f, 0.75f};

constexpr int kChestCount = 3;
constexpr const char* kGoldSprite = GamePictures::kCoinHeap;
constexpr float kLidLifts = 0.5f;  // seconds into the opening motion when the lid gives way

// The chest's picture follows its animation: closed at rest, the lid lifting
// as it opens, then open.
class ChestLook : public engine::Component {
public:
    ChestAnimator* animator = nullptr;
    engine::Image* image = nullptr;
    void LateUpdate() override {
        if (!animator || !image) return;
        const bool opening = animator->CurrentState() == ChestAnimator::kOpen;
        if (!opening) {
            openedAt_ = -1.0f;
            image->SetSprite(GamePictures::kChestClosed);
            return;
        }
        if (openedAt_ < 0.0f) openedAt_ = engine::Time::time();
        image->SetSprite(engine::Time::time() - openedAt_ < kLidLifts ? GamePictures::kChestOpening
                                                                      : GamePictures::kChestOpen);
    }

private:
    float openedAt_ = -1.0f;
};


engine::Text* Caption(Scene& scene, RectTransform* parent, const std::string& name, Vec2 at, Vec2 size,
                      const std::string& text, int fontSize, Color c = Color::White()) {
    return uiwidgets::TextOn(Centred(scene, name, parent, at, size)->gameObject(), text, fontSize, c);
}

ChestSlot* MakeChest(Scene& scene, RectTransform* row, int index) {
    auto* rt = Centred(scene, "Chest" + std::to_string(index), row, {-330.0f + 330.0f * index, 0.0f}, {300.0f, 300.0f});
    auto* slot = rt->gameObject()->AddComponent<ChestSlot>();

    slot->chestButton =
        uiwidgets::MakeButton(scene, "ChestButton", rt, {0.5f, 0.5f}, {0.0f, 0.0f}, {280.0f, 240.0f}, "?", 96);
    auto* chestImage = slot->chestButton->GetComponent<engine::Image>();
    chestImage->SetColor(Color::White());
    chestImage->SetSprite(GamePictures::kChestClosed);
    if (auto* mark = slot->chestButton->gameObject()->GetComponentInChildren<engine::Text>(true)) mark->SetText("");
    slot->chest = slot->chestButton->gameObject();
    slot->chestAnimator = slot->chest->AddComponent<ChestAnimator>();
    auto* look = slot->chest->AddComponent<ChestLook>();
    look->animator = slot->chestAnimator;
    look->image = chestImage;

    auto* gold = Centred(scene, "GoldReward", rt, {0.0f, 0.0f}, {240.0f, 240.0f});
    Picture(gold->gameObject(), Color::White(), kGoldSprite);
    slot->goldReward = gold->gameObject();
    slot->goldCount = Caption(scene, gold, "Count", {0.0f, -150.0f}, {280.0f, 80.0f}, "0", 64);
    slot->goldReward->SetActive(false);

    auto* shop = Centred(scene, "ShopReward", rt, {0.0f, 0.0f}, {260.0f, 260.0f});
    Picture(shop->gameObject(), kGlow, GamePictures::kSunburst);
    // The prize can; the room puts the picture of the can it hands out here.
    slot->rewardImage = Picture(Centred(scene, "Image", shop, {0.0f, 0.0f}, {220.0f, 220.0f})->gameObject(),
                                Color::White(), GamePictures::kSprayPrize);
    slot->shopReward = shop->gameObject();
    slot->shopReward->SetActive(false);

    {
        // A decoration must not shift the game's seeded random draws.
        const auto randomState = engine::Random::Generator();
        auto* burst = scene.CreateObject("Particles", &rt->transform());
        slot->chestParticle = burst->AddComponent<engine::ParticleSystem>();
        slot->chestParticle->main().loop = false;
        slot->chestParticle->main().duration = 0.4f;
        slot->chestParticle->main().startLifetime = 0.8f;
        slot->chestParticle->main().startColor = kGold;
        engine::Random::Generator() = randomState;
    }
    return slot;
}

}  // namespace

void BuildChestRoomPanel(Scene& scene, ChestRoomPanel* panel) {
    if (!panel) return;
    auto* root = panel->gameObject()->GetComponent<RectTransform>();

    // The backdrop takes every press that misses the room's own buttons.
    auto* backdrop = uiwidgets::Stretched(scene, "Background", root);
    backdrop->gameObject()->AddComponent<engine::Image>()->SetColor(kBackdrop);
    // The title sits below the coin counter, which stays over every screen.
    Caption(scene, root, "TitleShadow", {4.0f, 594.0f}, {900.0f, 130.0f}, "Chest Room", 88, kShadow);
    Caption(scene, root, "Title", {0.0f, 600.0f}, {900.0f, 130.0f}, "Chest Room", 88, kKey);

    // The prize on display.
    auto* bgShine = Centred(scene, "BackgroundShine", root, {0.0f, 310.0f}, {840.0f, 840.0f});
    panel->backgroundShine = Picture(bgShine->gameObject(), kGlow, GamePictures::kSunburst);
    auto* shine = Centred(scene, "Shine", root, {0.0f, 310.0f}, {600.0f, 600.0f});
    panel->shine = Picture(shine->gameObject(), Color::White().WithAlpha(ChestRoomPanel::kShineRestAlpha),
                           GamePictures::kSunburst);
    auto* prize = Centred(scene, "BestReward", root, {0.0f, 310.0f}, {360.0f, 360.0f});
    panel->bestRewardImage = Picture(prize->gameObject(), Color::White(), kGoldSprite);
    panel->goldSprite = kGoldSprite;
    const Vec2 starSpots[] = {{-260.0f, 470.0f}, {250.0f, 440.0f}, {-220.0f, 140.0f}, {270.0f, 160.0f}};
    int starIndex = 0;
    for (Vec2 at : starSpots) {
        auto* rt = Centred(scene, "Star" + std::to_string(starIndex++), root, at, {90.0f, 90.0f});
        Picture(rt->gameObject(), Color::White(), GamePictures::kSparkle);
        auto* star = rt->gameObject()->AddComponent<LittleStarTween>();
        star->initialAlpha = 255.0f;
        star->endAlpha = 60.0f;
        star->rotate360 = starIndex % 2 == 0;
        panel->stars.push_back(star);
    }

    // The chests.
    auto* row = Centred(scene, "Chests", root, {0.0f, -260.0f}, {1000.0f, 320.0f});
    for (int i = 0; i < kChestCount; ++i) MakeChest(scene, row, i);  // the panel finds them on its first frame

    // The key badge: a key is held, a chest waits to be tapped.
    auto* key = Centred(scene, "KeyBadge", root, {0.0f, -540.0f}, {720.0f, 130.0f});
    Picture(key->gameObject(), kKey);
    uiwidgets::Label(scene, key, "Key ready: tap a chest!", 56);
    Picture(Box(scene, "KeyIcon", key, {0.0f, 0.5f}, {10.0f, 0.0f}, {120.0f, 120.0f})->gameObject(), Color::White(),
            GamePictures::kKey);
    panel->keyAvailableObject = key->gameObject();
    key->gameObject()->SetActive(false);

    // The card: child 0 the key (video) group, child 1 the way out.
    auto* card = Box(scene, "Card", root, {0.5f, 0.0f}, {0.0f, 90.0f}, {1000.0f, 420.0f});
    Picture(card->gameObject(), kButton.WithAlpha(0.25f));
    panel->panelButtons = card->gameObject();
    auto* keyGroup = Box(scene, "KeyGroup", card, {0.5f, 1.0f}, {0.0f, -20.0f}, {640.0f, 190.0f});
    panel->rewardedButton =
        uiwidgets::MakeButton(scene, "RewardedButton", keyGroup, {0.5f, 0.5f}, {0.0f, 0.0f}, {620.0f, 180.0f},
                              "Watch a video: get a key", 52);
    auto* buttonShine = uiwidgets::Stretched(scene, "Shine", panel->rewardedButton->gameObject()->GetComponent<RectTransform>());
    panel->rewardedButtonShine = Picture(buttonShine->gameObject(), Color::White().WithAlpha(0.0f));
    panel->exitButton =
        uiwidgets::MakeButton(scene, "CloseButton", card, {0.5f, 0.0f}, {0.0f, 30.0f}, {440.0f, 140.0f}, "No, Thanks.", 56);
    panel->exitButtonText = panel->exitButton->gameObject()->GetComponentInChildren<engine::Text>(true);
    panel->exitButtonText->SetColor(Color::White());
    panel->exitButton->GetComponent<engine::Image>()->SetColor(kInk.WithAlpha(0.85f));
    card->gameObject()->SetActive(false);
}
