#pragma once
// Every remotely tuned setting of the game: a static value with a built-in
// default, registered with the remote-configuration service, fetched and
// activated at start-up. Loading is never held up for more than 10 seconds:
// whatever the service does, GameManager hears LoadingFinished once.
#include <functional>
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/services/RemoteConfigTypes.h"

namespace engine {
class AnalyticsService;
class RemoteConfigService;
}  // namespace engine

class GameManager;

class FirebaseController : public engine::Component {
public:
    // Tuning values (names are the remote keys).
    static int OfferMinValue;
    static int OfferMaxValue;
    static int PaletteRefillCost;
    static std::string ColorPalettePricesList;
    static int ReduceColorAmount;
    static int DefaultUnlockedColorPaletteCount;
    static int DefaultWoodId;
    static std::string LevelList;
    static std::string OrderLevelList;
    static int OrderLevelFrequency;
    static int PremiumLevelFrequency;
    static bool SkipScrapeStage;
    static bool SkipSignatureStage;
    static int PerformanceMinFPS;
    static int ScrapeStageHepticLevel;
    static int CutStageHepticLevel;
    static int PaintStageHepticLevel;
    static int CutStageLaserSpeed;
    static int PaintBrushRadius;
    static int PaintBrushPressure;
    static int LevelCountForChestRoom;
    static bool ChestAvailableForFirstTime;
    static std::string BestRewardRate;
    static bool KeylessChestClickOpensRewardedVideo;
    static bool IsChestNoThxDelayed;
    static int ThreeOfferPossibility;
    static bool ShowWorstOfferFirst;
    static int OfferTextFeedbackOption;
    static int ProgressIncrementationPercentage;
    static int IsUnlockedSpray3D;
    static int StoreFreeGoldAmount;
    static std::string StoreWoodPagePrices;
    static std::string StoreBrushPagePrices;
    static std::string GeneralStoreShowFrequency;
    static bool ShowGeneralStoreBeforeScrape;
    static std::string ColorMarketShowFrequency;
    static bool ShowColorMarketBeforePainting;
    static bool InGameMarketAvailable;
    static bool InGameFillOpensMarket;
    static bool OrderAcceptWithRewarded;
    static int UseNewClientImages;

    // Puts every tuning value back to its built-in default (a fresh process).
    static void ResetToDefaults();

    // How long loading may wait for the remote step, in seconds.
    static constexpr float kLoadingTimeLimit = 10.0f;

    // The services this controller talks to (set by the scene builder before the first frame).
    engine::RemoteConfigService* remoteConfig = nullptr;
    engine::AnalyticsService* analytics = nullptr;
    // The player's current data-processing consent, asked when the service is
    // found usable. Without it the stored answer ("cons" == 1) is used.
    std::function<bool()> currentConsent;
    // Seconds on the clock the 10-second limit counts while a fetch is out (real
    // seconds, where game time runs ahead of them as in a headless run); unset, or
    // with nothing asked of the service yet: game time.
    std::function<double()> waitClock;
    // Told when the remote step ends (set before the first frame; null: nobody).
    GameManager* gameManager = nullptr;

    // State.
    engine::RemoteConfigDependencyStatus dependencyStatus = engine::RemoteConfigDependencyStatus::UnavailableOther;
    bool isFirebaseInitialized = false;
    bool IsReady = false;        // the remote step has finished, successfully or not
    float _timer = 0.0f;         // seconds waited so far
    std::optional<double> fetchSentAt_;  // the wait clock's reading when the fetch went out
    float timerAtFetch_ = 0.0f;          // seconds waited before it
    bool _isCompleted = false;   // loading has been signalled
    bool _isRemoteFetched = false;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OnConsentChanged(bool hasConsent);
    // Reads every key into its static value, in one pass.
    void SetValues();

private:
    void OnDependenciesChecked(engine::RemoteConfigDependencyStatus status);
    void OnDefaultsRegistered();
    void FetchDataAsync();
    void FetchComplete(engine::RemoteConfigTaskOutcome outcome);
    bool ConsentNow() const;

    engine::EventHandle consentHandle_;
    bool subscribedToConsent_ = false;
};
