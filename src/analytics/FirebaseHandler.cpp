/*
 * Translates the SDK's events into named events of the analytics service and keeps the push token
 * and the analytics instance id. The log methods build parameter lists and hand them to Send,
 * which looks the service up afresh, so a replaced or cleared service takes effect from the next
 * event. Init connects the push and instance id callbacks, and the destructor takes the push
 * handlers off. The token is restored from storage at construction, so it can be read before a new
 * one arrives.
 */
#include "analytics/FirebaseHandler.h"

#include <fmt/format.h>

#include "analytics/AnalyticsServices.h"
#include "analytics/StringUtils.h"
#include "platform/services/AdMediationService.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/PushMessagingService.h"
#include "sdk/Constants.h"
#include "sdk/EngineStorage.h"
#include "sdk/KelmGameConfig.h"
#include "sdk/Log.h"
#include "sdk/Settings.h"

namespace Kelm::Analytics {
namespace {

using engine::AnalyticsParameter;
using Components::Log;
using Internal::GameConfig::KelmGameConfig;
using Internal::Storage::EngineStorage;
using Internal::Utils::Constants;
using Internal::Utils::StringUtils;

// Joins the parameters into one line for the log, for example "value=0.5, currency=USD".
std::string Describe(const std::vector<AnalyticsParameter>& parameters) {
    std::string out;
    for (const auto& p : parameters) {
        if (!out.empty()) out += ", ";
        out += p.name + "=";
        std::visit(
            [&](const auto& v) {
                // Text is appended as it stands and numbers go through fmt; the branch is chosen
                // at compile time for each type the variant can hold.
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
                    out += v;
                else
                    out += fmt::format("{}", v);
            },
            p.value);
    }
    return out;
}

}  // namespace

FirebaseHandler::FirebaseHandler() { _fcmToken = EngineStorage::Instance().GetString(Constants::FCMToken, ""); }

FirebaseHandler::~FirebaseHandler() {
    // The token handler captures this, so it has to come off before the object is gone. The
    // service is looked up again because it may have been cleared since Init.
    if (auto* push = AnalyticsServices::Push()) {
        push->OnTokenReceived.Unsubscribe(tokenHandle_);
        push->OnMessageReceived.Unsubscribe(messageHandle_);
    }
}

// Tests the held type step by step: both integer widths become Int and both floating ones Float.
// What remains, a bool, text or no value, goes through ToText, so false arrives as the text
// "False".
AnalyticsParameter FirebaseHandler::ToParameter(const std::string& key, const PellamSDK::Analytics::AnalyticsValue& value) {
    if (auto* i = std::get_if<int>(&value.value)) return AnalyticsParameter::Int(key, *i);
    if (auto* l = std::get_if<long long>(&value.value)) return AnalyticsParameter::Int(key, *l);
    if (auto* f = std::get_if<float>(&value.value)) return AnalyticsParameter::Float(key, *f);
    if (auto* d = std::get_if<double>(&value.value)) return AnalyticsParameter::Float(key, *d);
    return AnalyticsParameter::Text(key, value.ToText());
}

void FirebaseHandler::Send(const std::string& name, std::vector<AnalyticsParameter> parameters) {
    // With no service set the event is dropped here, so the callers need no check of their own.
    if (auto* service = AnalyticsServices::Analytics()) service->LogEvent(name, std::move(parameters));
}

void FirebaseHandler::Init() {
    didInit_ = true;
    auto* settings = Data::Settings::Instance();
    auto* push = AnalyticsServices::Push();
    // Push is connected only when the settings allow it and a service is present; the tokenHandle_
    // test keeps a second Init from subscribing twice.
    if (settings && settings->UsePushNotifications && push && !tokenHandle_) {
        tokenHandle_ = push->OnTokenReceived.Subscribe([this](std::string token) { OnFirebaseTokenReceived(token); });
        messageHandle_ = push->OnMessageReceived.Subscribe([](engine::PushMessage) {});  // messages are not used
        // Started after subscribing, so a token raised during Start is not missed.
        if (!push->IsStarted()) push->Start();
    }
    // Requested on each Init, whatever the push settings say. The id arrives through a callback,
    // so _instanceId may still be unset when Init returns.
    if (auto* service = AnalyticsServices::Analytics()) {
        service->GetAnalyticsInstanceId([this](std::string id) {
            _instanceId = id;
            Log::Info("Firebase Instance ID: " + id, "Init");
        });
    }
}

void FirebaseHandler::OnFirebaseTokenReceived(const std::string& token) {
    // Kept both in memory and in storage; the constructor reads the stored copy back on the next
    // launch.
    _fcmToken = token;
    EngineStorage::Instance().SetString(Constants::FCMToken, token);
    LogGenericEventWithParams("fcm_token_received", {{"token", token}});
}

// Both LogLevelEvent overloads end here and differ only in whether "level" is sent as a number or
// as text. The fixed parameters come first and the caller's extras follow in their given order.
void FirebaseHandler::SendLevel(std::int32_t progress, AnalyticsParameter level, LevelStatus status, float duration,
                                const PellamSDK::Analytics::AnalyticsParameters& extraParams) {
    std::vector<AnalyticsParameter> p;
    p.push_back(AnalyticsParameter::Int("progress", progress));
    p.push_back(std::move(level));
    // The status goes out as the enum's number, so renumbering LevelStatus would change the
    // meaning of what is reported.
    p.push_back(AnalyticsParameter::Int("status", static_cast<std::int32_t>(status)));
    p.push_back(AnalyticsParameter::Float("duration", duration));
    for (const auto& e : extraParams) p.push_back(ToParameter(e.key, e.value));
    Send("level_event", std::move(p));
}

void FirebaseHandler::LogLevelEvent(std::int32_t progress, std::int32_t level, LevelStatus status, float duration,
                                    const PellamSDK::Analytics::AnalyticsParameters& extraParams) {
    SendLevel(progress, AnalyticsParameter::Int("level", level), status, duration, extraParams);
}

void FirebaseHandler::LogLevelEvent(std::int32_t progress, const std::string& level, LevelStatus status, float duration,
                                    const PellamSDK::Analytics::AnalyticsParameters& extraParams) {
    SendLevel(progress, AnalyticsParameter::Text("level", level), status, duration, extraParams);
}

void FirebaseHandler::LogGenericEvent(const std::string& key) { Send(key, {}); }

// Each pair is converted in order; an empty list leads to the same Send call as LogGenericEvent.
void FirebaseHandler::LogGenericEventWithParams(const std::string& key,
                                                const PellamSDK::Analytics::AnalyticsParameters& extraParams) {
    std::vector<AnalyticsParameter> p;
    for (const auto& e : extraParams) p.push_back(ToParameter(e.key, e.value));
    Send(key, std::move(p));
}

// Reports one paid impression as up to four events: one named after the ad type, the optional
// realtime one, ad_impression and purchase. Each carries the same revenue, so adding them together
// would count one impression several times.
void FirebaseHandler::LogAdImpression(Ads::AdUnitType type, const std::string& networkName,
                                      const std::string& placementId, double revenue, const std::string& creativeId,
                                      const std::string& adUnitId, const std::string& adFormat,
                                      const std::string& rewardedPlace) {
    std::vector<AnalyticsParameter> impression{AnalyticsParameter::Text("network", networkName),
                                               AnalyticsParameter::Float("revenue", revenue),
                                               AnalyticsParameter::Text("placement_id", placementId),
                                               AnalyticsParameter::Text("creative_id", creativeId)};
    // The place is sent only for rewarded units and only when it is known; for other types it is
    // left out even if the caller passed one.
    if (type == Ads::AdUnitType::Rewarded && !rewardedPlace.empty())
        impression.push_back(AnalyticsParameter::Text("rewarded_place", rewardedPlace));
    Send(StringUtils::GetAdType(type) + "_impression", std::move(impression));

    auto& config = KelmGameConfig::Instance();
    // The realtime event is optional: it goes out only when the config lookup yields exactly 1,
    // and any other number turns it off.
    if (config.GetIntValueWithOverride(KelmGameConfig::GlobalConfigKeys::UseRealtimeAdImpression,
                                       KelmGameConfig::FirebaseRemoteConfigGlobalConfigKeys::UseRealtimeAdImpression) == 1)
        Send("realtime_ad_impression",
             {AnalyticsParameter::Float("value", revenue), AnalyticsParameter::Text("currency", "USD")});

    Send("ad_impression", {AnalyticsParameter::Text("ad_platform", "AppLovin"),
                           AnalyticsParameter::Text("ad_source", networkName),
                           AnalyticsParameter::Text("ad_unit_name", adUnitId),
                           AnalyticsParameter::Text("ad_format", adFormat),
                           AnalyticsParameter::Float("value", revenue),
                           AnalyticsParameter::Text("currency", "USD")});

    // The check covers purchase alone: for a revenue of -1 the events above have already been
    // sent, while 0 passes and is reported.
    if (revenue >= 0.0) {
        // Needed only for the country code; with no mediation service the location is sent as
        // empty text.
        auto* mediation = engine::AdMediationService::Current();
        std::vector<AnalyticsParameter> purchase{AnalyticsParameter::Float("value", revenue),
                                                 AnalyticsParameter::Text("currency", "USD"),
                                                 AnalyticsParameter::Text("location", mediation ? mediation->CountryCode() : ""),
                                                 AnalyticsParameter::Text("networkName", networkName),
                                                 AnalyticsParameter::Text("adUnitIdentifier", adUnitId)};
        // The description is taken before the move below hands the list away.
        std::string described = Describe(purchase);
        Send("purchase", std::move(purchase));
        if (Log::GetLogLevel() >= Components::LogLevel::Info)
            Log::Info(fmt::format("FirebaseAnalytics: {0}", described), "LogAdImpression");
    }
}

// is_lat is written as "1" or "0", the same form as the user property in EventBase.
void FirebaseHandler::LogAdStatistics(Ads::AdUnitType type, float loadTimeSeconds, bool isLat, const std::string& network) {
    Send("ad_load", {AnalyticsParameter::Text("type", StringUtils::GetAdType(type)),
                     AnalyticsParameter::Float("load_time", loadTimeSeconds),
                     AnalyticsParameter::Text("is_lat", isLat ? "1" : "0"), AnalyticsParameter::Text("network", network)});
}

// The type text comes from GetAdType, as in ad_load, so both events can be grouped by the same
// value.
void FirebaseHandler::LogMissedOpportunity(Ads::AdUnitType type) {
    Send("missed_opportunity", {AnalyticsParameter::Text("type", StringUtils::GetAdType(type))});
}

void FirebaseHandler::LogRateUsChoice(std::int32_t showedSession, std::int32_t showedLevel, std::int32_t choice) {
    Send("rate_us_choice", {AnalyticsParameter::Int("showed_session", showedSession),
                            AnalyticsParameter::Int("showed_level", showedLevel), AnalyticsParameter::Int("choice", choice)});
}

// Sends the amount as given, without the sign check that guards purchase; the currency is fixed
// and nothing is converted here.
void FirebaseHandler::LogRealtimeRevenue(double revenue) {
    Send("realtime_revenue", {AnalyticsParameter::Text("currency", "USD"), AnalyticsParameter::Float("value", revenue)});
}

}  // namespace Kelm::Analytics
