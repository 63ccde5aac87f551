/*
 * Decides whether the rating prompt is due, shows it, and reports both the impression and the
 * player's answer. Settings are read afresh on each call, while the play counts come from the
 * SDK's user record. Show stores the shown flag that ShouldShowThisLevel checks, and keeps the
 * play count that the yes and no handlers send with the answer, so Show has to run before either
 * of them.
 */
#include "analytics/KelmReview.h"

#include <fmt/format.h>

#include "analytics/KelmAnalytics.h"
#include "analytics/RateUsPanelMiddle.h"
#include "analytics/events/RateUsImpressionEvent.h"
#include "platform/core/GameObject.h"
#include "sdk/Constants.h"
#include "sdk/EngineStorage.h"
#include "sdk/KelmGameConfig.h"
#include "sdk/KelmHost.h"
#include "sdk/Log.h"

namespace Kelm::Core {
namespace {

using Components::Log;
using Internal::GameConfig::KelmGameConfig;
using Internal::Storage::EngineStorage;
using Internal::Utils::Constants;
using K = KelmGameConfig::GlobalConfigKeys;
using F = KelmGameConfig::FirebaseRemoteConfigGlobalConfigKeys;

int Setting(const char* key, const char* remoteKey) {
    return KelmGameConfig::Instance().GetIntValueWithOverride(key, remoteKey);
}

}  // namespace

void KelmReview::Awake() {
    AutoSingletonMono<KelmReview>::Awake();
    // A duplicate that did not become the instance stops here, before it is made persistent or
    // looks up a panel.
    if (instance != this) return;
    engine::DontDestroyOnLoad(gameObject());
    if (!RateUsPanel) RateUsPanel = UI::RateUS::RateUsPanelMiddle::Instance();
}

bool KelmReview::ShouldShowThisLevel() {
    const int level = Setting(K::RateUsShowLevel, F::RateUsShowLevel);
    const int session = Setting(K::RateUsShowSession, F::RateUsShowSession);
    const int type = Setting(K::RateUsType, F::RateUsType);
    const bool shownBefore = EngineStorage::Instance().HasKey(Constants::RateUs);
    auto* analytics = KelmAnalytics::Instance();
    if (!analytics) return false;
    const auto& user = analytics->GetUserData();
    Log::Debug(fmt::format("Trying to show RateUS: ShowedBefore: {0} ShowType: {1} ShowLevel: {2} ShowSession: {3} "
                           "PlayCount: {4} CurrentSession: {5}",
                           shownBefore ? "True" : "False", type, level, session, user.PlayCount, user.AmountSession),
               "ShouldShowThisLevel");
    if (shownBefore) return false;
    // With session -1 the level rule decides: level 3 makes the prompt due from 3 successful
    // levels on, and level -1 turns it off.
    if (session == -1) return level != -1 && user.SuccessfulLevels >= level;
    // The session rule needs level -1: with level 3 and session 2, neither rule applies and the
    // prompt stays away.
    return level == -1 && user.AmountSession <= session && analytics->SessionCompletedLevelCount() == 1;
}

void KelmReview::Show() {
    Log::Debug("Showing rate us", "Show");
    // Stored before anything opens, so a prompt the player leaves unanswered still counts as
    // shown.
    EngineStorage::Instance().SetInt(Constants::RateUs, 1);
    const int type = Setting(K::RateUsType, F::RateUsType);
    if (type != 0)
        StartAndroidReview();
    else if (RateUsPanel)
        RateUsPanel->Open(nullptr);
    auto* analytics = KelmAnalytics::Instance();
    if (!analytics) return;
    _lastShowedLevel = analytics->GetUserData().PlayCount;
    analytics->AnalyticsServer.Send(Analytics::Events::RateUsImpressionEvent(
        Setting(K::RateUsShowLevel, F::RateUsShowLevel), Setting(K::RateUsShowSession, F::RateUsShowSession), type));
}

void KelmReview::OnYesButtonClicked() {
    auto* analytics = KelmAnalytics::Instance();
    if (analytics) analytics->LogRateUsChoice(analytics->GetUserData().AmountSession, _lastShowedLevel, 1);
    // The callback holds a bare this, so this object must still exist when the panel runs it.
    if (RateUsPanel)
        RateUsPanel->OnYes([this] { StartAndroidReview(); });
    else
        StartAndroidReview();
}

void KelmReview::OnNoButtonClicked() {
    if (RateUsPanel) RateUsPanel->Close(nullptr);
    if (auto* analytics = KelmAnalytics::Instance())
        analytics->LogRateUsChoice(analytics->GetUserData().AmountSession, _lastShowedLevel, 0);
}

void KelmReview::StartAndroidReview() {
    if (auto* kelm = KelmHost::Obtain()) kelm->StartAndroidReview();
}

}  // namespace Kelm::Core
