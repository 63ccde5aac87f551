/*
 * Loads the tuning statics and decides when loading may end. One key table drives the built-in
 * defaults, their registration with the service and the reading of values. Start opens a chain of
 * callbacks: dependency check, default registration, a first SetValues, fetch, activation, and a
 * second SetValues if loading is still open. Update runs beside that chain and watches IsReady and
 * the wait timer; whichever comes first makes it call LoadingFinished, once. The callbacks hold
 * weak references, so an answer that arrives after the controller is gone is dropped.
 */
#include "game/FirebaseController.h"

#include <climits>
#include <variant>
#include <vector>

#include "game/GameManager.h"
#include "sdk/startup/Kelm.h"
#include "platform/core/InputLimits.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/RemoteConfigService.h"

// These definitions have to stay above g_defaultsAtStart: statics in one source file are
// initialised from top to bottom, and its constructor assigns to the strings here.
int FirebaseController::OfferMinValue;
int FirebaseController::OfferMaxValue;
int FirebaseController::PaletteRefillCost;
std::string FirebaseController::ColorPalettePricesList;
int FirebaseController::ReduceColorAmount;
int FirebaseController::DefaultUnlockedColorPaletteCount;
int FirebaseController::DefaultWoodId;
std::string FirebaseController::LevelList;
std::string FirebaseController::OrderLevelList;
int FirebaseController::OrderLevelFrequency;
int FirebaseController::PremiumLevelFrequency;
bool FirebaseController::SkipScrapeStage;
bool FirebaseController::SkipSignatureStage;
int FirebaseController::PerformanceMinFPS;
int FirebaseController::ScrapeStageHepticLevel;
int FirebaseController::CutStageHepticLevel;
int FirebaseController::PaintStageHepticLevel;
int FirebaseController::CutStageLaserSpeed;
int FirebaseController::PaintBrushRadius;
int FirebaseController::PaintBrushPressure;
int FirebaseController::LevelCountForChestRoom;
bool FirebaseController::ChestAvailableForFirstTime;
std::string FirebaseController::BestRewardRate;
bool FirebaseController::KeylessChestClickOpensRewardedVideo;
bool FirebaseController::IsChestNoThxDelayed;
int FirebaseController::ThreeOfferPossibility;
bool FirebaseController::ShowWorstOfferFirst;
int FirebaseController::OfferTextFeedbackOption;
int FirebaseController::ProgressIncrementationPercentage;
int FirebaseController::IsUnlockedSpray3D;
int FirebaseController::StoreFreeGoldAmount;
std::string FirebaseController::StoreWoodPagePrices;
std::string FirebaseController::StoreBrushPagePrices;
std::string FirebaseController::GeneralStoreShowFrequency;
bool FirebaseController::ShowGeneralStoreBeforeScrape;
std::string FirebaseController::ColorMarketShowFrequency;
bool FirebaseController::ShowColorMarketBeforePainting;
bool FirebaseController::InGameMarketAvailable;
bool FirebaseController::InGameFillOpensMarket;
bool FirebaseController::OrderAcceptWithRewarded;
int FirebaseController::UseNewClientImages;

