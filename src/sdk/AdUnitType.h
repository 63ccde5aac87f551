#pragma once
// The ad formats the SDK knows; the numbers are shared with the SDK's analytics.
#include <string>

namespace Kelm::Ads {

enum class AdUnitType : int { Banner = 0, Interstitial = 1, Rewarded = 2, AppOpen = 3 };

// "Banner", "Interstitial", "Rewarded", "AppOpen"; the number as text otherwise.
std::string AdUnitTypeName(AdUnitType type);

}  // namespace Kelm::Ads
