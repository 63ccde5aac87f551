/*
 * Plays an ad network by drawing lots. Settings come from JSON, with numbers clamped to usable
 * ranges, and the constructor hands the start-up delay and country to the scripted base. NextLoad
 * turns the settings into a delay, a possible error and an auction between networks, while
 * NextShow decides how a video is watched; both give way to entries queued in the base. The order
 * and number of Random draws are part of the behaviour, since changing them changes what a given
 * seed produces.
 */
#include "platform/services/SimulatedAdMediationService.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"

namespace engine {
namespace {

// The network answers in frames; the record speaks in seconds at 60 frames a second.
int Frames(double seconds) { return std::max(1, static_cast<int>(std::lround(seconds * 60.0))); }

// A missing, non-numeric or non-finite value gives the fallback, while a number outside the range
// is pulled to its nearest limit: a fillRate of 1.7 becomes 1.0, not the default.
double Num(const nlohmann::json& j, const char* key, double fallback, double lo, double hi) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return fallback;
    double v = it->get<double>();
    if (!std::isfinite(v)) return fallback;
    return std::clamp(v, lo, hi);
}

std::string Str(const nlohmann::json& j, const char* key, const std::string& fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// A unit id is an opaque key of the publisher's account: show only its end.
std::string MaskedUnit(const std::string& id) {
    // Showing the last four characters of so short an id would reveal all of it, so it is starred
    // throughout. A longer one such as "abcdef" becomes "**cdef".
    if (id.size() <= 4) return std::string(id.size(), '*');
    return std::string(id.size() - 4, '*') + id.substr(id.size() - 4);
}

}  // namespace

SimulatedAdNetworkSettings SimulatedAdNetworkSettings::Defaults() {
    SimulatedAdNetworkSettings s;
    s.networks = {
        {"Oakline Video", "oakline-rv-1", 0.75, 2.0, 14.0},
        {"Birchwood Exchange", "birchwood-rewarded", 0.6, 1.0, 9.0},
        {"Maple Reach", "maple-reach-video", 0.9, 0.3, 4.0},
    };
    return s;
}

SimulatedAdNetworkSettings SimulatedAdNetworkSettings::FromJson(const std::string& text) {
    SimulatedAdNetworkSettings s = Defaults();
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next test
    // catches together with valid JSON that is not an object.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Warning("AdNetwork settings do not parse; using the built-in networks");
        return s;
    }
    s.countryCode = Str(j, "countryCode", s.countryCode);
    s.initSeconds = Num(j, "initSeconds", s.initSeconds, 0.0, 60.0);
    s.loadSecondsMin = Num(j, "loadSecondsMin", s.loadSecondsMin, 0.0, 120.0);
    s.loadSecondsMax = Num(j, "loadSecondsMax", s.loadSecondsMax, 0.0, 120.0);
    // Each limit is read separately, so one given alone can cross the other's default:
    // loadSecondsMin 5 with the default maximum 1.5 becomes the range 1.5 to 5.
    if (s.loadSecondsMax < s.loadSecondsMin) std::swap(s.loadSecondsMin, s.loadSecondsMax);
    s.errorRate = Num(j, "errorRate", s.errorRate, 0.0, 1.0);
    // The limits keep the conversion from double within int's range; a fraction is cut off, so
    // 204.9 becomes 204.
    s.errorCode = static_cast<int>(Num(j, "errorCode", s.errorCode, -1e6, 1e6));
    s.errorMessage = Str(j, "errorMessage", s.errorMessage);
    s.expireSeconds = Num(j, "expireSeconds", s.expireSeconds, 0.0, 1e6);
    s.watchSeconds = Num(j, "watchSeconds", s.watchSeconds, 0.5, 600.0);
    s.clickRate = Num(j, "clickRate", s.clickRate, 0.0, 1.0);
    auto nets = j.find("networks");
    // An array replaces the built-in networks as a whole, and entries that are not objects or have
    // no name are dropped. Without an array the built-in ones stay.
    if (nets != j.end() && nets->is_array()) {
        std::vector<SimulatedNetwork> list;
        for (const auto& n : *nets) {
            if (!n.is_object()) continue;
            SimulatedNetwork net;
            net.name = Str(n, "name", "");
            if (net.name.empty()) continue;
            net.placement = Str(n, "placement", net.name);
            net.fillRate = Num(n, "fillRate", net.fillRate, 0.0, 1.0);
            net.cpmMin = Num(n, "cpmMin", net.cpmMin, 0.0, 1000.0);
            net.cpmMax = Num(n, "cpmMax", net.cpmMax, 0.0, 1000.0);
            if (net.cpmMax < net.cpmMin) std::swap(net.cpmMin, net.cpmMax);
            list.push_back(net);
        }
        s.networks = list;  // an empty list is a network that never fills
    }
    return s;
}

SimulatedAdNetworkSettings SimulatedAdNetworkSettings::Load() {
    auto text = Resources::LoadText("settings/AdNetwork.json");
    if (!text) return Defaults();
    return FromJson(*text);
}

