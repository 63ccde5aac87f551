#pragma once
// The offer screen shown over the finish panel when the piece is sold. The
// customers come one by one ("CLIENT 1/3"), each with a picture, a price, a
// verdict and a comment; the player accepts one or moves on, and at the last
// customer a best-offer button sells above the best offer. The coins are then
// doubled for a video or taken as they are (on a chest-room turn they are
// paid and the chest room follows), the sale fills the spray-can progress bar,
// and a full bar hands out a spray can. On an accepted customer order the
// screen first shows how closely the piece matched, with up to three stars.
// The screen ends the finish stage when the sale is done.
//
// The panel is the screen's face: every widget, value and button the scene
// and the rest of the game know it by, and the show/hide steps. What each
// sub-screen does lives in its own part, which reads and writes the panel's
// fields: the customers' offer card (OfferCustomerCards), the sale and its
// payout (OfferSale), the spray-can progress (OfferSprayProgress) and the order
// card with its stars (OfferOrderStars). The parts work on the panel's fields
// rather than on copies of them because the scene builder, the autoplay bot
// and the tests set and read those fields at any time; copies handed over on
// the first frame would go stale. Their rules that need no widgets (verdicts,
// star fills, chest-room turns, ...) are static and can be used alone.
#include <array>
#include <string>
#include <vector>

#include "economy/OfferCustomerCards.h"
#include "economy/OfferOrderStars.h"
#include "economy/OfferSale.h"
#include "economy/OfferSprayProgress.h"
#include "game/BaseUIPanel.h"
#include "platform/core/Event.h"
#include "platform/math/MathTypes.h"

namespace engine {
class Button;
class GameObject;
class Image;
class ParticleSystem;
class Text;
}  // namespace engine

class FinishManager;
class GameData;
class LevelManager;
class OfferManager;
class SprayCanStore;

class OfferPanel : public BaseUIPanel {
public:
    // Scene references (set by the scene builder; any may be null).
    std::vector<std::string> clients;  // customer pictures (at least two)
    engine::Image* offerClient = nullptr;
    engine::Image* offerbackground = nullptr;  // the offer card
    engine::Image* offerShine = nullptr;
    engine::Button* acceptBtn = nullptr;
    engine::Button* nextOfferBtn = nullptr;
    engine::Button* bestOfferBtn = nullptr;
    engine::Text* bestOfferPriceTxt = nullptr;  // the best-offer button's words, with its price
    engine::Text* offerPriceTxt = nullptr;
    engine::Text* offerPriceFeedbackTxt = nullptr;
    engine::GameObject* categorizedFeedbackObject = nullptr;
    engine::GameObject* estimatedValuesObject = nullptr;
    engine::Text* estimatedOfferValueTxt = nullptr;
    engine::Text* clientComment = nullptr;
    engine::Text* pagination = nullptr;
    engine::Image* previewImage = nullptr;
    engine::Image* orderPreviewImage = nullptr;
    engine::Image* soldbackground = nullptr;  // the sold card
    engine::Image* soldClient = nullptr;
    engine::Text* soldPriceTxt = nullptr;
    engine::Image* soldShine = nullptr;
    engine::Button* twoXbutton = nullptr;
    engine::Button* noThxbutton = nullptr;
    engine::Button* chestRoomButton = nullptr;
    engine::Image* twoXButtonShine = nullptr;       // the double button's shine (may be null)
    engine::Image* chestRoomButtonShine = nullptr;  // the chest-room button's shine (may be null)
    engine::GameObject* twoXVideoIcon = nullptr;
    engine::GameObject* twoXLoadingBG = nullptr;
    engine::Image* twoXLoadingCircle = nullptr;
    engine::Image* progressBarBackground = nullptr;
    engine::Image* progressBarFillImage = nullptr;
    engine::Text* sprayProgressPercentageTxt = nullptr;
    engine::Image* sprayImageBackground = nullptr;
    engine::Image* sprayImageItself = nullptr;  // fills up with the bar
    engine::Image* sprayImageItselfBG = nullptr;
    engine::Image* sprayImageToGive = nullptr;  // the earned can
    engine::Text* sprayUnlockedTxt = nullptr;
    engine::ParticleSystem* sprayUnlockedParticleSystem = nullptr;
    engine::GameObject* unlocked3Dspray = nullptr;  // the earned can's model while it is shown
    engine::Button* sprayProgressClaimBtn = nullptr;
    engine::Button* sprayProgressLoseItBtn = nullptr;
    engine::Button* sprayProgressUseItBtn = nullptr;
    engine::Button* sprayProgressNoThxUseItBtn = nullptr;
    engine::Image* orderbackground = nullptr;  // the order card
    engine::Text* orderPriceTxt = nullptr;
    engine::Image* orderSimilarityBarFillImage = nullptr;
    engine::Text* orderSimilarityBarPercentageTxt = nullptr;
    engine::GameObject* star1Parent = nullptr;
    engine::Image* star1FillImage = nullptr;
    engine::GameObject* star2Parent = nullptr;
    engine::Image* star2FillImage = nullptr;
    engine::GameObject* star3Parent = nullptr;
    engine::Image* star3FillImage = nullptr;
    engine::Image* orderShine = nullptr;

