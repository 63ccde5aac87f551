#include "app/ChestSceneParts.h"

#include <string>

#include "app/UiWidgets.h"
#include "economy/ChestAnimator.h"
#include "economy/ChestRoomPanel.h"
#include "economy/ChestSlot.h"
#include "game/GamePictures.h"
#include "game/LittleStarTween.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/Text.h"

using engine::Color;
using engine::RectTransform;
using engine::Scene;
using engine::Vec2;
using uiwidgets::Box;
using uiwidgets::Caption;
using uiwidgets::Centred;
using uiwidgets::kButton;
using uiwidgets::kGlow;
using uiwidgets::kInk;
using uiwidgets::kKey;
using uiwidgets::Picture;
using uiwidgets::Place;
using uiwidgets::RectOf;

namespace {

// Shared by the chests' coin reward, the first picture of the prize on display and
// panel->goldSprite, so all of them show the same heap when it is changed here.
constexpr const char* kGoldSprite = GamePictures::kCoinHeap;
constexpr float kLidLifts = 0.5f;  // seconds into the opening motion when the lid gives way

// Where everything of the chest room sits: centred boxes, offsets from the room's middle unless told.
struct ChestRoomLayout {
    struct Words {
        Vec2 at, size;
        int fontSize;
    };
    static constexpr Words title{{0.0f, 600.0f}, {900.0f, 130.0f}, 88};  // below the coin counter
    static constexpr Vec2 titleShadowOffset{4.0f, -6.0f};
    static constexpr Color titleColour = uiwidgets::kQuestion;
    // The prize on display.
    static constexpr Vec2 prizeAt{0.0f, 310.0f};
    static constexpr Vec2 backgroundShine{840.0f, 840.0f}, shine{600.0f, 600.0f}, prize{360.0f, 360.0f};
    static constexpr Vec2 starSpots[] = {{-260.0f, 470.0f}, {250.0f, 440.0f}, {-220.0f, 140.0f}, {270.0f, 160.0f}};
    static constexpr Vec2 star{90.0f, 90.0f};
    static constexpr float starAlpha = 255.0f, starEndAlpha = 60.0f;
    // The row of chests.
    static constexpr int chestCount = 3;
    static constexpr Vec2 row{0.0f, -260.0f}, rowSize{1000.0f, 320.0f};
    static constexpr float chestSpacing = 330.0f;
    static constexpr Vec2 chest{300.0f, 300.0f}, chestButton{280.0f, 240.0f};
    static constexpr int chestMarkFontSize = 96;
    static constexpr Vec2 goldReward{240.0f, 240.0f};
    static constexpr Words goldCount{{0.0f, -150.0f}, {280.0f, 80.0f}, 64};
    static constexpr Vec2 shopReward{260.0f, 260.0f}, shopRewardImage{220.0f, 220.0f};
    static constexpr float burstDuration = 0.4f, burstLifetime = 0.8f;
    // The key badge.
    static constexpr Vec2 keyBadge{0.0f, -540.0f}, keyBadgeSize{GamePictures::kKeyBadgeSize.x, GamePictures::kKeyBadgeSize.y};
    static constexpr int keyFontSize = 46;
    static constexpr Vec2 noKeyHint{0.0f, 15.0f}, noKeyHintSize{940.0f, 110.0f};  // between the prize and the chests
    static constexpr int noKeyHintFontSize = 48;
    static constexpr Place keyIcon{{0.0f, 0.5f}, {10.0f, 0.0f}, {GamePictures::kKeySize.x, GamePictures::kKeySize.y}};
    static constexpr Place keyLabel{{1.0f, 0.5f}, {-20.0f, 0.0f}, {570.0f, 130.0f}};  // clear of the icon
    // On each closed chest: a padlock while no key is held; a glow behind it once one is.
    static constexpr Vec2 chestPadlockAt{0.0f, -30.0f}, chestPadlock{90.0f, 90.0f};
    static constexpr Vec2 chestReady{320.0f, 320.0f};
    static constexpr float chestReadyAlpha = 0.7f;
    // The card at the bottom: the key (video) group, then the way out.
    static constexpr Place card{{0.5f, 0.0f}, {0.0f, 90.0f}, {1000.0f, 420.0f}};
    static constexpr float cardAlpha = 0.25f;
    // Wide enough for its words on one line.
    static constexpr Place keyGroup{{0.5f, 1.0f}, {0.0f, -20.0f}, {840.0f, 190.0f}};
    static constexpr Place rewarded{{0.5f, 0.5f}, {0.0f, 0.0f}, {820.0f, 170.0f}};
    static constexpr int rewardedFontSize = 50;
    static constexpr Place exit{{0.5f, 0.0f}, {0.0f, 30.0f}, {440.0f, 140.0f}};
    static constexpr int exitFontSize = 56;
    static constexpr float exitAlpha = 0.85f;
};
using L = ChestRoomLayout;

// The chest's picture follows its animation: closed at rest, the lid lifting
// as it opens, then open.
class ChestLook : public engine::Component {
public:
    // Both pointers are set by BuildChestButton after the component is added; until then
    // LateUpdate does nothing.
    ChestAnimator* animator = nullptr;
    engine::Image* image = nullptr;
    void LateUpdate() override {
        if (!animator || !image) return;
        const bool opening = animator->CurrentState() == ChestAnimator::kOpen;
        if (!opening) {
            // Leaving the open state forgets the start time, so a chest that is closed and opened
            // again shows the lifting lid again.
            openedAt_ = -1.0f;
            image->SetSprite(GamePictures::kChestClosed);
            return;
        }
        // Taken on the first frame seen open and kept after that. With a start at 12.0 the lifting
        // lid shows while the time is below 12.5, and the open chest from then on.
        if (openedAt_ < 0.0f) openedAt_ = engine::Time::time();
        image->SetSprite(engine::Time::time() - openedAt_ < kLidLifts ? GamePictures::kChestOpening
                                                                      : GamePictures::kChestOpen);
    }

private:
    // Negative means not open; a start time is zero or more, so the sign alone tells the two
    // apart.
    float openedAt_ = -1.0f;
};

// A closed chest says whether it can be opened: padlocked while the player
// holds no key, glowing once a key is held.
class ChestKeyLook : public engine::Component {
public:
    ChestRoomPanel* room = nullptr;
    ChestSlot* slot = nullptr;
    engine::GameObject* padlock = nullptr;
    engine::GameObject* ready = nullptr;
    void LateUpdate() override {
        if (!room || !slot || !slot->chest) return;
        // A chest on its way open has used its key: neither locked nor waiting.
        const bool opening = slot->chestAnimator && slot->chestAnimator->CurrentState() == ChestAnimator::kOpen;
        const bool closed = slot->chest->activeSelf() && !opening;
        const bool key = room->availableChestOpening;
        if (padlock && padlock->activeSelf() != (closed && !key)) padlock->SetActive(closed && !key);
        if (ready && ready->activeSelf() != (closed && key)) ready->SetActive(closed && key);
    }
};

engine::Text* Words(Scene& scene, RectTransform* parent, const std::string& name, const L::Words& w,
                    const std::string& text, Color c) {
    return Caption(scene, parent, name, w.at, w.size, text, w.fontSize, c);
}

// The chest itself: a button showing the chest's picture, opened by its animator.
void BuildChestButton(Scene& scene, ChestSlot* slot, RectTransform* rt) {
    slot->chestButton =
        uiwidgets::MakeButton(scene, "ChestButton", rt, uiwidgets::Middle({0.0f, 0.0f}, L::chestButton), "?",
                              L::chestMarkFontSize);
    auto* chestImage = slot->chestButton->GetComponent<engine::Image>();
    chestImage->SetColor(Color::White());
    chestImage->SetSprite(GamePictures::kChestClosed);
    chestImage->SetPreserveAspect(true);  // the square picture, not squashed into the wider button
    if (auto* mark = slot->chestButton->gameObject()->GetComponentInChildren<engine::Text>(true)) mark->SetText("");
    slot->chest = slot->chestButton->gameObject();
    slot->chestAnimator = slot->chest->AddComponent<ChestAnimator>();
    auto* look = slot->chest->AddComponent<ChestLook>();
    look->animator = slot->chestAnimator;
    look->image = chestImage;
}

// What an opened chest shows: a heap of coins with its count, or a prize can on a sunburst.
void BuildChestRewards(Scene& scene, ChestSlot* slot, RectTransform* rt) {
    auto* gold = Centred(scene, "GoldReward", rt, {0.0f, 0.0f}, L::goldReward);
    Picture(gold->gameObject(), Color::White(), kGoldSprite);
    slot->goldReward = gold->gameObject();
    slot->goldCount = Words(scene, gold, "Count", L::goldCount, "0", Color::White());
    // Hiding the parent hides the count with it, so one SetActive on goldReward switches the whole
    // reward. The shop reward below works the same way for its sunburst and can.
    slot->goldReward->SetActive(false);

    auto* shop = Centred(scene, "ShopReward", rt, {0.0f, 0.0f}, L::shopReward);
    Picture(shop->gameObject(), kGlow, GamePictures::kSunburst);
    // The prize can; the room puts the picture of the can it hands out here.
    slot->rewardImage = Picture(Centred(scene, "Image", shop, {0.0f, 0.0f}, L::shopRewardImage)->gameObject(),
                                Color::White(), GamePictures::kSprayPrize);
    slot->shopReward = shop->gameObject();
    slot->shopReward->SetActive(false);
}

ChestSlot* MakeChest(Scene& scene, ChestRoomPanel* panel, RectTransform* row, int index) {
    auto* rt = Centred(scene, "Chest" + std::to_string(index), row, {L::chestSpacing * (index - 1), 0.0f}, L::chest);
    auto* slot = rt->gameObject()->AddComponent<ChestSlot>();
    auto* ready = Centred(scene, "Ready", rt, {0.0f, 0.0f}, L::chestReady);  // behind the chest
    Picture(ready->gameObject(), kGlow.WithAlpha(L::chestReadyAlpha), GamePictures::kSunburst);
    ready->gameObject()->SetActive(false);
    BuildChestButton(scene, slot, rt);
    auto* padlock = Centred(scene, "Padlock", RectOf(slot->chestButton), L::chestPadlockAt, L::chestPadlock);
    Picture(padlock->gameObject(), Color::White(), GamePictures::kPadlock);
    auto* keyLook = rt->gameObject()->AddComponent<ChestKeyLook>();
    keyLook->room = panel;
    keyLook->slot = slot;
    keyLook->padlock = padlock->gameObject();
    keyLook->ready = ready->gameObject();
    BuildChestRewards(scene, slot, rt);
    {
        // A decoration must not shift the game's seeded random draws.
        const auto randomState = engine::Random::Generator();
        auto* burst = scene.CreateObject("Particles", &rt->transform());
        slot->chestParticle = burst->AddComponent<engine::ParticleSystem>();
        slot->chestParticle->main().loop = false;
        slot->chestParticle->main().duration = L::burstDuration;
        slot->chestParticle->main().startLifetime = L::burstLifetime;
        slot->chestParticle->main().startColor = uiwidgets::kGold;
        engine::Random::Generator() = randomState;
    }
    return slot;
}

// The prize on display, with its shines and twinkling stars.
void BuildPrize(Scene& scene, ChestRoomPanel* panel, RectTransform* root) {
    auto* bgShine = Centred(scene, "BackgroundShine", root, L::prizeAt, L::backgroundShine);
    panel->backgroundShine = Picture(bgShine->gameObject(), kGlow, GamePictures::kSunburst);
    auto* shine = Centred(scene, "Shine", root, L::prizeAt, L::shine);
    panel->shine = Picture(shine->gameObject(), Color::White().WithAlpha(ChestRoomPanel::kShineRestAlpha),
                           GamePictures::kSunburst);
    auto* prize = Centred(scene, "BestReward", root, L::prizeAt, L::prize);
    panel->bestRewardImage = Picture(prize->gameObject(), Color::White(), kGoldSprite);
    panel->goldSprite = kGoldSprite;
    int starIndex = 0;
    for (Vec2 at : L::starSpots) {
        auto* rt = Centred(scene, "Star" + std::to_string(starIndex++), root, at, L::star);
        Picture(rt->gameObject(), Color::White(), GamePictures::kSparkle);
        auto* star = rt->gameObject()->AddComponent<LittleStarTween>();
        star->initialAlpha = L::starAlpha;
        star->endAlpha = L::starEndAlpha;
        // The name above has already advanced starIndex, so Star0 tests 1 and gets false, Star1
        // tests 2 and gets true: the odd-named stars get the full turn.
        star->rotate360 = starIndex % 2 == 0;
        panel->stars.push_back(star);
    }
}

// The key badge: a key is held, a chest waits to be tapped.
void BuildKeyBadge(Scene& scene, ChestRoomPanel* panel, RectTransform* root) {
    auto* key = Centred(scene, "KeyBadge", root, L::keyBadge, L::keyBadgeSize);
    Picture(key->gameObject(), Color::White(), GamePictures::kKeyBadge);
    uiwidgets::Label(scene, Box(scene, "Words", key, L::keyLabel), "Key ready: tap a chest!", L::keyFontSize);
    Picture(Box(scene, "KeyIcon", key, L::keyIcon)->gameObject(), Color::White(), GamePictures::kKey);
    panel->keyAvailableObject = key->gameObject();
    key->gameObject()->SetActive(false);
}

// Said for a moment when a chest is tapped without a key.
void BuildNoKeyHint(Scene& scene, ChestRoomPanel* panel, RectTransform* root) {
    auto* hint = Centred(scene, "NoKeyHint", root, L::noKeyHint, L::noKeyHintSize);
    uiwidgets::Card(hint->gameObject(), uiwidgets::kPaper);
    uiwidgets::Label(scene, hint, "No key: watch a video to get one", L::noKeyHintFontSize);
    panel->noKeyHint = hint->gameObject();
    hint->gameObject()->SetActive(false);
}

// The card: child 0 the key (video) group, child 1 the way out.
void BuildButtonsCard(Scene& scene, ChestRoomPanel* panel, RectTransform* root) {
    auto* card = Box(scene, "Card", root, L::card);
    uiwidgets::Card(card->gameObject(), kButton.WithAlpha(L::cardAlpha));
    panel->panelButtons = card->gameObject();
    auto* keyGroup = Box(scene, "KeyGroup", card, L::keyGroup);
    panel->rewardedButton = uiwidgets::MakeButton(scene, "RewardedButton", keyGroup, L::rewarded,
                                                  "Watch a video: get a key", L::rewardedFontSize);
    // The shine lights the button's face under its words, which stay readable.
    auto* buttonShine = uiwidgets::Stretched(scene, "Shine", RectOf(panel->rewardedButton));
    buttonShine->transform().SetSiblingIndex(0);
    panel->rewardedButtonShine = Picture(buttonShine->gameObject(), Color::White().WithAlpha(0.0f));
    uiwidgets::Rounded(buttonShine->gameObject(), uiwidgets::ButtonRadius(L::rewarded.size.y));
    panel->exitButton = uiwidgets::MakeButton(scene, "CloseButton", card, L::exit, "No, Thanks.", L::exitFontSize);
    panel->exitButtonText = panel->exitButton->gameObject()->GetComponentInChildren<engine::Text>(true);
    panel->exitButtonText->SetColor(Color::White());
    panel->exitButton->GetComponent<engine::Image>()->SetColor(kInk.WithAlpha(L::exitAlpha));
    card->gameObject()->SetActive(false);
}

}  // namespace

