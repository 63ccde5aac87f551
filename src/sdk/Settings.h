#pragma once
// The SDK settings record "KelmSettings" (content/settings/KelmSettings.json):
// the logger level, the attribution key and app id, the ad-unit ids and the
// publisher's game id. Loaded on first use and kept; Instance() is null when
// the record is missing (the SDK start-up then stops where it first reads it).
// Keys and ids are secrets of the publisher: never log them whole.
#include <string>

#include "sdk/LogLevel.h"

namespace Kelm::Data {

class Settings {
public:
    static Settings* Instance();          // loads on first call; null when the record is missing
    static Settings* NullableInstance();  // the loaded record or null; never loads
    // Forget the loaded record so the next Instance() reads it again (tests, a new launch).
    static void Reset();

    Components::LogLevel LogLevel = Components::LogLevel::Error;
    std::string AppsFlyerDevKey;
    std::string AppsFlyerAndroidAppId;
    std::string AndroidBannerAdUnitId;
    std::string AndroidInterstitialAdUnitId;
    std::string AndroidRewardedVideoAdUnitId;
    std::string AndroidAOAdUnitId;
    std::string AmazonAndroidAppId;
    std::string AmazonAndroidRewardedSlotId;
    bool MediationDebugger = false;
    std::string VostGameId;
    // Declared by the record, not read by the Android build.
    std::string GameName;
    bool UsePushNotifications = false;
    bool UseCrossPromotion = false;
    std::string IosAppId;

private:
    static Settings* _instance;
};

// The SDK's version.
struct Version {
    static constexpr const char* Number = "6.0.0";
};

// A secret shown in logs: the first four characters and the length.
std::string Masked(const std::string& secret);

}  // namespace Kelm::Data