namespace {
// One tuning key: its remote name, where its static lives and its built-in default.
// min..max is what the game can use; a remote value outside it is replaced by
// the default (a laser speed of 0 would never finish the cut, a negative
// reward would take coins away).
struct IntKey {
    // Points at the static itself, so the table can both write it and find it again by address.
    // Keys that give no min and max accept every 32-bit integer.
    int* value;
    int fallback;
    int min = INT_MIN;
    int max = INT_MAX;
};
// Coin amounts stay far enough below the int limit that offers, bonuses and
// doubled rewards computed from them cannot overflow.
constexpr int kMaxCoins = 100000000;
struct BoolKey {
    bool* value;
    bool fallback;
};
struct TextKey {
    std::string* value;
    const char* fallback;
};
// The alternative held in slot decides how a remote value is read: a ranged integer, a flag or
// plain text. A new key needs its static, its definition and one row in the table.
struct TuningKey {
    const char* name;
    std::variant<IntKey, BoolKey, TextKey> slot;
};

using FC = FirebaseController;

// In the order of the tuning table; SetValues reads them in this order.
const std::vector<TuningKey>& Keys() {
    // Being local to the function, the table is built on the first call, which is what lets
    // g_defaultsAtStart use it during static initialisation.
    static const std::vector<TuningKey> keys = {
        {"OfferMinValue", IntKey{&FC::OfferMinValue, 300, 0, kMaxCoins}},
        {"OfferMaxValue", IntKey{&FC::OfferMaxValue, 500, 0, kMaxCoins}},
        {"PaletteRefillCost", IntKey{&FC::PaletteRefillCost, 200, 0, kMaxCoins}},
        {"ColorPalettePricesList", TextKey{&FC::ColorPalettePricesList, ""}},
        {"ReduceColorAmount", IntKey{&FC::ReduceColorAmount, 0, 0, INT_MAX}},
        {"DefaultUnlockedColorPaletteCount", IntKey{&FC::DefaultUnlockedColorPaletteCount, 2}},
        {"DefaultWoodId", IntKey{&FC::DefaultWoodId, 1}},
        {"LevelList", TextKey{&FC::LevelList, ""}},
        {"OrderLevelList", TextKey{&FC::OrderLevelList, ""}},
        {"OrderLevelFrequency", IntKey{&FC::OrderLevelFrequency, 4}},
        {"PremiumLevelFrequency", IntKey{&FC::PremiumLevelFrequency, 3}},
        {"SkipScrapeStage", BoolKey{&FC::SkipScrapeStage, false}},
        {"SkipSignatureStage", BoolKey{&FC::SkipSignatureStage, true}},
        {"PerformanceMinFPS", IntKey{&FC::PerformanceMinFPS, 40}},
        {"ScrapeStageHepticLevel", IntKey{&FC::ScrapeStageHepticLevel, 1, 0, 3}},
        {"CutStageHepticLevel", IntKey{&FC::CutStageHepticLevel, 1, 0, 3}},
        {"PaintStageHepticLevel", IntKey{&FC::PaintStageHepticLevel, 0, 0, 3}},
        {"CutStageLaserSpeed", IntKey{&FC::CutStageLaserSpeed, 50, 1, INT_MAX}},
        {"PaintBrushRadius", IntKey{&FC::PaintBrushRadius, 18}},
        {"PaintBrushPressure", IntKey{&FC::PaintBrushPressure, 70}},
        {"LevelCountForChestRoom", IntKey{&FC::LevelCountForChestRoom, 3, 1, INT_MAX}},
        {"ChestAvailableForFirstTime", BoolKey{&FC::ChestAvailableForFirstTime, false}},
        {"BestRewardRate", TextKey{&FC::BestRewardRate, "30,50"}},
        {"KeylessChestClickOpensRewardedVideo", BoolKey{&FC::KeylessChestClickOpensRewardedVideo, false}},
        {"IsChestNoThxDelayed", BoolKey{&FC::IsChestNoThxDelayed, false}},
        {"ThreeOfferPossibility", IntKey{&FC::ThreeOfferPossibility, 100}},
        {"ShowWorstOfferFirst", BoolKey{&FC::ShowWorstOfferFirst, false}},
        {"OfferTextFeedbackOption", IntKey{&FC::OfferTextFeedbackOption, 1}},
        {"ProgressIncrementationPercentage", IntKey{&FC::ProgressIncrementationPercentage, 20, 0, 100}},
        {"IsUnlockedSpray3D", IntKey{&FC::IsUnlockedSpray3D, 0}},
        {"StoreFreeGoldAmount", IntKey{&FC::StoreFreeGoldAmount, 150, 0, kMaxCoins}},
        {"StoreWoodPagePrices", TextKey{&FC::StoreWoodPagePrices, "200,300"}},
        {"StoreBrushPagePrices", TextKey{&FC::StoreBrushPagePrices, "300"}},
        {"GeneralStoreShowFrequency", TextKey{&FC::GeneralStoreShowFrequency, "4,3"}},
        {"ShowGeneralStoreBeforeScrape", BoolKey{&FC::ShowGeneralStoreBeforeScrape, true}},
        {"ColorMarketShowFrequency", TextKey{&FC::ColorMarketShowFrequency, "4,3"}},
        {"ShowColorMarketBeforePainting", BoolKey{&FC::ShowColorMarketBeforePainting, true}},
        {"InGameMarketAvailable", BoolKey{&FC::InGameMarketAvailable, true}},
        {"InGameFillOpensMarket", BoolKey{&FC::InGameFillOpensMarket, false}},
        {"OrderAcceptWithRewarded", BoolKey{&FC::OrderAcceptWithRewarded, false}},
        {"UseNewClientImages", IntKey{&FC::UseNewClientImages, 0}},
    };
    return keys;
}

// Looks the key up by the address of its static, not by its name. An address that no integer row
// holds gives 0.
int DefaultOf(const int* value) {
    for (const auto& key : Keys())
        if (auto* slot = std::get_if<IntKey>(&key.slot); slot && slot->value == value) return slot->fallback;
    return 0;
}

// Statics start at their defaults, as in a fresh process.
struct DefaultsAtStart {
    // Runs before main, so code that reads a tuning value without any controller in the scene
    // finds the default. Static initialisers in other source files may still run earlier and see
    // zeros and empty strings.
    DefaultsAtStart() { FirebaseController::ResetToDefaults(); }
} g_defaultsAtStart;

}  // namespace

