/*
 * Generates the offers of one sale each time the finish stage reports its turn done. Start
 * subscribes to that event; the handler picks bands through PickOfferIntervals, draws a price in
 * each, moves close neighbours apart, derives the average and the estimate, and then invokes
 * OnOfferParametersReady. totalOfferCount must be set before the bands are picked, and the best,
 * worst and average are taken only after the spacing has finished.
 */
#include "economy/OfferManager.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "game/FirebaseController.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "stages/FinishManager.h"

using engine::Random;

void OfferManager::Start() {
    FinishManager* finish = finishManager;
    // Without a finishManager nothing is subscribed here, so it has to be set before Start runs.
    if (!finish) return;
    subscribedFinish_ = finish;
    engine::WeakRef<OfferManager> self(this);
    turnHandle_ = finish->OnLevelTurnFinished.Subscribe([self] {
        if (auto* m = self.get()) m->FinishManager_OnLevelTurnFinished();
    });
}

void OfferManager::OnDestroy() {
    // Uses the stage that was subscribed to, as finishManager is public and may point elsewhere by
    // now.
    if (subscribedFinish_ && turnHandle_) subscribedFinish_->OnLevelTurnFinished.Unsubscribe(turnHandle_);
    subscribedFinish_ = nullptr;
}

void OfferManager::PickOfferIntervals() {
    for (int& band : offerIndex) band = Random::Range(0, 3);
    if (offerIndex[0] == offerIndex[1] && offerIndex[1] == offerIndex[2]) {
        const int common = offerIndex[0];
        const int position = Random::Range(0.0f, 1.0f) > 0.5f ? 2 : 1;
        // Ends because two of the three bands differ from common. Draws of 1, 1, 1 may become 1,
        // 2, 1, so a sale has at least two different bands.
        do {
            offerIndex[position] = Random::Range(0, 3);
        } while (offerIndex[position] == common);
    }
    if (totalOfferCount == 2) {
        pickedIndexes.assign(2, 0);
        pickedIndexes[0] = offerIndex[0];
        // Not all three are equal, so a second distinct band exists.
        pickedIndexes[1] = offerIndex[1] != offerIndex[0] ? offerIndex[1] : offerIndex[2];
    } else {
        pickedIndexes.assign(offerIndex.begin(), offerIndex.end());
    }
}

void OfferManager::FinishManager_OnLevelTurnFinished() {
    offerTextFeedbackOption = FirebaseController::OfferTextFeedbackOption;
    totalOfferCount = Random::Range(0, 100) < FirebaseController::ThreeOfferPossibility ? 3 : 2;
    pickedIndexes.assign(totalOfferCount, 0);
    PickOfferIntervals();

    // Integer division leaves the remainder in the middle band: 300 to 500 gives a width of 66 and
    // limits 300, 366, 434 and 500, so the middle band is 68 wide.
    offerIntervalDiff = (offerMax - offerMin) / 3;
    offerLimits = {offerMin, offerMin + offerIntervalDiff, offerMax - offerIntervalDiff, offerMax};
    engine::Log::Info("offerIntervalDiff " + std::to_string(offerIntervalDiff));
    // A width of 66 caps the distance at 22, so 20 stays; a width of 30 lowers it to 10. The
    // lowered value carries over to later sales.
    if (offerIntervalDiff / 3 < diffBetweenConsequtiveOffers) diffBetweenConsequtiveOffers = offerIntervalDiff / 3;
    avgOfferStartLimit = offerMin + offerIntervalDiff;
    avgOfferEndLimit = offerMax - offerIntervalDiff;

    offers.clear();
    estValues.clear();
    currentOfferCount = 0;

    for (int i = 0; i < totalOfferCount; ++i) {
        const int band = pickedIndexes[i];
        int lo = offerMin, hi = avgOfferStartLimit;
        if (band == 1) {
            lo = avgOfferStartLimit;
            hi = avgOfferEndLimit;
        } else if (band == 2) {
            lo = avgOfferEndLimit;
            hi = offerMax;
        }
        currentOffer = Random::Range(lo, hi);

        if (i > 0) {
            const int p = offers[i - 1];
            const int c = currentOffer;
            const int d = diffBetweenConsequtiveOffers;
            int low = std::min(p, c);
            int high = std::max(p, c);
            // Two offers from the same band are spread within it: 400 and 410 at a distance of 20
            // become 400 and 420, as 420 is below 434. For different bands a random choice either
            // raises the higher offer or lowers the lower one.
            if (std::abs(p - c) < d) {
                if (band == pickedIndexes[i - 1]) {
                    if (low + d < hi)
                        high = low + d;
                    else if (high - d > lo)
                        low = high - d;
                    else
                        engine::Log::Error("Interval is too high for the min/max offer limits");
                } else if (Random::Range(0.0f, 1.0f) > 0.5f) {
                    high = low + d;
                } else {
                    low = high - d;
                }
            }
            // Writes the pair back in the order it was drawn, so a rising pair stays rising, and
            // the earlier offer may change too. A pair already far enough apart keeps its values.
            if (c > p) {
                currentOffer = high;
                offers[i - 1] = low;
            } else {
                currentOffer = low;
                offers[i - 1] = high;
            }
        }
        offers.push_back(currentOffer);
    }

    average = CalculateListAverage(offers);
    // For 320, 400 and 480 the spread is 160 / 10 = 16, which gives an estimate of 384 to 416.
    const int spread = (PickBestOffer() - PickWorstOffer()) / 10;
    const int mean = static_cast<int>(average);
    estValues = {mean - spread, mean + spread};

    OnOfferParametersReady.Invoke(offers, estValues, offerLimits, 0, totalOfferCount, mean, offerTextFeedbackOption);
}

int OfferManager::PickBestOffer() const {
    int best = 0;
    for (int offer : offers) best = std::max(best, offer);
    return best;
}

int OfferManager::PickWorstOffer() const {
    int worst = PickBestOffer();
    for (int offer : offers) worst = std::min(worst, offer);
    return worst;
}

double OfferManager::CalculateListAverage(const std::vector<int>& list) {
    if (list.empty()) return 0.0;
    long long sum = 0;
    for (int v : list) sum += v;
    return static_cast<double>(sum / static_cast<long long>(list.size()));
}
