#pragma once
// An ad-mediation SDK that does what the test says: whether a load fills, how
// many frames it takes, what the video pays, and whether the player watches it
// to the end. Notices go through the main-thread queue, so they arrive while
// frames run (or on MainThread::Drain in tests without an engine).
//
// Each load takes the next queued ScriptedLoad (the default one when the queue
// is empty); each show takes the next ScriptedShow likewise.
//
// The unit's extra parameter "mCv4b" is the price ceiling (CPM, US dollars per
// thousand impressions) of its loads: a fill priced above it is not served and
// the load fails with 204 "No Fill", as a waterfall with nothing under the cap would.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "platform/services/AdMediationService.h"

namespace engine {

struct ScriptedLoad {
    bool fill = true;
    int latencyFrames = 2;  // frames until the loaded / load-failed notice
    int errorCode = 204;    // when it does not fill
    std::string errorMessage = "No Fill";
    double revenue = 0.01;  // US dollars for the impression
    std::string networkName = "SimNetwork";
    std::string networkPlacement = "sim-rewarded";
    std::string creativeId = "sim-creative";
    std::string revenuePrecision = "exact";
    int expireFrames = 0;   // frames a loaded video stays fresh; 0 = it never goes stale
};

struct ScriptedShow {
    bool displayFails = false;  // display-failed instead of displayed
    int displayErrorCode = -23;
    std::string displayErrorMessage = "Failed to display";
    int watchFrames = 30;     // frames between displayed and hidden
    bool closeEarly = false;  // the player closes the video before the reward
    bool click = false;       // the player taps the video once
    AdReward reward{"coins", 1};
};

class ScriptedAdMediationService : public AdMediationService {
public:
    ScriptedAdMediationService();
    ~ScriptedAdMediationService() override;

    // Script.
    void SetInitLatencyFrames(int frames) { initLatencyFrames_ = frames; }
    void SetCountryCode(std::string code) { countryCode_ = std::move(code); }
    void SetDefaultLoad(const ScriptedLoad& load) { defaultLoad_ = load; }
    void QueueLoad(const ScriptedLoad& load) { loads_.push_back(load); }
    void SetDefaultShow(const ScriptedShow& show) { defaultShow_ = show; }
    void QueueShow(const ScriptedShow& show) { shows_.push_back(show); }
    // Drops a loaded video of the unit and raises the expired notice.
    void ExpireRewarded(const std::string& adUnitId);

    // How a shown video plays out. Without a presenter the ScriptedShow's frames
    // decide; with one (the window's full-screen video) the presenter runs from
    // the displayed notice and calls `finished` once: watched = the reward was
    // earned, then the video is hidden.
    struct ShowOutcome {
        bool watched = true;
        bool clicked = false;
    };
    using ShowPresenter = std::function<void(const AdInfo& info, std::function<void(ShowOutcome)> finished)>;
    void SetShowPresenter(ShowPresenter presenter) { presenter_ = std::move(presenter); }

    // The unit's "mCv4b" ceiling when it is set and reads as a number.
    std::optional<double> PriceCeiling(const std::string& adUnitId) const;
    // Loads that filled but were priced above the unit's ceiling.
    int CeilingRefusals() const { return ceilingRefusals_; }

    // AdMediationService.
    void SetSdkKey(const std::string& key) override { sdkKey_ = key; }
    void SetUserId(const std::string& userId) override { userId_ = userId; }
    void Initialize(const std::vector<std::string>& adUnitIds) override;
    bool IsInitialized() const override { return initialized_; }
    void SetHasUserConsent(bool hasConsent) override { hasUserConsent_ = hasConsent; }
    void SetIsAgeRestrictedUser(bool ageRestricted) override { ageRestricted_ = ageRestricted; }
    std::string CountryCode() const override { return initialized_ ? countryCode_ : std::string(); }
    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = "",
                        const std::string& customData = "") override;
    void SetRewardedAdExtraParameter(const std::string& adUnitId, const std::string& key,
                                     const std::string& value) override;
    void SetRewardedAdLocalExtraParameter(const std::string& adUnitId, const std::string& key,
                                          std::any value) override;
    void ShowMediationDebugger() override { ++debuggerShown_; }
    // Notified when the debugger screen is asked for (the window draws it).
    std::function<void(const std::vector<std::string>& lines)> onDebuggerScreen;

    // What the game did.
    const std::string& SdkKey() const { return sdkKey_; }
    const std::string& UserId() const { return userId_; }
    const std::vector<std::string>& InitializedAdUnits() const { return initUnits_; }
    int InitializeCalls() const { return initializeCalls_; }
    std::optional<bool> HasUserConsent() const { return hasUserConsent_; }
    std::optional<bool> IsAgeRestrictedUser() const { return ageRestricted_; }
    int LoadCalls(const std::string& adUnitId) const;
    int ShowCalls(const std::string& adUnitId) const;
    bool IsLoading(const std::string& adUnitId) const;
    bool IsShowing(const std::string& adUnitId) const;
    std::optional<std::string> ExtraParameter(const std::string& adUnitId, const std::string& key) const;
    // Every SetRewardedAdExtraParameter call in order: (unit, key, value).
    struct ExtraParameterCall {
        std::string adUnitId, key, value;
    };
    const std::vector<ExtraParameterCall>& ExtraParameterCalls() const { return extraCalls_; }
    const std::any* LocalExtraParameter(const std::string& adUnitId, const std::string& key) const;
    const std::string& LastShowPlacement() const { return lastPlacement_; }
    int DebuggerShownCount() const { return debuggerShown_; }

protected:
    // The script of the next load or show of the unit; the simulated network draws them instead.
    virtual ScriptedLoad NextLoad(const std::string& adUnitId);
    virtual ScriptedShow NextShow(const std::string& adUnitId);
    bool HasQueuedLoad() const { return !loads_.empty(); }
    bool HasQueuedShow() const { return !shows_.empty(); }
    bool HasShowPresenter() const { return static_cast<bool>(presenter_); }
    int InitLatencyFrames() const { return initLatencyFrames_; }
    // A unit's state for the debugger: "loading", "ready", "showing" or "idle".
    std::string UnitState(const std::string& adUnitId) const;
    std::vector<std::string> KnownUnits() const;

private:
    struct Unit {
        int loads = 0, shows = 0;
        bool loading = false, showing = false;
        std::optional<AdInfo> ready;  // a loaded video waiting to be shown
        int serial = 0;               // counts loaded videos, so a stale expiry finds a newer one
        std::map<std::string, std::string> extras;
        std::map<std::string, std::any> localExtras;
    };
    void Later(int frames, std::function<void()> fn);
    void FinishShow(const std::string& adUnitId, const AdInfo& info, const ScriptedShow& script, ShowOutcome outcome);

    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    int initLatencyFrames_ = 1;
    std::string countryCode_ = "US";
    ScriptedLoad defaultLoad_;
    ScriptedShow defaultShow_;
    std::deque<ScriptedLoad> loads_;
    std::deque<ScriptedShow> shows_;

    std::string sdkKey_, userId_, lastPlacement_;
    std::vector<std::string> initUnits_;
    int initializeCalls_ = 0;
    bool initialized_ = false;
    std::optional<bool> hasUserConsent_, ageRestricted_;
    std::map<std::string, Unit> units_;
    std::vector<ExtraParameterCall> extraCalls_;
    int debuggerShown_ = 0;
    int ceilingRefusals_ = 0;
    ShowPresenter presenter_;
};

}  // namespace engine
