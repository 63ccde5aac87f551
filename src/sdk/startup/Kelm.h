#pragma once
// The publisher SDK's central object. Created before the first scene (it
// survives scene loads), it brings the outside services up in a fixed order:
// configuration store, social SDK, the consent flow, then the ad service, and
// raises OnSDKInitComplete once the first consent flow has ended. The
// attribution SDK and the analytics handler follow when the ad-mediation SDK
// reports ready (the ad service calls InitAppsFlyer).
//
// The game reaches the SDK only through this class: Init, the two events, the
// settings screen's consent calls (ShowGDPR, ShowCMP, NeedShowCMPButton) and
// the information toast (ShowInfoDialogPanel). The SDK's ad service and
// analytics, which this object starts, reach it back through KelmHost.
//
// It also holds the store's review ticket: one is asked for in advance (at
// start-up and after every finished review) and used once when the review
// sheet is launched (StartAndroidReview, also what the rate-us prompt calls).
#include <functional>
#include <optional>
#include <string>

#include "platform/core/Event.h"
#include "platform/routine/Routine.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/services/ReviewService.h"
#include "sdk/AdUnitType.h"
#include "sdk/AutoSingletonMono.h"
#include "sdk/KelmCommandBuffer.h"
#include "sdk/KelmHost.h"

namespace Kelm::Components {
class InfoDialogPanel;
}

namespace Kelm::Core {

class Kelm : public Components::AutoSingletonMono<Kelm>, public KelmHost {
public:
    static constexpr const char* kSingletonName = "Kelm";
    static inline const std::string _environment = "production";
    static constexpr const char* kZeroAdvertisingId = "00000000-0000-0000-0000-000000000000";

    // Tests that want the first consent flow to end at a moment of their
    // choosing set this before the SDK object is created; the consent
    // manager's answer is then held until CompleteInitialConsentFlow().
    static inline bool holdStartUpForTests = false;

    Kelm();

    engine::Event<> OnSDKInitComplete;     // raised once, when the first consent flow ended and ads started
    // (hasUserConsent) Raised as soon as the stored answer changes (the window, the debug
    // options, a removal), at the end of the first flow, and after the privacy options.
    engine::Event<bool> OnConsentChanged;

    bool InitialConsentFlowCompleted() const { return _initialConsentFlowCompleted; }
    bool Initialized() const { return initialized_; }

    // Marks the SDK initialised; when offline, watches for the connection to come back.
    void Init();
    void InitAds(int mode);
    void InitAppsFlyer() override;
    std::optional<std::string> GetAppsFlyerId() override;
    // Throws std::invalid_argument("Invalid Ad Unit") for a value outside the enum.
    std::string GetAdUnitId(Ads::AdUnitType type) const override;
    int GetMediationMode() const { return 0; }
    KelmCommandBuffer& GetCommandBuffer() override { return _cmdBuffer; }
    void RequestAdvertisingIdentifier(std::function<void(std::string)> callback);

    std::string PrivacyPolicyLink() const;
    std::string TermsOfServiceLink() const;

    // Settings screen: the consent window again (languageCode empty: the device's language).
    void ShowGDPR(const std::string& languageCode);
    bool NeedShowCMPButton();
    // The consent form's privacy options; a changed answer reaches the ad service.
    void ShowCMP();
    void HandleGdprConsentResult(bool initialConsent);

    void CreateInfoDialogPanel();
    void ShowInfoDialogPanel(const std::string& message) override;

    // The store review: fetch a ticket ahead of time; launch the sheet with it.
    engine::Routine GetReviewInfoAndroid();
    engine::Routine StartReview();
    void StartAndroidReview() override;  // starts StartReview on this object
    void FetchReviewInfo();              // starts GetReviewInfoAndroid on this object
    void ShowRateUs(bool /*force*/) {}    // the SDK's public entry: deliberately does nothing
    bool HasReviewInfo() const { return _reviewInfo.has_value(); }
    Components::InfoDialogPanel* InfoDialog() const { return _infoDialogPanel; }

    void ToggleSRDebugger(bool enabled);
    void ATTAuthorizationStatusChanged(const std::string& status);

    // Native call-ins of the floor-price line-item reports.
    void OnLineItemFilled(const std::string& json);
    void OnLineItemFailed(const std::string& json);
    void OnLineItemExpired(const std::string& data);
    void OnAdLoad(const std::string& /*json*/) {}

    // Native host lifecycle call-ins.
    void TriggerOnPause();
    void ApplicationWillEnterForeground();
    void ApplicationWillTerminate();
    void ApplicationDidEnterBackground() {}
    void ApplicationDidBecomeActive() {}

    // End of the first consent flow (runs at most once).
    void OnGDPRFlowComplete();
    // With holdStartUpForTests: hands the held consent answer on now.
    void CompleteInitialConsentFlow();
    // The player's answer as stored: "cons" > 0.
    static bool StoredConsent();

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool /*paused*/) override {}

private:
    void StartUp();
    void GameConfigFetched();
    void OnBeforeAdsInit();
    void OnSdkInitComplete();
    void OnStoredConsentChanged(bool hasConsent);
    void AdsRequested() {}
    engine::Routine CheckInternetConnection();
    engine::Routine InternetConnectionRoutine();
    engine::Routine GameDataRoutine();

    KelmCommandBuffer _cmdBuffer;
    Components::InfoDialogPanel* _infoDialogPanel = nullptr;
    engine::ReviewService* _reviewManager = nullptr;
    std::optional<engine::ReviewInfo> _reviewInfo;
    bool _initialConsentFlowCompleted = false;
    bool initialized_ = false;
    bool consentAnswerHeld_ = false;
    engine::RoutineHandle checkRoutine_;
    engine::EventHandle configFetchedHandle_;
    engine::EventHandle storedConsentHandle_;
    // The answer last passed on by OnStoredConsentChanged before the first flow ended.
    std::optional<bool> consentRaisedDuringStartUp_;
};

}  // namespace Kelm::Core
