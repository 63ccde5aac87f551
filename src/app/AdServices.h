#pragma once
// The run's ad network, header bidder and debug console: the simulated network
// (its settings record, and how a headless player treats a video), a bidder
// that answers from its own demand, and the in-game console. Installed as the
// current backends for as long as the returned object lives.
#include <memory>
#include <string>
#include <vector>

#include "app/AppOptions.h"

namespace engine {
class Scene;
class SimulatedAdMediationService;
class ScriptedHeaderBiddingService;
class InGameDebugConsoleService;
}  // namespace engine

namespace burl {

class AdServices {
public:
    explicit AdServices(const AppOptions& options);
    ~AdServices();

    engine::SimulatedAdMediationService& network() { return *network_; }
    engine::InGameDebugConsoleService& console() { return *console_; }

private:
    std::shared_ptr<engine::SimulatedAdMediationService> network_;
    std::shared_ptr<engine::ScriptedHeaderBiddingService> bidder_;
    std::shared_ptr<engine::InGameDebugConsoleService> console_;
};

// Applies the command line's NAME=VALUE debug options once the menu shows (the
// tuning values are in by then, so they do not overwrite them) and the first
// rewarded video has loaded (at most 5 s later); with `listAndQuit`
// prints every option with its value to stdout and ends the run.
void AddDebugOptionAssignments(engine::Scene& scene, const std::vector<std::string>& assignments, bool listAndQuit);

}  // namespace burl
