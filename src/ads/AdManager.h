#pragma once
// The game's way to a rewarded video: ask by placement name, get one yes/no
// answer. Until the ad service is wired in, the video is played by whatever
// `playVideo` is given (nothing by default: every request answers false at
// once, and no video is ever available).
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace PellamSDK::Ads {

class AdManager : public engine::Component {
public:
    static bool rewardedAvailable;       // a rewarded video is loaded and ready
    static std::string rewardedPlacement;  // placement of the video being shown; "" when none
    static engine::Event<> OnRewardedReady;  // a rewarded video has loaded

    // The facade of the scene (the last one woken); null when there is none.
    static AdManager* Instance();

    // Plays the video of `placement` and answers through `done` exactly once.
    using VideoPlayer = std::function<void(const std::string& placement, std::function<void(bool)> done)>;
    VideoPlayer playVideo;

    ~AdManager() override;
    void Awake() override;

    // callback(true) only when the reward was earned; called exactly once.
    void ShowRewarded(const std::string& placement, std::function<void(bool)> callback);
    bool IsRewardedReady() const { return rewardedAvailable; }

    // A rewarded video has loaded: the flag goes up and the listeners hear of it.
    static void NotifyRewardedLoaded();

private:
    static AdManager* sInstance;
};

}  // namespace PellamSDK::Ads
