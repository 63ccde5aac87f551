#pragma once
// The ad network the game plays with on this machine: a mediation SDK whose
// networks bid for every rewarded load at prices drawn from their own ranges,
// with a fill rate, a load time, error codes, videos that go stale, and a
// country. Its behaviour comes from the settings record "settings/AdNetwork.json"
// (defaults below when a field or the record is missing). Draws use the
// engine's Random, so a run started with the same seed fills the same way.
//
// A load's winner is the best bid at or under the unit's "mCv4b" ceiling; when
// no network bids under it the load fails with 204 "No Fill". Loads queued
// with QueueLoad (a test's script) go first, as in the scripted network.
//
// How the player treats a video: `watch` to the end, `skip` (close early), or
// `nofill` (nothing ever fills). With a show presenter (the window) the player
// decides on the full-screen video instead.
#include <string>
#include <vector>

#include "platform/services/ScriptedAdMediationService.h"

namespace engine {

struct SimulatedNetwork {
    std::string name;
    std::string placement;
    double fillRate = 0.8;           // chance that it bids on a load
    double cpmMin = 1.0, cpmMax = 10.0;  // its bids, US dollars per thousand impressions
};

struct SimulatedAdNetworkSettings {
    std::string countryCode = "US";
    double initSeconds = 0.3;
    double loadSecondsMin = 0.4, loadSecondsMax = 1.5;
    double errorRate = 0.02;         // chance that a load fails outright with a network error
    int errorCode = -1009;
    std::string errorMessage = "Network request failed";
    double expireSeconds = 3600.0;   // a loaded video goes stale after this long
    double watchSeconds = 5.0;       // length of a video
    double clickRate = 0.05;         // chance that a headless player taps the video
    std::vector<SimulatedNetwork> networks;

    // The record's text; fields that are missing or of the wrong type keep
    // their defaults, and a record that does not parse gives the defaults.
    static SimulatedAdNetworkSettings FromJson(const std::string& text);
    // "settings/AdNetwork.json" from the content folder, or the defaults.
    static SimulatedAdNetworkSettings Load();
    static SimulatedAdNetworkSettings Defaults();
};

enum class SimulatedPlayer { Watch, Skip, NoFill };

// "watch", "skip", "nofill"; false for anything else.
bool ParseSimulatedPlayer(const std::string& text, SimulatedPlayer& out);

class SimulatedAdMediationService : public ScriptedAdMediationService {
public:
    explicit SimulatedAdMediationService(SimulatedAdNetworkSettings settings = SimulatedAdNetworkSettings::Load(),
                                         SimulatedPlayer player = SimulatedPlayer::Watch);

    const SimulatedAdNetworkSettings& settings() const { return settings_; }
    SimulatedPlayer player() const { return player_; }

    // A list of the networks and the units' state, written to the log and, in
    // the window, shown on screen until it is tapped.
    void ShowMediationDebugger() override;
    std::vector<std::string> DebuggerLines() const;

protected:
    ScriptedLoad NextLoad(const std::string& adUnitId) override;
    ScriptedShow NextShow(const std::string& adUnitId) override;

private:
    SimulatedAdNetworkSettings settings_;
    SimulatedPlayer player_;
};

}  // namespace engine
