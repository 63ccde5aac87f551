#pragma once
// Where the SDK finds the outside services the app chose for this run. The
// app (or a test) sets them before the SDK object is created; each may be
// null, which the SDK treats as "the service is not there" (platform facts
// fall back to a built-in desktop description instead).
#include <optional>

#include "sdk/LogLevel.h"

namespace engine {
class AttributionService;
class ConsentFormService;
class HttpClient;
class PlatformInfo;
class RemoteConfigService;
class SocialService;
class UrlOpener;
}  // namespace engine

namespace Kelm::Core {

struct SdkServices {
    static engine::PlatformInfo& Platform();  // never null
    static engine::ConsentFormService* ConsentForm();
    static engine::AttributionService* Attribution();
    static engine::SocialService* Social();
    static engine::HttpClient* Http();
    static engine::RemoteConfigService* RemoteConfig();
    static engine::UrlOpener* Links();

    static void SetPlatform(engine::PlatformInfo* p);
    static void SetConsentForm(engine::ConsentFormService* s);
    static void SetAttribution(engine::AttributionService* s);
    static void SetSocial(engine::SocialService* s);
    static void SetHttp(engine::HttpClient* s);
    static void SetRemoteConfig(engine::RemoteConfigService* s);
    static void SetLinks(engine::UrlOpener* s);
    // A logger level for this run alone: the start-up uses it over the stored
    // "Kelm.Config.LogLevel" and the settings record, and stores nothing.
    static std::optional<Components::LogLevel> RunLogLevel();
    static void SetRunLogLevel(std::optional<Components::LogLevel> level);
    static void Clear();  // every service gone
};

}  // namespace Kelm::Core
