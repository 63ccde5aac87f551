#pragma once
// The SDK's stored-preference keys. Only some are read in this build (log
// level override, analytics user record, app version, rate-us mark, stepback
// sampling mark, push token); the rest are reserved names kept so stored data
// of other builds is never misread.
namespace Kelm::Internal::Utils {

struct Constants {
    static constexpr const char* GDPRPrefKey = "Kelm.GDPR";
    static constexpr const char* AnalyticsData = "Kelm.AnalyticsUserData";
    static constexpr const char* EventData = "Kelm.EventData";
    static constexpr const char* EventDatagRPC = "Kelm.EventData.gRPC";
    static constexpr const char* ConfigLogLevel = "Kelm.Config.LogLevel";
    static constexpr const char* ConfigSRDebugger = "Kelm.Config.SRDebugger";
    static constexpr const char* CrossPromotionData = "Kelm.CrossPromo";
    static constexpr const char* CrossPromotionCacheTime = "Kelm.CrossPromoCacheTime";
    static constexpr const char* AppVersion = "Kelm.AppVersion";
    static constexpr const char* RateUs = "Kelm.RateUsShown";
    static constexpr const char* ConversionValueData = "Kelm.ConversionValueData";
    static constexpr const char* WasStepbackSamplingUser = "Kelm.StepbackSamplingUser";
    static constexpr const char* SRDebuggerState = "Kelm.SRDebuggerState";
    static constexpr const char* FCMToken = "Kelm.FCMToken";
};

}  // namespace Kelm::Internal::Utils
