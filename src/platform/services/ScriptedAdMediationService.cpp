/*
 * Plays the part of an ad SDK from queued scripts, with delays counted in frames, and answers
 * through events. A load takes a load script and, after its latency, either fails or leaves one
 * ready video in the unit. A show uses up that video, takes a show script and runs from displayed
 * to hidden. The unit's flags are updated before the event that reports the change, so a listener
 * can start the next step at once.
 */
#include "platform/services/ScriptedAdMediationService.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/services/FrameDelay.h"

namespace engine {

ScriptedAdMediationService::ScriptedAdMediationService() = default;
// A presenter may call back after the service is gone; its callback holds a share of this flag and
// checks it first.
ScriptedAdMediationService::~ScriptedAdMediationService() { *alive_ = false; }

void ScriptedAdMediationService::Later(int frames, std::function<void()> fn) {
    FrameDelay::Post(frames, std::move(fn), alive_);
}

// The unit id plays no part: scripts go out in the order of accepted loads across units, and the
// default serves once the queue is empty.
ScriptedLoad ScriptedAdMediationService::NextLoad(const std::string&) {
    if (loads_.empty()) return defaultLoad_;
    ScriptedLoad l = loads_.front();
    loads_.pop_front();
    return l;
}

ScriptedShow ScriptedAdMediationService::NextShow(const std::string&) {
    if (shows_.empty()) return defaultShow_;
    ScriptedShow s = shows_.front();
    shows_.pop_front();
    return s;
}

void ScriptedAdMediationService::Initialize(const std::vector<std::string>& adUnitIds) {
    initUnits_ = adUnitIds;
    ++initializeCalls_;
    Later(initLatencyFrames_, [this] {
        initialized_ = true;
        OnSdkInitialized.Invoke();
    });
}

void ScriptedAdMediationService::LoadRewardedAd(const std::string& adUnitId) {
    Unit& u = units_[adUnitId];
    ++u.loads;
    // Like the real SDK: one load at a time, and a ready video stays as it is.
    if (u.loading || u.ready || u.showing) return;
    u.loading = true;
    // Taken after the check above, so an ignored request uses up no script.
    ScriptedLoad script = NextLoad(adUnitId);
    // The ceiling that counts is the one set when the load was asked for.
    std::optional<double> ceiling = PriceCeiling(adUnitId);
    Later(script.latencyFrames, [this, adUnitId, script, ceiling]() mutable {
        Unit& unit = units_[adUnitId];
        if (!unit.loading) return;
        unit.loading = false;
        // The ceiling is compared with revenue times 1000: a revenue of 0.02 gives 20, which a
        // ceiling of 15 refuses and one of 25 lets through. Zero or below sets no limit. Only the
        // lambda's own copy of the script is changed.
        if (script.fill && ceiling && *ceiling > 0.0 && script.revenue * 1000.0 > *ceiling) {
            ++ceilingRefusals_;
            script.fill = false;
            script.errorCode = 204;
            script.errorMessage = "No Fill";
        }
        if (!script.fill) {
            OnRewardedAdLoadFailed.Invoke(adUnitId, AdError{script.errorCode, script.errorMessage});
            return;
        }
        AdInfo info;
        info.adUnitId = adUnitId;
        info.adFormat = "REWARDED";
        info.networkName = script.networkName;
        info.networkPlacement = script.networkPlacement;
        info.creativeId = script.creativeId;
        info.revenue = script.revenue;
        info.revenuePrecision = script.revenuePrecision;
        unit.ready = info;
        // Lets an expiry timer recognise its own video: if video 2 has been loaded when the timer
        // of video 1 fires, the serials differ and nothing expires.
        int serial = ++unit.serial;
        OnRewardedAdLoaded.Invoke(adUnitId, info);
        if (script.expireFrames > 0)
            Later(script.expireFrames, [this, adUnitId, serial] {
                if (units_[adUnitId].serial == serial) ExpireRewarded(adUnitId);
            });
    });
}

bool ScriptedAdMediationService::IsRewardedAdReady(const std::string& adUnitId) const {
    auto it = units_.find(adUnitId);
    return it != units_.end() && it->second.ready.has_value();
}

void ScriptedAdMediationService::ShowRewardedAd(const std::string& adUnitId, const std::string& placement,
                                                const std::string&) {
    Unit& u = units_[adUnitId];
    ++u.shows;
    lastPlacement_ = placement;
    // Without a ready video, or during a show, the request fails without taking a script or
    // changing the unit's flags.
    if (!u.ready || u.showing) {
        AdInfo info;
        info.adUnitId = adUnitId;
        info.adFormat = "REWARDED";
        info.placement = placement;
        Later(1, [this, adUnitId, info] {
            OnRewardedAdDisplayFailed.Invoke(adUnitId, AdError{-24, "No ad ready to show"}, info);
        });
        return;
    }
    AdInfo info = *u.ready;
    info.placement = placement;
    // A video is good for one show, even if displaying it then fails, so another load is needed
    // afterwards.
    u.ready.reset();
    u.showing = true;
    ScriptedShow script = NextShow(adUnitId);
    if (script.displayFails) {
        Later(1, [this, adUnitId, info, script] {
            units_[adUnitId].showing = false;
            OnRewardedAdDisplayFailed.Invoke(adUnitId, AdError{script.displayErrorCode, script.displayErrorMessage},
                                             info);
        });
        return;
    }
    // With a presenter, the outcome comes from its callback; of the script only the reward is
    // still used, not the watch length, click or early close.
    if (presenter_) {
        Later(1, [this, adUnitId, info, script, alive = alive_] {
            OnRewardedAdDisplayed.Invoke(adUnitId, info);
            OnRewardedAdRevenuePaid.Invoke(adUnitId, info);
            presenter_(info, [this, adUnitId, info, script, alive](ShowOutcome outcome) {
                if (!*alive) return;
                FinishShow(adUnitId, info, script, outcome);
            });
        });
        return;
    }
    Later(1, [this, adUnitId, info] {
        OnRewardedAdDisplayed.Invoke(adUnitId, info);
        OnRewardedAdRevenuePaid.Invoke(adUnitId, info);
    });
    // At least one frame lies between display and end. With watchFrames 3, the display is due at
    // frame 1, a click at 2 and the end at 4.
    int watch = std::max(1, script.watchFrames);
    if (script.click) Later(1 + std::min(1, watch - 1), [this, adUnitId, info] { OnRewardedAdClicked.Invoke(adUnitId, info); });
    Later(1 + watch, [this, adUnitId, info, script] {
        // The scripted click has its own event, so the outcome says not clicked to keep it from
        // being reported twice.
        FinishShow(adUnitId, info, script, ShowOutcome{!script.closeEarly, false});
    });
}

void ScriptedAdMediationService::FinishShow(const std::string& adUnitId, const AdInfo& info,
                                            const ScriptedShow& script, ShowOutcome outcome) {
    if (outcome.clicked) OnRewardedAdClicked.Invoke(adUnitId, info);
    if (outcome.watched) OnRewardedAdReceivedReward.Invoke(adUnitId, script.reward, info);
    // Cleared after the reward and before the hidden event: a load asked for by a reward listener
    // is ignored, while one asked for by a hidden listener can go through.
    units_[adUnitId].showing = false;
    OnRewardedAdHidden.Invoke(adUnitId, info);
}

std::string ScriptedAdMediationService::UnitState(const std::string& adUnitId) const {
    auto it = units_.find(adUnitId);
    if (it == units_.end()) return "idle";
    if (it->second.showing) return "showing";
    if (it->second.loading) return "loading";
    if (it->second.ready) return "ready";
    return "idle";
}

// A load, show or parameter call creates a unit's entry, even when it achieves nothing else; the
// plain queries look units up without adding them.
std::vector<std::string> ScriptedAdMediationService::KnownUnits() const {
    std::vector<std::string> out;
    for (const auto& [id, unit] : units_) out.push_back(id);
    return out;
}

std::optional<double> ScriptedAdMediationService::PriceCeiling(const std::string& adUnitId) const {
    auto text = ExtraParameter(adUnitId, "mCv4b");
    if (!text) return std::nullopt;
    try {
        std::size_t used = 0;
        double v = std::stod(*text, &used);
        // stod throws on text without a number and on overflow, but accepts "inf" and "nan"; in
        // each case there is no ceiling.
        if (used == 0 || !std::isfinite(v)) return std::nullopt;
        return v;
    } catch (...) {
        return std::nullopt;
    }
}

// Copies the details before the reset destroys them; once a show has taken the video there is
// nothing left to expire.
void ScriptedAdMediationService::ExpireRewarded(const std::string& adUnitId) {
    auto it = units_.find(adUnitId);
    if (it == units_.end() || !it->second.ready) return;
    AdInfo info = *it->second.ready;
    it->second.ready.reset();
    OnRewardedAdExpired.Invoke(adUnitId, info);
}

void ScriptedAdMediationService::SetRewardedAdExtraParameter(const std::string& adUnitId, const std::string& key,
                                                             const std::string& value) {
    // Keeps the newest value per key, while extraCalls_ records each call in order. A price
    // ceiling has to be set before the load it should limit.
    units_[adUnitId].extras[key] = value;
    extraCalls_.push_back({adUnitId, key, value});
}

void ScriptedAdMediationService::SetRewardedAdLocalExtraParameter(const std::string& adUnitId,
                                                                  const std::string& key, std::any value) {
    units_[adUnitId].localExtras[key] = std::move(value);
}

int ScriptedAdMediationService::LoadCalls(const std::string& adUnitId) const {
    auto it = units_.find(adUnitId);
    return it == units_.end() ? 0 : it->second.loads;
}
int ScriptedAdMediationService::ShowCalls(const std::string& adUnitId) const {
    auto it = units_.find(adUnitId);
    return it == units_.end() ? 0 : it->second.shows;
}
bool ScriptedAdMediationService::IsLoading(const std::string& adUnitId) const {
    auto it = units_.find(adUnitId);
    return it != units_.end() && it->second.loading;
}
bool ScriptedAdMediationService::IsShowing(const std::string& adUnitId) const {
    auto it = units_.find(adUnitId);
    return it != units_.end() && it->second.showing;
}
std::optional<std::string> ScriptedAdMediationService::ExtraParameter(const std::string& adUnitId,
                                                                      const std::string& key) const {
    auto it = units_.find(adUnitId);
    if (it == units_.end()) return std::nullopt;
    auto e = it->second.extras.find(key);
    if (e == it->second.extras.end()) return std::nullopt;
    return e->second;
}
const std::any* ScriptedAdMediationService::LocalExtraParameter(const std::string& adUnitId,
                                                               const std::string& key) const {
    auto it = units_.find(adUnitId);
    if (it == units_.end()) return nullptr;
    auto e = it->second.localExtras.find(key);
    // Points at the stored value itself, so a missing key is told apart from a stored but empty
    // std::any.
    return e == it->second.localExtras.end() ? nullptr : &e->second;
}

}  // namespace engine
