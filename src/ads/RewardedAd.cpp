/*
 * Both state flags drop before the result is raised, so a handler that queries the unit finds it
 * idle.
 */
#include "ads/RewardedAd.h"

namespace Kelm::Ads {

engine::Event<> RewardedAd::OnRewardedLoaded;

void RewardedAd::AutoRequest() {
    if (_autoFetch) StartBackoff();
}

void RewardedAd::Complete(bool result) {
    _isLoaded = false;
    _isShowing = false;
    OnComplete.Invoke(result);
    OnComplete.Clear();
}

}  // namespace Kelm::Ads