void FirebaseController::ResetToDefaults() {
    // The three slot types share the member names value and fallback, so one generic lambda serves
    // them all; a further slot type would have to keep those names.
    for (const auto& key : Keys()) std::visit([](const auto& slot) { *slot.value = slot.fallback; }, key.slot);
}

void FirebaseController::Start() {
    engine::WeakRef<FirebaseController> self(this);
    if (remoteConfig) {
        remoteConfig->CheckAndFixDependencies([self](engine::RemoteConfigDependencyStatus status) {
            if (auto* me = self.get()) me->OnDependenciesChecked(status);
        });
    } else {
        // No service takes the same path as an unusable one: the error is logged and IsReady stays
        // false, so Update lets the time limit run out before it ends loading.
        OnDependenciesChecked(engine::RemoteConfigDependencyStatus::UnavailableMissing);
    }
    // Consent is followed even when the remote service is absent, because analytics is a separate
    // service.
    if (auto* kelm = Kelm::Core::Kelm::Instance()) {
        consentHandle_ = kelm->OnConsentChanged.Subscribe([self](bool hasConsent) {
            if (auto* me = self.get()) me->OnConsentChanged(hasConsent);
        });
        subscribedToConsent_ = true;
    }
}

void FirebaseController::OnDestroy() {
    // Unsubscribes only if Start subscribed and the singleton pointer is still set; clearing the
    // flag afterwards makes a second call do nothing.
    if (subscribedToConsent_ && Kelm::Core::Kelm::instance)
        Kelm::Core::Kelm::instance->OnConsentChanged.Unsubscribe(consentHandle_);
    subscribedToConsent_ = false;
}

bool FirebaseController::ConsentNow() const { return currentConsent ? currentConsent() : Kelm::Core::Kelm::StoredConsent(); }

void FirebaseController::OnConsentChanged(bool hasConsent) {
    if (analytics) analytics->SetAnalyticsCollectionEnabled(hasConsent);
}

