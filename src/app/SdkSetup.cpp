#include "app/SdkSetup.h"

#include <cstdlib>

#include "consent/ConsentFormScreen.h"
#include "consent/UserConsentManager.h"
#include "platform/core/Log.h"
#include "platform/services/ConnectivityWatch.h"
#include "platform/services/DefaultPlatformInfo.h"
#include "platform/services/SettingsRecords.h"
#include "platform/services/SimulatedAttributionService.h"
#include "platform/services/SimulatedConsentFormService.h"
#include "platform/services/SimulatedSocialService.h"
#include "platform/services/UrlOpener.h"
#include "platform/storage/Prefs.h"
#include "sdk/SdkServices.h"

namespace burl {
namespace {

// Platform facts a test or a demo can pin in content/settings/PlatformInfo.json.
// True when the record pins the screen.
bool ApplyPlatformRecord(engine::DefaultPlatformInfo& p) {
    auto record = engine::SettingsRecords::Load("PlatformInfo");
    if (!record) return false;
    auto str = [&](const char* key) -> std::optional<std::string> {
        auto it = record->find(key);
        if (it == record->end() || !it->is_string()) return std::nullopt;
        return it->get<std::string>();
    };
    auto num = [&](const char* key) -> std::optional<double> {
        auto it = record->find(key);
        if (it == record->end() || !it->is_number()) return std::nullopt;
        return it->get<double>();
    };
    if (auto v = str("locale")) p.SetLocale(*v);
    if (auto v = str("carrier")) p.SetCarrier(*v);
    if (auto v = str("installer")) p.SetInstallerPackage(*v);
    if (auto v = str("appVersion")) p.SetAppVersion(*v);
    if (auto v = num("apiLevel")) p.SetApiLevel(static_cast<int>(*v));
    auto w = num("screenWidth"), h = num("screenHeight"), dpi = num("screenDpi");
    if (w && h) p.SetScreen(static_cast<int>(*w), static_cast<int>(*h), dpi ? static_cast<float>(*dpi) : 0.0f);
    if (auto it = record->find("debugBuild"); it != record->end() && it->is_boolean()) p.SetIsDebugBuild(*it);
    return w && h;
}

}  // namespace

std::optional<std::string> SdkSetup::EnvironmentLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        if (!v || !*v) continue;
        std::string s(v);
        s = s.substr(0, s.find_first_of(".@"));
        // The plain C locale is what a desktop without language settings has: American English.
        if (s == "C" || s == "POSIX" || s.empty()) return std::string("en_US");
        return s;
    }
    return std::string("en_US");
}

SdkSetup::SdkSetup(const AppOptions& opt, engine::HttpClient* http, engine::RemoteConfigService* remote) {
    using PellamSDK::UserConsent::ConsentScript;
    using PellamSDK::UserConsent::UserConsentManager;
    namespace sdk = Kelm::Core;

    platform_ = std::make_unique<engine::DefaultPlatformInfo>();
    platform_->SetLocale(opt.locale.empty() ? EnvironmentLocale() : std::optional<std::string>(opt.locale));
#ifndef __EMSCRIPTEN__
    platform_->ReadDesktop();  // the browser's runner reads the page instead
    // The network is watched for the whole run; the browser's runner listens to the page instead.
    connectivity_ = std::make_unique<engine::ConnectivityWatch>(&engine::ConnectivityWatch::DesktopRoutes);
    platform_->SetReachabilitySource([watch = connectivity_.get()] { return watch->Current(); });
#endif
    screenPinned_ = ApplyPlatformRecord(*platform_);
    consentForm_ = std::make_unique<engine::SimulatedConsentFormService>(engine::SettingsRecords::Load("ConsentForm"));
    // With a window the player answers the form on screen; headless runs answer it after its latency.
    if (!opt.headless && !opt.autoplay)
        consentForm_->SetPresenter([](bool privacyOptions, std::function<void(bool)> onAnswer) {
            PellamSDK::UserConsent::ConsentFormScreen::Show(privacyOptions, std::move(onAnswer));
        });
    attribution_ = std::make_unique<engine::SimulatedAttributionService>();
    social_ = std::make_unique<engine::SimulatedSocialService>();
    links_ = std::make_unique<engine::RecordingUrlOpener>();

    sdk::SdkServices::SetPlatform(platform_.get());
    sdk::SdkServices::SetConsentForm(consentForm_.get());
    sdk::SdkServices::SetAttribution(attribution_.get());
    sdk::SdkServices::SetSocial(social_.get());
    sdk::SdkServices::SetHttp(http);
    sdk::SdkServices::SetRemoteConfig(remote);
    sdk::SdkServices::SetLinks(links_.get());
    // --log-level debug shows the SDK's debug lines too, for this run only.
    sdk::SdkServices::SetRunLogLevel(opt.logLevel == "debug" ? std::optional(Kelm::Components::LogLevel::Debug)
                                                             : std::nullopt);

    // The internet probe: the flag's address; a headless run without one contacts nobody.
    if (!opt.probeUrl.empty()) {
        engine::SettingsRecords::SetPatch("UserConsentSettings", {{"probeUrl", opt.probeUrl}});
    } else if (opt.headless) {
        engine::SettingsRecords::SetPatch("UserConsentSettings", {{"probeUrl", ""}});
    }

    if (opt.consent == "decline") {
        // A player whose consent was removed, as the debug option leaves it.
        engine::Prefs::SetInt(UserConsentManager::PlayerPrefsConsentKey, -1);
        engine::Prefs::Save();
        engine::Log::Info("[Pellam User Consent Manager] Scripted answer: consent removed (--consent decline)");
    }
    // Nobody answers a headless run or the autoplay bot's: accept is pressed for the player.
    UserConsentManager::SetScriptedAnswer((opt.headless || opt.autoplay) && opt.consent == "accept"
                                              ? ConsentScript::Accept
                                              : ConsentScript::None);
}

void SdkSetup::SetDisplay(int width, int height, float dpi) {
    if (!screenPinned_) platform_->SetScreen(width, height, dpi);
}

SdkSetup::~SdkSetup() {
    Kelm::Core::SdkServices::Clear();
    platform_->SetReachabilitySource(nullptr);
    engine::SettingsRecords::ClearOverrides();
}

}  // namespace burl