void BuildChestRoomPanel(Scene& scene, ChestRoomPanel* panel) {
    if (!panel) return;
    auto* root = RectOf(panel);

    // The backdrop takes every press that misses the room's own buttons.
    auto* backdrop = uiwidgets::Stretched(scene, "Background", root);
    engine::SafeArea::Add(backdrop->gameObject(), engine::SafeArea::Mode::FullBleed);
    backdrop->gameObject()->AddComponent<engine::Image>()->SetColor(uiwidgets::kBackdrop);
    uiwidgets::WallOn(scene, backdrop, uiwidgets::kBackdrop);

    BuildPrize(scene, panel, root);
    // The title sits below the coin counter, which stays over every screen, and is
    // drawn over the prize's sunburst in a pale gold that reads on it.
    Words(scene, root, "TitleShadow", {L::title.at + L::titleShadowOffset, L::title.size, L::title.fontSize},
          "Chest Room", uiwidgets::kShadow);
    Words(scene, root, "Title", L::title, "Chest Room", L::titleColour);
    auto* row = Centred(scene, "Chests", root, L::row, L::rowSize);
    for (int i = 0; i < L::chestCount; ++i) MakeChest(scene, panel, row, i);  // the panel finds them on its first frame
    BuildKeyBadge(scene, panel, root);
    BuildNoKeyHint(scene, panel, root);
    BuildButtonsCard(scene, panel, root);
}
