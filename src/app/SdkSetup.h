#pragma once
// The publisher SDK's outside services for one run of the program, chosen from
// the command line: platform facts from the environment (the locale from
// --locale or the environment), the simulated consent form, attribution and
// social SDKs, the browser for links, and the consent answer of a headless
// run (--consent). Made before the SDK object, gone after the engine.
#include <memory>

#include "app/AppOptions.h"

namespace engine {
class ConnectivityWatch;
class DefaultPlatformInfo;
class HttpClient;
class RemoteConfigService;
class SimulatedAttributionService;
class SimulatedConsentFormService;
class SimulatedSocialService;
class UrlOpener;
}  // namespace engine

namespace burl {

class SdkSetup {
public:
    SdkSetup(const AppOptions& opt, engine::HttpClient* http, engine::RemoteConfigService* remote);
    ~SdkSetup();
    SdkSetup(const SdkSetup&) = delete;
    SdkSetup& operator=(const SdkSetup&) = delete;

    engine::DefaultPlatformInfo& platform() { return *platform_; }
    // The device's screen as the runner finds it (0 x 0 for none), unless
    // content/settings/PlatformInfo.json pins one.
    void SetDisplay(int width, int height, float dpi);

    // The device's locale as the environment gives it ("pt_BR" from "pt_BR.UTF-8"); "en_US" for "C", "POSIX" or none.
    static std::optional<std::string> EnvironmentLocale();

private:
    std::unique_ptr<engine::DefaultPlatformInfo> platform_;
    std::unique_ptr<engine::ConnectivityWatch> connectivity_;  // none in the browser
    bool screenPinned_ = false;
    std::unique_ptr<engine::SimulatedConsentFormService> consentForm_;
    std::unique_ptr<engine::SimulatedAttributionService> attribution_;
    std::unique_ptr<engine::SimulatedSocialService> social_;
    std::unique_ptr<engine::UrlOpener> links_;
};

}  // namespace burl