// On false, out keeps the value it had.
bool ParseSimulatedPlayer(const std::string& text, SimulatedPlayer& out) {
    if (text == "watch") out = SimulatedPlayer::Watch;
    else if (text == "skip") out = SimulatedPlayer::Skip;
    else if (text == "nofill") out = SimulatedPlayer::NoFill;
    else return false;
    return true;
}

SimulatedAdMediationService::SimulatedAdMediationService(SimulatedAdNetworkSettings settings, SimulatedPlayer player)
    : settings_(std::move(settings)), player_(player) {
    // Frames rounds to whole frames and never goes below one: 0.3 seconds gives 18 frames, and 0
    // still gives 1.
    SetInitLatencyFrames(Frames(settings_.initSeconds));
    SetCountryCode(settings_.countryCode);
}

ScriptedLoad SimulatedAdMediationService::NextLoad(const std::string& adUnitId) {
    if (HasQueuedLoad()) return ScriptedAdMediationService::NextLoad(adUnitId);
    ScriptedLoad load;
    float t = Random::Value();
    // With the default range 0.4 to 1.5 and t = 0.5 this is 0.95 seconds, or 57 frames.
    load.latencyFrames = Frames(settings_.loadSecondsMin + (settings_.loadSecondsMax - settings_.loadSecondsMin) * t);
    // Zero has to bypass Frames, which would raise it to one frame.
    load.expireFrames = settings_.expireSeconds > 0.0 ? Frames(settings_.expireSeconds) : 0;
    // Decided after the latency is set, so even a load that never fills takes its time to fail.
    if (player_ == SimulatedPlayer::NoFill) {
        load.fill = false;
        return load;
    }
    if (Random::Value() < settings_.errorRate) {
        load.fill = false;
        load.errorCode = settings_.errorCode;
        load.errorMessage = settings_.errorMessage;
        return load;
    }
    // Every network bids (or not) on its own; the best bid under the ceiling wins.
    std::optional<double> ceiling = PriceCeiling(adUnitId);
    const SimulatedNetwork* winner = nullptr;
    double best = -1.0;
    for (const auto& net : settings_.networks) {
        // Both draws are made before the bid is tested, so a network uses two numbers whether it
        // bids or not and does not shift those of the networks after it.
        bool bids = Random::Value() < net.fillRate;
        double cpm = net.cpmMin + (net.cpmMax - net.cpmMin) * Random::Value();
        if (!bids) continue;
        // A missing or zero ceiling sets no limit, and a bid equal to the ceiling stays in. With a
        // ceiling of 5 and bids of 7, 4.5 and 2, the 7 is dropped and 4.5 wins.
        if (ceiling && *ceiling > 0.0 && cpm > *ceiling) continue;
        // On a tie the network listed earlier keeps the win. Since best starts below zero, a bid
        // of 0 can still win.
        if (cpm > best) {
            best = cpm;
            winner = &net;
        }
    }
    if (!winner) {
        load.fill = false;
        return load;  // 204 "No Fill"
    }
    load.fill = true;
    load.networkName = winner->name;
    load.networkPlacement = winner->placement;
    // The bid is a price per thousand impressions, so one video at 9 dollars earns 0.009.
    load.revenue = best / 1000.0;
    load.creativeId = fmt::format("{}-{:06d}", winner->placement, Random::Range(0, 1000000));
    return load;
}

ScriptedShow SimulatedAdMediationService::NextShow(const std::string& adUnitId) {
    if (HasQueuedShow()) return ScriptedAdMediationService::NextShow(adUnitId);
    ScriptedShow show;
    show.watchFrames = Frames(settings_.watchSeconds);
    show.closeEarly = player_ == SimulatedPlayer::Skip;
    show.click = Random::Value() < settings_.clickRate;
    // A skipped video runs for half its length but at most a second: 5 seconds gives 60 frames,
    // 0.5 seconds gives 15.
    if (show.closeEarly) show.watchFrames = Frames(std::min(1.0, settings_.watchSeconds / 2.0));
    return show;
}

std::vector<std::string> SimulatedAdMediationService::DebuggerLines() const {
    std::vector<std::string> lines;
    lines.push_back(fmt::format("Mediation debugger - SDK {} - country {}", IsInitialized() ? "started" : "not started",
                                CountryCode().empty() ? "?" : CountryCode()));
    for (const auto& unit : KnownUnits()) {
        auto ceiling = PriceCeiling(unit);
        lines.push_back(fmt::format("Rewarded unit {}: {}{}", MaskedUnit(unit), UnitState(unit),
                                    ceiling ? fmt::format(", ceiling {:g}", *ceiling) : std::string()));
    }
    for (const auto& net : settings_.networks)
        lines.push_back(fmt::format("Network {}: fill {:g}%, CPM {:g}-{:g}", net.name, net.fillRate * 100.0, net.cpmMin,
                                    net.cpmMax));
    return lines;
}

void SimulatedAdMediationService::ShowMediationDebugger() {
    ScriptedAdMediationService::ShowMediationDebugger();
    // Built once, so the log and the screen show the same lines; the screen handler is optional.
    auto lines = DebuggerLines();
    for (const auto& line : lines) Log::Info(line);
    if (onDebuggerScreen) onDebuggerScreen(lines);
}

}  // namespace engine
