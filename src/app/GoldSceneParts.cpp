/*
 * Builds the coin counter and the layer of flying coins on a canvas, then ties the counter to the
 * screens that pay out coins. BuildGoldPanel makes the objects; ConnectGoldPanel fills in the
 * watched canvas groups and the start points of the coins. The second step copies the panel
 * pointers out of the UIManager, so it has to run once those panels exist: a panel assigned later
 * is not picked up. Start points are stored as callbacks, so a position is worked out when it is
 * asked for, not when the scene is built.
 */
#include "app/GoldSceneParts.h"

#include "app/UiWidgets.h"
#include "game/GamePictures.h"
#include "economy/OfferPanel.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/Text.h"
#include "ui/ChestRoomPanel.h"
#include "ui/ColorShopPanel.h"
#include "ui/GoldPanel.h"
#include "ui/GoldParticleSystem.h"
#include "ui/StorePanel.h"
#include "ui/UIManager.h"

using engine::Color;
using engine::RectTransform;
using engine::Vec3;

namespace {

using uiwidgets::Box;
using uiwidgets::Label;
using uiwidgets::Picture;
using uiwidgets::Place;
using uiwidgets::Stretched;

// Where the coin counter sits: in the top-right corner, below the status bar.
struct GoldLayout {
    static constexpr Place counter{{1.0f, 1.0f}, {-40.0f, -180.0f}, {420.0f, 110.0f}};
    // Inside the 420-wide counter the icon covers 20 to 100 from the left and the number 110 to
    // 400, so changing one width means checking the other.
    static constexpr Place coinIcon{{0.0f, 0.5f}, {20.0f, 0.0f}, {80.0f, 80.0f}};
    static constexpr Place number{{1.0f, 0.5f}, {-20.0f, 0.0f}, {290.0f, 100.0f}};
    static constexpr int numberFontSize = 64;
    // The negative x puts the button outside the counter's left edge, yet it is the counter's
    // child and so hides and shows with it.
    static constexpr Place shopButton{{0.0f, 0.5f}, {-130.0f, 0.0f}, {110.0f, 110.0f}};
    static constexpr int shopFontSize = 72;
    static constexpr float coinSize = 64.0f;  // a flying coin
};
using L = GoldLayout;

// Where the middle of a screen is: coins earned on a screen without a better spot start there.
Vec3 Middle(const BaseUIPanel* panel) {
    // A missing panel gives the origin, so callers need no null test.
    return panel && panel->gameObject() ? panel->gameObject()->transform().position() : Vec3(0.0f);
}

engine::GameObject* MakeGoldParticle(engine::Scene& s, engine::Transform* parent) {
    auto* coin = Box(s, "GoldParticle", uiwidgets::RectOf(parent),
                     uiwidgets::Middle({0.0f, 0.0f}, {L::coinSize, L::coinSize}));
    Picture(coin->gameObject(), Color::White(), GamePictures::kCoin);
    return coin->gameObject();
}

// The coins fly over every screen without taking the presses meant for it.
GameUI::GoldParticleSystem* BuildCoinFlight(engine::Scene& scene, RectTransform* canvas,
                                            engine::Transform* destination) {
    auto* flight = Stretched(scene, "GoldParticleSystem", canvas);
    auto* flightGroup = flight->gameObject()->AddComponent<engine::CanvasGroup>();
    // Invisible to begin with; the effect receives this group and can raise the alpha.
    flightGroup->SetAlpha(0.0f);
    flightGroup->SetInteractable(false);
    flightGroup->SetBlocksRaycasts(false);
    auto* effect = flight->gameObject()->AddComponent<GameUI::GoldParticleSystem>();
    effect->canvasGroup = flightGroup;
    // Holds the coin icon's transform rather than a fixed point, so the target can still be found
    // after the safe area has shifted the counter.
    effect->destinationPosition = destination;
    effect->goldParticle = MakeGoldParticle;
    return effect;
}

}  // namespace

GoldPanel* BuildGoldPanel(engine::Scene& scene, RectTransform* canvas, engine::Button** shopButton) {
    auto* goldRect = Box(scene, "GoldPanel", canvas, L::counter);
    engine::SafeArea::Add(goldRect->gameObject(), engine::SafeArea::Mode::Shift);  // clear of a notch
    auto* gold = goldRect->gameObject()->AddComponent<GoldPanel>();
    auto* counter = Stretched(scene, "Counter", goldRect);
    Picture(counter->gameObject(), uiwidgets::kButton);
    uiwidgets::Shaped(counter->gameObject(), engine::UiShape::Card);
    auto* icon = Box(scene, "CoinIcon", counter, L::coinIcon);
    Picture(icon->gameObject(), Color::White(), GamePictures::kCoin);
    auto* number = Box(scene, "GoldText", counter, L::number);
    gold->goldText = Label(scene, number, "0", L::numberFontSize);
    gold->goldText->SetAlignment(engine::TextAnchor::MiddleRight);
    engine::Button* plus = uiwidgets::MakeButton(scene, "ShopButton", counter, L::shopButton, "+", L::shopFontSize);
    if (shopButton) *shopButton = plus;
    // The GoldPanel component sits on the outer box and the inner counter is what gets switched
    // off, so the component's own object stays active while the number is hidden.
    gold->counterObject = counter->gameObject();
    counter->gameObject()->SetActive(false);
    // Built last because it needs the icon as its target, and parented to the canvas so that
    // hiding the counter does not hide coins in flight.
    gold->GoldParticleSystem = BuildCoinFlight(scene, canvas, &icon->gameObject()->transform());
    return gold;
}

void ConnectGoldPanel(GoldPanel& gold, const UIManager& ui) {
    gold.OfferPanel = ui.offerPanel ? ui.offerPanel->canvasGroup : nullptr;
    gold.ChestRoomPanel = ui.chestRoomPanel ? ui.chestRoomPanel->canvasGroup : nullptr;
    gold.StorePanel = ui.storePanel ? ui.storePanel->canvasGroup : nullptr;
    gold.ColorShopPanel = ui.colorShopPanel ? ui.colorShopPanel->canvasGroup : nullptr;
    // A sale's coins leave from the sold card's price.
    ::OfferPanel* offer = ui.offerPanel;
    // The callbacks capture raw panel pointers, so the panels must live as long as these callbacks
    // can be called.
    gold.offerStartPos = [offer] {
        if (offer && offer->soldPriceTxt && offer->soldPriceTxt->gameObject())
            return offer->soldPriceTxt->gameObject()->transform().position();
        // Without a price text the coins start from the middle of the offer screen, or from the
        // origin when there is no offer panel at all.
        return Middle(offer);
    };
    // Chest coins leave from the chest that paid them, the store's free coins from their button.
    ::ChestRoomPanel* chest = ui.chestRoomPanel;
    gold.chestRoomStartPos = [chest] { return chest ? chest->StartPos() : Vec3(0.0f); };
    ::StorePanel* store = ui.storePanel;
    gold.storeStartPos = [store] { return store ? store->StartPos() : Vec3(0.0f); };
}
