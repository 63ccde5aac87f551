/*
 * Points the SDK's process-wide singletons and service registries at objects owned by one
 * SdkLaunch. The constructor clears what is left over, seeds the preferences, registers the
 * services and only then creates the SDK objects that use them. Server-channel events come in
 * through a subscription and are copied into a list that the query methods search. Because that
 * state is shared by the process, launches must follow one another and not overlap; Prefs() of one
 * can be passed to the next to continue on the same device.
 */
#pragma once
// One launch of the SDK analytics on a headless engine: memory preferences
// (carried from the previous launch when given), the SDK's configuration store
// filled, memory analytics as the service, a scripted push service, and every
// server-channel record kept for assertions.
#include <memory>
#include <string>
#include <vector>

#include <map>

#include <nlohmann/json.hpp>

#include "analytics/AnalyticsServices.h"
#include "analytics/EventBase.h"
#include "analytics/KelmAnalytics.h"
#include "analytics/KelmReview.h"
#include "analytics/RateUsPanelMiddle.h"
#include "analytics/StaticEventParameters.h"
#include "platform/services/AnalyticsMemoryBackend.h"
#include "platform/services/DefaultPlatformInfo.h"
#include "platform/services/RemoteConfigScriptedBackend.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/services/ScriptedPushMessagingService.h"
#include "platform/services/ScriptedReviewService.h"
#include "platform/storage/PrefValue.h"
#include "platform/ui/EventSystem.h"
#include "sdk/KelmGameConfig.h"
#include "sdk/Log.h"
#include "sdk/SdkServices.h"
#include "sdk/Settings.h"
#include "sdk/startup/Kelm.h"
#include "support/Harness.h"
#include "support/SdkHarness.h"

namespace analyticstest {

// A server-channel record as it was handed over.
struct Record {
    std::string type;
    std::vector<Kelm::Analytics::EventParameter> data;
    std::vector<Kelm::Analytics::EventParameter> userProperties;
    // Returns the first match. The marker text keeps an absent key apart from one sent with an
    // empty value.
    std::string Data(const std::string& key) const {
        for (const auto& p : data)
            if (p.Key == key) return p.Value;
        return "<missing>";
    }
};

// The registries hold pointers to its members and the record callback holds this, so the object
// must stay where it was built.
class SdkLaunch {
public:
    // Tests fill this by position, as in {prefs, "1.0.0", true, remote, true}, so changing the
    // order of the fields changes what those launches mean.
    struct Options {
        std::vector<engine::PrefEntry> prefs;  // the device's preferences at launch
        std::string appVersion = "1.0.0";
        bool createAnalytics = true;
        std::map<std::string, std::string> remote = {};  // activated remote-configuration values
        bool startKelm = false;  // the SDK object's start-up too (it fetches the store's review ticket)
    };

    explicit SdkLaunch(Options options) {
        // Also done here, not just in the destructor, so state left by tests that do not use this
        // fixture cannot leak in.
        Reset();
        harness_ = std::make_unique<burltest::Harness>();
        for (const auto& e : options.prefs) harness_->prefs().Set(e.key, e.value);
        // Remote values are stored as one JSON object under the activated key before the service
        // is built, so they count as already fetched. An empty map writes nothing and leaves a
        // value supplied through prefs in place.
        if (!options.remote.empty()) {
            nlohmann::json active(options.remote);
            harness_->prefs().Set(engine::RemoteConfigService::kActivatedKey, engine::PrefValue::String(active.dump()));
        }
        remote_ = std::make_unique<engine::RemoteConfigService>(std::make_unique<engine::RemoteConfigScriptedBackend>());
        Kelm::Core::SdkServices::SetRemoteConfig(remote_.get());
        platform_.SetAppVersion(options.appVersion);
        Kelm::Core::SdkServices::SetPlatform(&platform_);
        Kelm::Analytics::AnalyticsServices::SetAnalytics(&events_);
        Kelm::Analytics::AnalyticsServices::SetPush(&push_);
        Kelm::Analytics::AnalyticsServices::SetReview(&review_);
        // Debug level is needed for tests that look for the rate-us decision line; Reset() puts it
        // back to Error.
        Kelm::Components::Log::SetLogLevel(Kelm::Components::LogLevel::Debug);
        Kelm::Internal::GameConfig::KelmGameConfig::Instance().Init();
        harness_->scene().CreateObject("EventSystem")->AddComponent<engine::EventSystem>();  // presses reach the SDK's panel
        // With createAnalytics off, a test can script the push or review service first and call
        // Create() itself.
        if (options.createAnalytics) Create();
        if (options.startKelm) StartKelm();
    }
    SdkLaunch() : SdkLaunch(Options{}) {}
    // The harness goes first, while the services are still registered. Reset() then drops the
    // registered pointer to remote_ before the object behind it is freed.
    ~SdkLaunch() {
        harness_.reset();
        Reset();
        remote_.reset();
    }

