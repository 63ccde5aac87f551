/*
 * Turns a recorder's tally, the frame count and the wall time into one JSON object on a single
 * line.
 */
#include "app/RunSummary.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "app/RunRecorder.h"

namespace burl {

std::string RunSummaryJson(const RunRecorder& recorder, long long frames, double wallSeconds) {
    const RunRecorder::Tally& t = recorder.tally();
    nlohmann::ordered_json j;
    j["levels"] = {{"finished", t.LevelsFinished()},
                   {"general", t.generalLevels},
                   {"premium", t.premiumLevels},
                   {"order", t.orderLevels}};
    // Coins() reads the balance at the moment of the call and gives 0 without game data; the other
    // three come from the tally.
    j["coins"] = {{"start", t.coinsAtStart}, {"end", recorder.Coins()}, {"earned", t.coinsEarned}, {"spent", t.coinsSpent}};
    j["chestRoomVisits"] = t.chestRoomVisits;
    j["chestsOpened"] = t.chestsOpened;
    j["sprayCansEarned"] = t.sprayCansEarned;
    j["videosWatched"] = t.videosWatched;
    // Started as an object so that a run without any state prints {} and not null.
    nlohmann::ordered_json states = nlohmann::ordered_json::object();
    for (const auto& [name, count] : t.statesVisited) states[name] = count;
    j["statesVisited"] = states;
    j["frames"] = frames;
    // Rounded to milliseconds: 12.34567 becomes 12346 / 1000 = 12.346.
    j["wallSeconds"] = std::round(wallSeconds * 1000.0) / 1000.0;
    return j.dump();
}

}  // namespace burl
