#pragma once
// The game's own pictures beside the level and item ones: the customers, the
// chests, the prizes, the coin, the key, the button icons, the switches, the
// store's and menu's badges, the paint cans and an order's stars. They are
// drawn from shapes, in one style: warm colours, soft outlines, round friendly
// forms. Each is registered in GameSprites as a maker, so it is drawn the
// first time a screen shows it, at the pixels of the largest box it is shown in.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/MathTypes.h"

namespace engine {
class Scene;
class Texture2D;
}  // namespace engine

class GamePictures {
public:
    static constexpr int kSize = 128;  // pixels a side
    struct Vec2Units {
        float x, y;
    };

    // Screen pixels per canvas unit of the screens' 1080 x 1920 layout, scaled
    // as the game's canvas scales it (by the shorter side, so the whole layout
    // shows). Pictures are drawn at the size they are shown at, so they stay
    // crisp on any screen. Follows the screen unless set (0 follows again).
    static float PixelsPerUnit();
    static void SetPixelsPerUnit(float pixels);
    // Pixels a picture needs to cover `units` canvas units on this screen (at least 4).
    static int ShownPixels(float units);

    // Sprite names the screens use.
    static constexpr const char* kChestClosed = "ChestClosed";
    static constexpr const char* kChestOpening = "ChestOpening";
    static constexpr const char* kChestOpen = "ChestOpen";
    static constexpr const char* kCoinHeap = "ChestGoldHeap";
    static constexpr const char* kSprayPrize = "PrizeSprayCan";
    static constexpr const char* kCoin = "Coin";
    static constexpr const char* kKey = "Key";
    static constexpr const char* kIconSettings = "IconSettings";
    static constexpr const char* kIconClose = "IconClose";
    static constexpr const char* kIconVideo = "IconVideo";
    static constexpr const char* kIconNext = "IconNext";
    static constexpr const char* kSparkle = "Sparkle";    // a four-pointed twinkle
    static constexpr const char* kSunburst = "Sunburst";  // soft rays behind a prize
    static constexpr const char* kSwitchTrack = "SwitchTrack";  // a white pill, tinted by the switch
    static constexpr const char* kSwitchKnob = "SwitchKnob";
    static constexpr const char* kLockedTile = "LockedTile";  // a store item still to be won
    static constexpr const char* kPadlock = "Padlock";
    static constexpr const char* kCheck = "Check";  // the item in use
    // White silhouettes of the three kinds of unlocks, tinted by the menu's badges.
    static constexpr const char* kBrushSilhouette = "BrushSilhouette";
    static constexpr const char* kSpraySilhouette = "SpraySilhouette";
    static constexpr const char* kWoodSilhouette = "WoodSilhouette";

