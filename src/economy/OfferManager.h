#pragma once
// The customer offer generator. When the finish stage has shown the piece, it
// draws two or three offers from three price bands (low, middle, high), keeps
// consecutive offers apart, estimates the market price and announces it all
// to the offer screen.
#include <array>
#include <vector>

#include "game/OfferSource.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

class FinishManager;
class GameData;

class OfferManager : public engine::Component, public OfferSource {
public:
    int offerMin = 300;  // lowest offer, coins (tuning value OfferMinValue at loading)
    int offerMax = 500;  // highest offer, coins (tuning value OfferMaxValue at loading)
    int totalOfferCount = 3;        // offers of the current sale (2 or 3)
    int currentOfferCount = 1;      // offer being shown; 0 when announced
    int offerTextFeedbackOption = 1;  // 1 verdict words, 2 market-price estimate
    int diffBetweenConsequtiveOffers = 20;  // least distance between consecutive offers; only ever lowered
    int currentOffer = 0;
    double average = 0.0;
    int offerIntervalDiff = 0;  // width of one band
    int avgOfferStartLimit = 0;
    int avgOfferEndLimit = 0;
    std::vector<int> offers;    // in presentation order
    std::vector<int> estValues;  // market-price estimate (low, high)
    std::array<int, 3> offerIndex{};  // band of each draw: 0 low, 1 middle, 2 high
    std::vector<int> pickedIndexes;   // band of each offer
    std::array<int, 4> offerLimits{};  // offerMin, avgOfferStartLimit, avgOfferEndLimit, offerMax
    GameData* gameData = nullptr;      // set by GameManager

    // The finish stage whose turn starts the sale; null: the game manager's.
    FinishManager* finishManager = nullptr;

    // (offers, estValues, offerLimits, currentOfferCount, totalOfferCount, average, offerTextFeedbackOption)
    engine::Event<const std::vector<int>&, const std::vector<int>&, const std::array<int, 4>&, int, int, int, int>
        OnOfferParametersReady;

    void Start() override;
    void OnDestroy() override;

    // Draws the offers of this sale and announces them.
    void FinishManager_OnLevelTurnFinished();

    int PickBestOffer() const;   // the largest offer (at least 0)
    int PickWorstOffer() const;  // the smallest offer (at most the best)
    void PickOfferIntervals();
    // Integer mean (sum / count, truncating); 0 for an empty list.
    static double CalculateListAverage(const std::vector<int>& list);

    void SetMinOfferValue(int v) override { offerMin = v; }
    void SetMaxOfferValue(int v) override { offerMax = v; }
    void SetGameData(GameData* data) override { gameData = data; }

private:
    FinishManager* subscribedFinish_ = nullptr;
    engine::EventHandle turnHandle_;
};
