#pragma once
// The game's second analytics component: level steps through the SDK
// analytics (with the stage as an extra entry), the offer, order and
// "no thanks" answers as SDK custom events, and the reward buttons and store
// purchases straight to the analytics service. Its operations are public so
// screens can call them when a button completes.
//
// Every success of a level event counts one completed level in the SDK's user
// record (and the review prompt's rule reads that count), so a piece reaches
// the SDK as one level: its start comes from the scrape (or from the cut when
// the level has no scraping) and its success once the painting is done. The
// scrape's and the cut's successes and the painting's start stay unsent.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"

enum class NoThanksType : std::int32_t { Earn2X = 0, ChestRoom = 1, Progress = 2 };
enum class OfferStatus : std::int32_t { Reject = 0, Accept = 1 };
enum class OrderStatus : std::int32_t { Reject = 0, Accept = 1, AcceptWithRewarded = 2 };

const char* NoThanksTypeName(NoThanksType type);  // "Earn2X", "ChestRoom", "Progress"

class _AnalyticsManager : public engine::Component {
public:
    static _AnalyticsManager* instance;

    void Awake() override;
    void OnDestroy() override;

    void SendScrapeLevelStartEvent(int levelID, int levelIndex);
    void SendScrapeLevelSuccessEvent(int levelID, int levelIndex);
    void SendWoodLevelStartEvent(int levelID, int levelIndex);
    void SendWoodLevelSuccessEvent(int levelID, int levelIndex);
    void SendPaintingLevelStartEvent(int levelID, int levelIndex);
    void SendPaintingLevelSuccessEvent(int levelID, int levelIndex);
    void SendPaintLayerStartEvent(int levelID, int levelIndex, int layerID);
    void SendPaintLayerSuccessEvent(int levelID, int levelIndex, int layerID);

    void SendNoThanksEvent(int levelID, NoThanksType type);
    void SendOfferEvent(int levelID, int levelIndex, int offerIndex, OfferStatus status);
    void SendOrderEvent(OrderStatus status, int levelIndex);

    void GeneralStoreEarnCoinButtonCompleted();
    void ColorStoreInsufficientFundColorFillButtonCompleted();
    void InGamePopupInsufficientFundColorFillButtonCompleted();
    void ChestRoomEarnKeyButtonCompleted();
    void OfferPanelGetBestOfferButtonCompleted();
    void OfferPanelEarnDoubleButtonCompleted();
    void ProgressClaimButtonCompleted();

    void WoodStoreBuy(int id);
    void SprayStoreBuy(int id);
    void BrushStoreBuy(int id);

private:
    void SendStage(int levelID, int levelIndex, bool success, int stage);
    void SendPlain(const std::string& name);
    void SendBuy(const std::string& name, int id);
};