void FirebaseController::OnDependenciesChecked(engine::RemoteConfigDependencyStatus status) {
    dependencyStatus = status;
    // Any status but Available ends the chain here. Nothing is fetched, the statics keep their
    // present values and loading ends through the time limit in Update.
    if (status != engine::RemoteConfigDependencyStatus::Available) {
        engine::Log::Error(std::string("Could not resolve all Firebase dependencies: ") +
                           engine::RemoteConfigDependencyStatusName(status));
        return;
    }
    // Applies the consent known at this moment; later changes arrive through OnConsentChanged.
    if (analytics) analytics->SetAnalyticsCollectionEnabled(ConsentNow());

    // The same defaults as the statics; text keys as text, the others as integers.
    std::vector<std::pair<std::string, std::string>> defaults;
    // Flags are registered as "1" and "0" because SetValues reads them back as integers and
    // accepts only 1 as on.
    for (const auto& key : Keys()) {
        std::string text = std::visit(
            [](const auto& slot) -> std::string {
                using T = std::decay_t<decltype(slot)>;
                if constexpr (std::is_same_v<T, TextKey>)
                    return slot.fallback;
                else if constexpr (std::is_same_v<T, BoolKey>)
                    return slot.fallback ? "1" : "0";
                else
                    return std::to_string(slot.fallback);
            },
            key.slot);
        defaults.emplace_back(key.name, std::move(text));
    }
    engine::WeakRef<FirebaseController> self(this);
    // The next step waits for the callback, so the first SetValues does not read keys whose
    // defaults are not registered yet.
    remoteConfig->SetDefaults(std::move(defaults), [self] {
        if (auto* me = self.get()) me->OnDefaultsRegistered();
    });
}

void FirebaseController::OnDefaultsRegistered() {
    engine::Log::Info("RemoteConfig configured and ready!");
    isFirebaseInitialized = true;
    // Read before the fetch so that usable values are in place if the fetch fails or outlasts the
    // time limit.
    SetValues();  // what an earlier launch activated, or the defaults
    FetchDataAsync();
}

void FirebaseController::FetchDataAsync() {
    engine::Log::Info("Fetching data...");
    // The answer comes over the network in real time: from here the wait is counted on that clock.
    if (waitClock) {
        // Keeps the game time already waited and the clock's reading together, since Update adds
        // the clock's progress to the former. Without a waitClock fetchSentAt_ stays empty and the
        // wait goes on in game time.
        fetchSentAt_ = waitClock();
        timerAtFetch_ = _timer;
    }
    engine::WeakRef<FirebaseController> self(this);
    remoteConfig->Fetch(0.0, [self](engine::RemoteConfigTaskOutcome outcome) {
        if (auto* me = self.get()) me->FetchComplete(outcome);
    });
}

void FirebaseController::FetchComplete(engine::RemoteConfigTaskOutcome outcome) {
    engine::Log::Info("fetch completed!!!!!!!!!");
    // The outcome is only logged; what happens next depends on lastFetchStatus below.
    switch (outcome) {
        case engine::RemoteConfigTaskOutcome::Canceled: engine::Log::Info("Fetch canceled."); break;
        case engine::RemoteConfigTaskOutcome::Faulted: engine::Log::Info("Fetch encountered an error."); break;
        case engine::RemoteConfigTaskOutcome::Completed: engine::Log::Info("Fetch completed successfully!"); break;
    }
    auto info = remoteConfig->Info();
    switch (info.lastFetchStatus) {
        case engine::RemoteConfigFetchStatus::Success: {
            // The fetch has succeeded but IsReady stays false until activation answers, so Update
            // keeps counting and can still end loading first.
            _isRemoteFetched = true;
            engine::WeakRef<FirebaseController> self(this);
            remoteConfig->Activate([self](bool) {
                auto* me = self.get();
                // The controller may have been destroyed between the fetch and this answer, so the
                // reference is checked again before remoteConfig is used.
                if (!me) return;
                auto fetched = me->remoteConfig->Info();
                engine::Log::Info("Remote data loaded and ready (last fetch time " +
                                  engine::RemoteConfigTimeText(fetched.fetchTime) + ").");
                // Values that arrive after loading wait for the next launch.
                if (auto* gm = me->gameManager; gm && !gm->IsLoadingFinished()) me->SetValues();
                // Set after SetValues, so that the Update which sees it signals LoadingFinished
                // with the new values already in place. It is set even when the values were not
                // taken over.
                me->IsReady = true;
            });
            break;
        }
        case engine::RemoteConfigFetchStatus::Failure:
            if (info.lastFetchFailureReason == engine::RemoteConfigFailureReason::Throttled)
                engine::Log::Info("Fetch throttled until " + engine::RemoteConfigTimeText(info.throttledEndTime));
            else
                engine::Log::Info("Fetch failed for unknown reason");
            // A failed fetch ends the wait at once instead of using up the time limit; the values
            // read in OnDefaultsRegistered stay in force.
            IsReady = true;
            break;
        case engine::RemoteConfigFetchStatus::Pending:
            engine::Log::Info("Latest Fetch call still pending.");
            IsReady = true;
            break;
    }
}

