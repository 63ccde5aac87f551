/*
 * Keeps one process-wide slot for each outside service and hands it back through static getters.
 * The slots are plain pointers that nothing here deletes, so whoever sets a service must keep it
 * alive until it is replaced or cleared. Setters overwrite without notice, and a getter's caller
 * sees whatever is in the slot at that moment.
 */
#include "sdk/SdkServices.h"

#include "platform/services/DefaultPlatformInfo.h"

namespace Kelm::Core {
namespace {
engine::PlatformInfo* g_platform = nullptr;
engine::ConsentFormService* g_consent = nullptr;
engine::AttributionService* g_attribution = nullptr;
engine::SocialService* g_social = nullptr;
engine::HttpClient* g_http = nullptr;
engine::RemoteConfigService* g_remote = nullptr;
engine::UrlOpener* g_links = nullptr;
// Empty means that no level was asked for, which differs from LogLevel::Error, whose value is 0.
std::optional<Components::LogLevel> g_runLogLevel;

// Built on the first call that needs it, then kept for the rest of the process.
engine::PlatformInfo& BuiltInPlatform() {
    static engine::DefaultPlatformInfo info;
    return info;
}
}  // namespace

engine::PlatformInfo& SdkServices::Platform() { return g_platform ? *g_platform : BuiltInPlatform(); }
engine::ConsentFormService* SdkServices::ConsentForm() { return g_consent; }
engine::AttributionService* SdkServices::Attribution() { return g_attribution; }
engine::SocialService* SdkServices::Social() { return g_social; }
engine::HttpClient* SdkServices::Http() { return g_http; }
engine::RemoteConfigService* SdkServices::RemoteConfig() { return g_remote; }
engine::UrlOpener* SdkServices::Links() { return g_links; }

void SdkServices::SetPlatform(engine::PlatformInfo* p) { g_platform = p; }
void SdkServices::SetConsentForm(engine::ConsentFormService* s) { g_consent = s; }
void SdkServices::SetAttribution(engine::AttributionService* s) { g_attribution = s; }
void SdkServices::SetSocial(engine::SocialService* s) { g_social = s; }
void SdkServices::SetHttp(engine::HttpClient* s) { g_http = s; }
void SdkServices::SetRemoteConfig(engine::RemoteConfigService* s) { g_remote = s; }
void SdkServices::SetLinks(engine::UrlOpener* s) { g_links = s; }
std::optional<Components::LogLevel> SdkServices::RunLogLevel() { return g_runLogLevel; }
void SdkServices::SetRunLogLevel(std::optional<Components::LogLevel> level) { g_runLogLevel = level; }
// The built-in description is not a slot, so Platform() still answers after this.
void SdkServices::Clear() {
    g_platform = nullptr;
    g_consent = nullptr;
    g_attribution = nullptr;
    g_social = nullptr;
    g_http = nullptr;
    g_remote = nullptr;
    g_links = nullptr;
    g_runLogLevel.reset();
}

}  // namespace Kelm::Core
