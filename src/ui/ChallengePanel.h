#pragma once
// The customer-order card shown before an order level. A customer slides in
// with the piece they want; the player accepts (at once, or for a rewarded
// video when OrderAcceptWithRewarded is on) or refuses, and either answer
// starts the level at once. sendChallenge says whether this start of a level
// is an order-level turn (set by the menu at every start press);
// IsChallengeAccepted whether the level being played is an accepted customer
// order (the game flow clears it when the level ends); orderClientImage is the
// ordering customer, shown again first on the offer screen.
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/tween/Tween.h"
#include "analytics/_AnalyticsManager.h"
#include "game/BaseUIPanel.h"
#include "game/OrderChallenge.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
}  // namespace engine

class GameManager;

class ChallengePanel : public BaseUIPanel {
public:
    static constexpr float kSlideDuration = 1.0f;
    static constexpr float kShinePulseDuration = 0.8f;
    static constexpr float kShineRestAlpha = 75.0f / 255.0f;
    static constexpr float kLoadingTurnDuration = 2.0f;

    // Names for the shared order state (game/OrderChallenge), kept on the card
    // that sets them.
    static bool& IsChallengeAccepted;
    static bool& sendChallenge;
    static std::string& orderClientImage;

    std::vector<std::string> clients;     // customer pictures
    std::vector<std::string> newClients;  // used instead when UseNewClientImages is 1
    engine::RectTransform* challengePanelChild = nullptr;  // the card that slides in
    engine::Image* shine = nullptr;
    engine::Button* acceptChallengeBtn = nullptr;      // accept for a rewarded video
    engine::Button* freeAcceptChallengeBtn = nullptr;  // accept at once
    engine::Button* refuseChallengeBtn = nullptr;
    engine::Image* clientImg = nullptr;
    engine::Image* orderImg = nullptr;
    std::string orderImgSprite;                     // the ordered piece shown now
    engine::GameObject* acceptLoadingBG = nullptr;  // the video button's waiting look
    engine::RectTransform* acceptLoadingCircle = nullptr;
    float backgroundX = 0.0f;  // width of the UI canvas (written by UIManager)
    GameManager* gameManager = nullptr;  // set by the scene builder

    // Raised as an answer is taken, before the level starts (true: accepted).
    engine::Event<bool> OnChallengeAnswered;

    void ChallengeAccepted();      // the video accept
    void FreeChallengeAccepted();  // the free accept
    void ChallengeRefused();
    void OnRewardedReady();

    void Start() override;
    void OnDestroy() override;

protected:
    void OnShowPanel() override;
    void OnHidePanel() override;

private:
    void Arrived();
    void UpdateWaitingLook();
    void StopLoadingTurn();
    void HideButtons();
    void Answer(bool accepted, OrderStatus status);
    void PlaceCard(float x);

    engine::Tween slide_, shinePulse_, loadingTurn_;
    engine::EventHandle readyHandle_{};
    bool readySubscribed_ = false;
};
