/*
 * Fills in the shared envelope of a server-channel record while it is constructed. The constructor
 * stamps id and time, copies the device and app descriptions, then takes the user's properties
 * from the KelmAnalytics instance; derived types append their data afterwards. Lookups scan the
 * lists in order, so the first entry with a matching key wins.
 */
#include "analytics/EventBase.h"

#include <chrono>
#include <ctime>

#include "analytics/Guid.h"
#include "analytics/KelmAnalytics.h"
#include "analytics/StaticEventParameters.h"
#include "analytics/StaticGameEventParameters.h"
#include "analytics/StaticNetworkEventParameters.h"
#include "platform/core/Time.h"
#include "sdk/DeviceUtils.h"
#include "sdk/utilities/DeviceUtils.h"

namespace Kelm::Analytics {
namespace {

// duration_cast drops the fraction: 1.9996 s after the epoch gives 1999, not 2000.
std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(engine::Time::Now().time_since_epoch()).count();
}

// Local offset from UTC in seconds at this moment.
long TimezoneOffsetSeconds() {
    std::time_t t = std::chrono::system_clock::to_time_t(engine::Time::Now());
    std::tm local{};
    // tm_gmtoff includes daylight saving and is positive east of Greenwich, so a local time of
    // UTC+2 gives 7200.
    localtime_r(&t, &local);
    return local.tm_gmtoff;
}

const char* Flag(bool b) { return b ? "1" : "0"; }

}  // namespace

EventBase::EventBase(std::string eventType) : eventType_(std::move(eventType)) {
    _id = Guid::NewGuidText();
    _time = NowMs();
    device_ = StaticEventParameters::Device();
    app_ = StaticEventParameters::AppInfo();
    _platform = Utilities::Utils::DeviceUtils::GetRuntimePlatform();
    SetUserProperties();
}

// The returned pointer leads into EventData, so appending another entry may invalidate it.
const std::string* EventBase::Data(const std::string& key) const {
    for (const auto& p : EventData)
        if (p.Key == key) return &p.Value;
    return nullptr;
}

const std::string* EventBase::UserProperty(const std::string& key) const {
    for (const auto& p : UserProperties)
        if (p.Key == key) return &p.Value;
    return nullptr;
}

void EventBase::SetUserProperties() {
    auto* analytics = Core::KelmAnalytics::instance;
    // Without an analytics object or user data, the record keeps an empty user id, a zero first
    // timestamp and no user properties.
    if (!analytics || !analytics->HasUserData()) return;
    const UserData& user = analytics->GetUserData();
    using Internal::Utils::DeviceUtils;
    userId_ = user.UserId;
    firstEventTimestamp_ = user.FirstTouchTimestamp;
    UserProperties.emplace_back("session_id", analytics->SessionId());
    UserProperties.emplace_back("session_number", user.AmountSession);
    UserProperties.emplace_back("advertising_id", user.AdvertisingIdentifier);
    // Derived, not queried: "1" exactly when the advertising id equals kZeroAdvertisingId.
    UserProperties.emplace_back("is_lat", Flag(user.AdvertisingIdentifier == Core::KelmAnalytics::kZeroAdvertisingId));
    // The cast selects the 64-bit constructor; where long and std::int64_t are distinct types, a
    // plain long would make the overloads ambiguous.
    UserProperties.emplace_back("timezone_offset", static_cast<std::int64_t>(TimezoneOffsetSeconds()));
    UserProperties.emplace_back("free_diskspace", static_cast<std::int64_t>(DeviceUtils::GetFreeDiskspace()));
    UserProperties.emplace_back("total_diskspace", static_cast<std::int64_t>(DeviceUtils::GetTotalDiskspace()));
    UserProperties.emplace_back("push_notifications_status", Flag(DeviceUtils::HasUserAllowedPushNotifications()));
    UserProperties.emplace_back("connection_state", Flag(StaticNetworkEventParameters::IsConnectedToInternet));
    UserProperties.emplace_back("wifi_state", Flag(StaticNetworkEventParameters::IsConnectedViaWifi));
    UserProperties.emplace_back("processor_frequency", StaticEventParameters::ProcessorFrequency());
    UserProperties.emplace_back("processor_count", StaticEventParameters::ProcessorCount());
    UserProperties.emplace_back("processor_type", StaticEventParameters::ProcessorType());
    UserProperties.emplace_back("avg_fps", StaticGameEventParameters::AvgFps);
    UserProperties.emplace_back("att_status", DeviceUtils::GetAuthorizationTrackingStatus());
    UserProperties.emplace_back("fcm_token", analytics->GetFCMToken());
    UserProperties.emplace_back("firebase_instance_id", analytics->GetFirebaseInstanceId());
}

}  // namespace Kelm::Analytics
