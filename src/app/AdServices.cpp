/*
 * Installs the run's ad, bidding and console backends, and applies command-line debug options once
 * the game is ready for them. The AdServices constructor publishes the backends as the current
 * ones, and its destructor withdraws them. The debug options run from a scene component that polls
 * each frame and reaches the console through that same current-service slot, so an AdServices
 * object must be alive by then.
 */
#include "app/AdServices.h"

#include <iostream>

#include "ads/KelmAds.h"
#include "ads/RewardedAd.h"
#include "game/GameManager.h"
#include "game/GameState.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/services/InGameDebugConsoleService.h"
#include "platform/services/MediationDebuggerScreen.h"
#include "platform/services/RewardedVideoOverlay.h"
#include "platform/services/ScriptedHeaderBiddingService.h"
#include "platform/services/SimulatedAdMediationService.h"

namespace burl {

AdServices::AdServices(const AppOptions& options) {
    engine::SimulatedPlayer player = engine::SimulatedPlayer::Watch;
    engine::ParseSimulatedPlayer(options.ads, player);
    network_ = std::make_shared<engine::SimulatedAdMediationService>(engine::SimulatedAdNetworkSettings::Load(), player);
    // Headless runs and NoFill get no presenter.
    if (!options.headless && player != engine::SimulatedPlayer::NoFill) {
        // In the window the player decides: the video plays full screen until it ends or is closed.
        double seconds = network_->settings().watchSeconds;
        // The duration is copied into the callback when it is set up, while the engine is looked
        // up at each show.
        network_->SetShowPresenter([seconds](const engine::AdInfo& info,
                                             std::function<void(engine::ScriptedAdMediationService::ShowOutcome)> done) {
            auto* running = engine::Engine::Current();
            if (!running) {
                // Without a running engine there is no scene for the overlay; reporting not
                // watched and not clicked still completes the request.
                done({false, false});
                return;
            }
            engine::RewardedVideoOverlay::Show(running->scene(), info.networkName, seconds,
                                               [done](bool watched, bool clicked) { done({watched, clicked}); });
        });
    }
    network_->onDebuggerScreen = [](const std::vector<std::string>& lines) {
        if (auto* running = engine::Engine::Current()) engine::MediationDebuggerScreen::Show(running->scene(), lines);
    };
    bidder_ = std::make_shared<engine::ScriptedHeaderBiddingService>();
    console_ = std::make_shared<engine::InGameDebugConsoleService>();
    engine::AdMediationService::SetCurrent(network_);
    engine::HeaderBiddingService::SetCurrent(bidder_);
    engine::DebugConsoleService::SetCurrent(console_);
}

AdServices::~AdServices() {
    // The ad service's unit listens to the network: it goes first.
    Kelm::Core::KelmAds::ResetInstance();
    // This body runs before the shared_ptr members are released, so the slots are emptied while
    // the services still exist.
    engine::AdMediationService::SetCurrent(nullptr);
    engine::HeaderBiddingService::SetCurrent(nullptr);
    engine::DebugConsoleService::SetCurrent(nullptr);
}

namespace {

class DebugOptionAssignments : public engine::Component {
public:
    std::vector<std::string> assignments;
    bool listAndQuit = false;
    GameManager* game = nullptr;

    void Update() override {
        if (done_) return;
        // Time outside the menu does not count towards the wait, because this returns before
        // waited_ grows.
        if (!game || game->CurrentGameState() != GameState::Menu) return;
        // An ad button pressed from the command line should meet a loaded video:
        // wait for the first one, but not for long.
        waited_ += engine::Time::unscaledDeltaTime();
        auto* unit = Kelm::Core::KelmAds::Instance().rewardedAd();
        // A missing unit counts as not loaded. At 60 frames per second the limit is reached after
        // about 300 menu frames.
        if (!(unit && unit->IsLoaded()) && waited_ < 5.0f) return;
        // Set before the console lookup, so the work is tried once and never repeated.
        done_ = true;
        auto* console = dynamic_cast<engine::InGameDebugConsoleService*>(engine::DebugConsoleService::Current());
        if (!console) return;
        for (const auto& a : assignments) {
            std::string error;
            // A rejected assignment is logged with its reason, and the loop goes on to the next.
            if (console->Assign(a, error))
                engine::Log::Info("Debug option " + a);
            else
                engine::Log::Warning("Debug option " + a + " not applied: " + error);
        }
        // Comes after the assignments, so the printed values include them.
        if (listAndQuit) {
            for (const auto& line : console->Listing()) std::cout << line << "\n";
            std::cout.flush();
            if (auto* running = engine::Engine::Current()) running->RequestQuit();
        }
    }

private:
    bool done_ = false;
    float waited_ = 0.0f;
};

}  // namespace

// Call this once the scene holds its GameManager: the lookup happens here only, and with a null
// game Update returns early every frame. With nothing to assign or list, no object is created.
void AddDebugOptionAssignments(engine::Scene& scene, const std::vector<std::string>& assignments, bool listAndQuit) {
    if (assignments.empty() && !listAndQuit) return;
    auto* c = scene.CreateObject("DebugOptionAssignments")->AddComponent<DebugOptionAssignments>();
    c->assignments = assignments;
    c->listAndQuit = listAndQuit;
    c->game = scene.FindObjectOfType<GameManager>(true);
}

}  // namespace burl
