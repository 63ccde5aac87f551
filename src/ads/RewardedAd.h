#pragma once
// A rewarded ad unit: keeps a video loaded and reports exactly one result per
// show through OnComplete (true = the reward was earned). The ad service adds
// one handler before each show; the unit clears all handlers after raising it.
#include "ads/AdBase.h"

namespace Kelm::Ads {

class RewardedAd : public AdBase {
public:
    engine::Event<bool> OnComplete;
    // Raised on every successful load of any rewarded unit.
    static engine::Event<> OnRewardedLoaded;

    bool IsFetching = false;  // a load is under way

    void Request() override {}
    virtual void AutoRequest();
    virtual void Show() {}
    virtual bool IsShowing() const { return _isShowing; }
    virtual bool IsLoaded() const { return _isLoaded; }
    virtual void RegisterEvents() {}
    void UnregisterEvents() override {}

protected:
    RewardedAd(std::string adUnit, bool autoFetch) : AdBase(std::move(adUnit), autoFetch) {}

    // Ends a show with `result` (once per show: OnComplete is cleared after).
    void Complete(bool result);

    bool _isShowing = false;
};

}  // namespace Kelm::Ads