    Kelm::Core::KelmAnalytics& Create() {
        // Subscribed before Instance() is called, so records sent while the SDK object is being
        // created are kept as well.
        Kelm::Analytics::AnalyticsGRPC::OnRecord.Subscribe([this](const Kelm::Analytics::EventBase& e) {
            records_.push_back({e.EventType(), e.EventData, e.UserProperties});
        });
        return *Kelm::Core::KelmAnalytics::Instance();
    }

    // Reads the pointer without creating anything, so Create() must have run before; kelm() needs
    // StartKelm() in the same way.
    Kelm::Core::KelmAnalytics& sdk() { return *Kelm::Core::KelmAnalytics::instance; }
    // Creates the SDK object; its start-up runs now.
    Kelm::Core::Kelm& StartKelm() { return *Kelm::Core::Kelm::Instance(); }
    Kelm::Core::Kelm& kelm() { return *Kelm::Core::Kelm::instance; }
    burltest::Harness& h() { return *harness_; }
    engine::AnalyticsMemoryBackend& events() { return events_; }
    engine::ScriptedPushMessagingService& push() { return push_; }
    engine::ScriptedReviewService& review() { return review_; }
    engine::DefaultPlatformInfo& platform() { return platform_; }
    const std::vector<Record>& records() const { return records_; }
    std::vector<Record> RecordsOf(const std::string& type) const {
        std::vector<Record> out;
        for (const auto& r : records_)
            if (r.type == type) out.push_back(r);
        return out;
    }
    std::vector<std::string> RecordTypes() const {
        std::vector<std::string> out;
        for (const auto& r : records_) out.push_back(r.type);
        return out;
    }
    // A snapshot that can go into the Options of a following launch.
    std::vector<engine::PrefEntry> Prefs() const { return harness_->prefs().Entries(); }

    // The app goes to the background for `seconds` (wall clock moves, frames stop).
    void Background(double seconds) {
        // The clock moves between pause and resume, so on resume the SDK finds the full time gone
        // although no frame ran.
        harness_->engine().SetPaused(true);
        harness_->clock().Advance(seconds);
        harness_->engine().SetPaused(false);
    }

private:
    // Static because it runs before the harness exists and again after it is destroyed. Clearing
    // the singletons keeps the next launch from getting objects of the old scene, and clearing
    // OnRecord removes the callback that points at a finished launch.
    static void Reset() {
        burltest::ResetSdkProcessState();
        Kelm::Core::KelmAnalytics::instance = nullptr;
        Kelm::Core::KelmReview::instance = nullptr;
        Kelm::UI::RateUS::RateUsPanelMiddle::instance = nullptr;
        Kelm::Analytics::AnalyticsGRPC::OnRecord.Clear();
        Kelm::Analytics::AnalyticsServices::Clear();
        Kelm::Analytics::StaticEventParameters::Reset();
        Kelm::Core::SdkServices::Clear();
        Kelm::Data::Settings::Reset();
        Kelm::Components::Log::SetLogLevel(Kelm::Components::LogLevel::Error);
    }

    // Members are destroyed in reverse order, so these services, declared first, outlive the
    // harness and whatever in its scene may still use them.
    engine::DefaultPlatformInfo platform_;
    engine::AnalyticsMemoryBackend events_;
    engine::ScriptedPushMessagingService push_;
    engine::ScriptedReviewService review_;
    std::vector<Record> records_;
    std::unique_ptr<engine::RemoteConfigService> remote_;
    std::unique_ptr<burltest::Harness> harness_;
};

}  // namespace analyticstest
