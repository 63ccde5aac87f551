/*
 * Forwards game events along two routes. Level steps, offers, orders and "no thanks" answers go to
 * the SDK analytics, while reward buttons and store purchases go to the analytics service. The
 * public methods mostly just fix a name or a stage number and pass it to SendStage, SendPlain or
 * SendBuy. Each sender looks up its target at the time of the call and drops the event when there
 * is none, so events are not queued for later.
 */
#include "analytics/_AnalyticsManager.h"

#include "analytics/AnalyticsServices.h"
#include "analytics/KelmAnalytics.h"
#include "platform/core/Log.h"
#include "platform/services/AnalyticsService.h"

// Set by Awake and cleared by OnDestroy, so it is null while no manager is alive; callers have to
// check it.
_AnalyticsManager* _AnalyticsManager::instance = nullptr;

const char* NoThanksTypeName(NoThanksType type) {
    switch (type) {
        case NoThanksType::Earn2X: return "Earn2X";
        case NoThanksType::ChestRoom: return "ChestRoom";
        case NoThanksType::Progress: return "Progress";
    }
    // Reached only by a value outside the enum, for instance one cast from an integer.
    return "";
}

void _AnalyticsManager::Awake() { instance = this; }
void _AnalyticsManager::OnDestroy() {
    // If a newer manager has already taken over the pointer, destroying the older one must not
    // clear it.
    if (instance == this) instance = nullptr;
}

// Without success the status is Start; this path sends no Fail or Restart. Note the order:
// LogLevelEvent takes the index before the id, the reverse of the parameters here, and since both
// are ints a swap would compile unnoticed.
void _AnalyticsManager::SendStage(int levelID, int levelIndex, bool success, int stage) {
    auto* sdk = Kelm::Core::KelmAnalytics::Instance();
    if (!sdk) return;
    sdk->LogLevelEvent(levelIndex, levelID, success ? Kelm::Analytics::LevelStatus::Success : Kelm::Analytics::LevelStatus::Start,
                       0.0f, {{"stage", stage}});
}

// The stage number tells the steps of one level apart: 0 for scraping, 1 for wood, 2 for painting.
// A start and its success must carry the same number to be matched.
void _AnalyticsManager::SendScrapeLevelStartEvent(int levelID, int levelIndex) { SendStage(levelID, levelIndex, false, 0); }
void _AnalyticsManager::SendScrapeLevelSuccessEvent(int levelID, int levelIndex) { SendStage(levelID, levelIndex, true, 0); }
void _AnalyticsManager::SendWoodLevelStartEvent(int levelID, int levelIndex) { SendStage(levelID, levelIndex, false, 1); }
void _AnalyticsManager::SendWoodLevelSuccessEvent(int levelID, int levelIndex) { SendStage(levelID, levelIndex, true, 1); }
void _AnalyticsManager::SendPaintingLevelStartEvent(int levelID, int levelIndex) { SendStage(levelID, levelIndex, false, 2); }
void _AnalyticsManager::SendPaintingLevelSuccessEvent(int levelID, int levelIndex) {
    SendStage(levelID, levelIndex, true, 2);
}

// The layer events write a debug line and send nothing to either analytics route.
void _AnalyticsManager::SendPaintLayerStartEvent(int levelID, int levelIndex, int layerID) {
    engine::Log::Debug("SendPaintLayerStartEvent: " + std::to_string(levelID) + " --- " + std::to_string(levelIndex) +
                      " --- " + std::to_string(layerID));
}

void _AnalyticsManager::SendPaintLayerSuccessEvent(int levelID, int levelIndex, int layerID) {
    engine::Log::Debug("SendPaintLayerSuccessEvent: " + std::to_string(levelID) + " --- " + std::to_string(levelIndex) +
                      " --- " + std::to_string(layerID));
}

// The level id travels as "progress", and the place as text rather than as the enum's number.
void _AnalyticsManager::SendNoThanksEvent(int levelID, NoThanksType type) {
    if (auto* sdk = Kelm::Core::KelmAnalytics::Instance())
        sdk->LogGenericEventWithParams("no_thanks_event", {{"progress", levelID}, {"where", NoThanksTypeName(type)}});
}

// Here "progress" is the level id and "level" the index. The status goes out as the enum's number,
// 0 for reject and 1 for accept, so renumbering OfferStatus would change the meaning of reported
// data.
void _AnalyticsManager::SendOfferEvent(int levelID, int levelIndex, int offerIndex, OfferStatus status) {
    if (auto* sdk = Kelm::Core::KelmAnalytics::Instance())
        sdk->LogGenericEventWithParams("offer_event", {{"progress", levelID},
                                                       {"level", levelIndex},
                                                       {"offer", offerIndex},
                                                       {"status", static_cast<int>(status)}});
}

// Status 2 marks an order accepted with a rewarded ad, apart from a plain accept, 1. The event
// carries the level index but no level id.
void _AnalyticsManager::SendOrderEvent(OrderStatus status, int levelIndex) {
    if (auto* sdk = Kelm::Core::KelmAnalytics::Instance())
        sdk->LogGenericEventWithParams("order_event", {{"status", static_cast<int>(status)}, {"level", levelIndex}});
}

// The debug line comes before the lookup, so it appears even when there is no service to take the
// event.
void _AnalyticsManager::SendPlain(const std::string& name) {
    engine::Log::Debug("Analytic " + name);
    if (auto* service = Kelm::Analytics::AnalyticsServices::Analytics()) service->LogEvent(name);
}

// Works like SendPlain, with the bought item's id added as an integer parameter named "id".
void _AnalyticsManager::SendBuy(const std::string& name, int id) {
    engine::Log::Debug("Analytic " + name + ": " + std::to_string(id));
    if (auto* service = Kelm::Analytics::AnalyticsServices::Analytics())
        service->LogEvent(name, {engine::AnalyticsParameter::Int("id", id)});
}

// The event name is a string literal in each of these methods, so renaming a method leaves the
// reported name as it was.
void _AnalyticsManager::GeneralStoreEarnCoinButtonCompleted() { SendPlain("GeneralStoreEarnCoinButtonCompleted"); }
void _AnalyticsManager::ColorStoreInsufficientFundColorFillButtonCompleted() {
    SendPlain("ColorStoreInsufficientFundColorFillButtonCompleted");
}
void _AnalyticsManager::InGamePopupInsufficientFundColorFillButtonCompleted() {
    SendPlain("InGamePopupInsufficientFundColorFillButtonCompleted");
}
void _AnalyticsManager::ChestRoomEarnKeyButtonCompleted() { SendPlain("ChestRoomEarnKeyButtonCompleted"); }
void _AnalyticsManager::OfferPanelGetBestOfferButtonCompleted() { SendPlain("OfferPanelGetBestOfferButtonCompleted"); }
void _AnalyticsManager::OfferPanelEarnDoubleButtonCompleted() { SendPlain("OfferPanelEarnDoubleButtonCompleted"); }
void _AnalyticsManager::ProgressClaimButtonCompleted() { SendPlain("ProgressClaimButtonCompleted"); }

// The event name is what tells the stores apart: id 3 from the wood store and id 3 from the spray
// store differ only by it.
void _AnalyticsManager::WoodStoreBuy(int id) { SendBuy("WoodStoreBuy", id); }
void _AnalyticsManager::SprayStoreBuy(int id) { SendBuy("SprayStoreBuy", id); }
void _AnalyticsManager::BrushStoreBuy(int id) { SendBuy("BrushStoreBuy", id); }