    // The paint strip's spray can, in layers the can button stacks: the glass
    // body (white, tinted by the colour: faint inside, so an empty can reads
    // empty), the dye (white, tinted, cut by its fill), the gloss on top
    // (cap, outline, shine and shade, untinted), and the ring that marks the
    // selected can. Drawn at the size the strip shows them.
    static constexpr const char* kPaintCanBody = "PaintCanBody";
    static constexpr const char* kPaintCanDye = "PaintCanDye";
    static constexpr const char* kPaintCanGloss = "PaintCanGloss";
    static constexpr const char* kPaintCanRing = "PaintCanRing";
    static constexpr const char* kEmptyTag = "EmptyTag";  // a red pill behind the can's "Empty"
    // The paint can's size in canvas units, and the box of its dye inside it
    // (from its bottom-left corner), as the strip lays them out.
    static constexpr Vec2Units kPaintCanSize{80.0f, 220.0f};
    static constexpr Vec2Units kPaintCanDyeAt{14.0f, 14.0f}, kPaintCanDyeSize{52.0f, 146.0f};
    static constexpr Vec2Units kPaintCanRingSize{104.0f, 244.0f};
    static constexpr Vec2Units kEmptyTagSize{80.0f, 50.0f};
    // The marker over the spray can in the scene once it is dry: a round badge
    // (white, tinted by the marker's colour) with a ring round it.
    static constexpr const char* kRefillMarker = "RefillMarker";
    static constexpr Vec2Units kRefillMarkerSize{160.0f, 160.0f};
    // The colour shop's smaller can: the same layers at its own size, and a cap
    // (white, tinted by the colour) over the gloss's cap.
    static constexpr const char* kShopCanBody = "ShopCanBody";
    static constexpr const char* kShopCanDye = "ShopCanDye";
    static constexpr const char* kShopCanGloss = "ShopCanGloss";
    static constexpr const char* kShopCanCap = "ShopCanCap";
    static constexpr Vec2Units kShopCanSize{70.0f, 150.0f};
    static constexpr Vec2Units kShopCanDyeAt{12.0f, 12.0f}, kShopCanDyeSize{46.0f, 85.0f};
    static constexpr Vec2Units kShopCanCapAt{19.0f, 118.0f}, kShopCanCapSize{32.0f, 20.0f};
    // The chest room's key icon and the badge it sits on while a key is held.
    static constexpr Vec2Units kKeySize{120.0f, 120.0f};
    static constexpr const char* kKeyBadge = "KeyBadge";
    static constexpr Vec2Units kKeyBadgeSize{720.0f, 130.0f};
    // An order's star: the socket it fills into (a round plate with a star
    // pressed into it) and the golden star that fills it, the same shape.
    static constexpr const char* kStarSlot = "StarSlot";
    static constexpr const char* kStarGold = "StarGold";
    static constexpr Vec2Units kStarSize{180.0f, 180.0f};
    // The largest boxes the other pictures are shown in (square unless told).
    static constexpr float kCustomerUnits = 420.0f;  // the settings card's customer
    static constexpr float kChestUnits = 280.0f;
    static constexpr float kSparkleUnits = 90.0f;
    static constexpr float kSunburstUnits = 420.0f;  // a soft glow: shown up to twice this, still soft
    static constexpr float kCoinUnits = 104.0f;    // the coin on the store's buttons
    static constexpr float kIconUnits = 130.0f;      // on the tallest buttons
    static constexpr Vec2Units kSwitchTrackSize{252.0f, 122.0f};  // with its outline
    static constexpr float kSwitchKnobUnits = 94.0f;
    static constexpr float kTileUnits = 220.0f;
    static constexpr float kBadgeMarkUnits = 90.0f;  // padlock and tick
    static constexpr float kSilhouetteUnits = 140.0f;
    // The largest box an item's picture is shown in (the offer screen's
    // unlocked can); smaller boxes show it scaled down.
    static constexpr float kItemShownUnits = 400.0f;

    // The two sets of customers: "Client1".."Client4" and "NewClient1".."NewClient4".
    static std::vector<std::string> Clients();
    static std::vector<std::string> NewClients();
    // Every name above.
    static std::vector<std::string> Names();
    // The largest box (canvas units) a screen shows the picture in: it is drawn
    // at the pixels that box covers. Zero for a name that is not one of these.
    static Vec2Units ShownUnits(const std::string& name);

    // Registers a maker for every picture (again after a reset of the library is harmless).
    static void RegisterAll();
    // Draws now, in the scene's order, every picture not drawn yet that an
    // image of the scene names (any picture of the library, not only these),
    // leaving out images under a canvas group faded to nothing: the first frames
    // then only upload them. Stops early once `stop` returns true (checked
    // before each picture; may be empty). Returns how many were drawn.
    static int DrawShown(const engine::Scene& scene, const std::function<bool()>& stop = {});
    // The same for the images DrawShown leaves out under a canvas group faded to
    // nothing: the screens that fade in next.
    static int DrawFadedIn(const engine::Scene& scene, const std::function<bool()>& stop = {});
    // Draws one picture by name; null for a name that is not one of these.
    static std::shared_ptr<engine::Texture2D> Draw(const std::string& name);
    // A spray can in the given colours (the store's cans and the prize can).
    static std::shared_ptr<engine::Texture2D> SprayCan(const std::string& name, const engine::Color& body,
                                                       const engine::Color& cap, int size = kSize);
    // A paintbrush whose bristles are as soft as the brush paints (hardness 0..1).
    static std::shared_ptr<engine::Texture2D> Brush(const std::string& name, const engine::Color& handle,
                                                    float hardness, int size = kSize);
};