void FirebaseController::SetValues() {
    engine::Log::Info("Set values triggered");
    if (!remoteConfig) return;
    // Overwrites every static, including those an earlier pass had filled, so code that copied a
    // value before this call keeps the old one.
    for (const auto& key : Keys()) {
        auto value = remoteConfig->GetValue(key.name);
        const std::string& text = value.StringValue();
        std::visit(
            [&](const auto& slot) {
                using T = std::decay_t<decltype(slot)>;
                // Text is stored exactly as received, with no check here; whoever parses a list or
                // a number pair has to cope with malformed input.
                if constexpr (std::is_same_v<T, TextKey>) {
                    *slot.value = text;
                } else if constexpr (std::is_same_v<T, IntKey>) {
                    auto number = value.LongValue();
                    // The 32-bit limits are tested before the cast, since a value such as
                    // 5000000000 does not fit an int. A number that passes then goes through the
                    // key's own range: 150 for ProgressIncrementationPercentage lies outside
                    // 0..100 and becomes 20.
                    if (!number || *number < INT_MIN || *number > INT_MAX) {
                        engine::Log::Warning(std::string("Tuning key ") + key.name + " is not a 32-bit integer ('" +
                                             text + "'); using " + std::to_string(slot.fallback));
                        *slot.value = slot.fallback;
                    } else {
                        *slot.value = static_cast<int>(engine::InputLimits::CheckRange(
                            "Tuning keys", key.name, text, *number, slot.min, slot.max, slot.fallback));
                    }
                } else {
                    // Only 1 switches a flag on; anything else reads as off.
                    auto number = value.LongValue();
                    // The warning does not change the result: a value of 2, or one that is no
                    // number, is logged and the flag goes off even where its default is on, as for
                    // InGameMarketAvailable.
                    if (!number || (*number != 0 && *number != 1))
                        engine::Log::Warning(std::string("Tuning key ") + key.name + " is not 0 or 1 ('" + text +
                                             "'); reading it as off");
                    *slot.value = number && *number == 1;
                }
            },
            key.slot);
    }
    // The offer range is used as lowest..highest: one upside down is not.
    if (OfferMinValue > OfferMaxValue) {
        // Each bound may be valid alone and the pair still be reversed: a remote minimum of 600
        // with the maximum left at 500 puts both back, giving 300..500. Replacing only one could
        // leave the range reversed. Equal bounds pass.
        const int min = DefaultOf(&OfferMinValue), max = DefaultOf(&OfferMaxValue);
        engine::Log::Warning("Tuning keys: \"OfferMinValue\" " + std::to_string(OfferMinValue) +
                             " is above \"OfferMaxValue\" " + std::to_string(OfferMaxValue) + "; using " +
                             std::to_string(min) + ".." + std::to_string(max));
        OfferMinValue = min;
        OfferMaxValue = max;
    }
}

void FirebaseController::Update() {
    if (_isCompleted) return;
    // Waits until IsReady is set or the timer has gone past the limit; a timer of exactly 10 still
    // waits one more frame.
    if (!IsReady && _timer <= kLoadingTimeLimit) {
        if (waitClock && fetchSentAt_) {
            // Assigned, not added, because the clock difference is already the whole time since
            // the fetch. With 2.5 seconds waited before it, a reading of 100 then and 104 now, the
            // timer is 6.5.
            _timer = timerAtFetch_ + static_cast<float>(waitClock() - *fetchSentAt_);
        } else {
            _timer += engine::Time::deltaTime();
        }
        return;
    }
    // Reached by an answer or by the time limit, so IsReady alone does not tell whether remote
    // values arrived.
    IsReady = true;
    // Set before the call below, so an Update that runs during or after LoadingFinished returns at
    // the top and the signal is not repeated.
    _isCompleted = true;
    if (gameManager) gameManager->LoadingFinished();
}
