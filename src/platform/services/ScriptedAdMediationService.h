#pragma once
// An ad-mediation SDK that does what the test says: whether a load fills, how
// many frames it takes, what the video pays, and whether the player watches it
// to the end. Notices go through the main-thread queue, so they arrive while
// frames run (or on MainThread::Drain in tests without an engine).
//
// Each load takes the next queued ScriptedLoad (the default one when the queue
// is empty); each show takes the next ScriptedShow likewise.
#include <deque>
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

private:
    struct Unit {
        int loads = 0, shows = 0;
        bool loading = false, showing = false;
        std::optional<AdInfo> ready;  // a loaded video waiting to be shown
        std::map<std::string, std::string> extras;
        std::map<std::string, std::any> localExtras;
    };
    void Later(int frames, std::function<void()> fn);
    ScriptedLoad NextLoad();
    ScriptedShow NextShow();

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
};

}  // namespace engine