    float backgroundX = 0.0f;  // width of the UI canvas (written by UIManager); cards rest there
    float shineEffectSpeed = 1.5f;
    // Price text placement (x, y anchored position; width, height).
    engine::Vec4 withoutCategorizedFeedbackPos{0.0f, 0.0f, 400.0f, 120.0f};
    engine::Vec4 withCategorizedFeedbackPos{0.0f, 0.0f, 400.0f, 120.0f};

    // Collaborators (set by the scene builder; any may be null).
    OfferManager* offerManager = nullptr;    // announces the offers of each sale
    FinishManager* finishManager = nullptr;  // told when the sale is over
    LevelManager* levelManager = nullptr;    // the piece and its preview picture
    GameData* gameData = nullptr;            // coins and the spray can being earned
    SprayCanStore* store = nullptr;          // null: the can is handed over through the player data
    // The customer who placed the current order (shown as the first customer of an order level).
    std::string orderClientImage;

    int pickedClientImageIndex = 0;
    int previouslyPickedClientIndex = 0;
    int currentOffer = 0;
    int currentOfferCount = 0;
    int totalOfferCount = 0;
    int average = 0;
    int offerTextFeedbackOption = 1;
    std::vector<int> offers;
    std::vector<int> estValues;
    std::array<int, 4> offerLimits{};
    float orderInterval = 0.0f;
    int orderOffer = 0;
    int orderImageCount = 0;
    float star1TargetFill = 0.0f;
    float star2TargetFill = 0.0f;
    float star3TargetFill = 0.0f;
    bool isShown = false;
    bool setProgress = false;
    bool resetFillAmount = false;
    bool bestOfferButtonClicked = false;
    int bestOfferPrice = 0;  // what the best-offer button sells for, drawn when it appears (0: not yet)
    bool chestState = false;
    std::vector<std::string> lowComments, midComments, highComments;

    engine::Event<> OnClickedChestRoomButton;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void SetDatas(const std::vector<int>& offers, const std::vector<int>& estValues,
                  const std::array<int, 4>& offerLimits, int currentOfferCount, int totalOfferCount, int average,
                  int offerTextFeedbackOption);
    void SetValues();
    void CalculateStarsFillAmounts();

    // Buttons.
    void OnAcceptBtnClicked();
    void OnNextOfferBtnClicked();
    void OnBestOfferBtnClicked();
    void TwoXBtnOnClick();
    void NoThxBtnOnClick();
    void OnChestRoomBtnClicked();
    void OnClaimBtnClicked();
    void OnLoseItBtnClicked();
    void OnUseItBtnClicked();
    void OnNotNowBtnClicked();

    void ShowButtonsMethod();
    void ProgressControll();
    void FinishGameplay();

protected:
    void OnShowPanel() override;
    void OnHidePanel() override;

private:
    friend class OfferCustomerCards;
    friend class OfferOrderStars;
    friend class OfferSale;
    friend class OfferSprayProgress;

    void Wire();

    OfferCustomerCards cards_{*this};
    OfferSale sale_{*this};
    OfferSprayProgress sprayProgress_{*this};
    OfferOrderStars orderStars_{*this};
    bool wired_ = false;
    engine::EventHandle offersHandle_;
    engine::EventHandle readyHandle_;
    OfferManager* subscribedOffers_ = nullptr;
    bool readySubscribed_ = false;
};
