/*
 * Copies a recorder's tally, its present coin balance and two figures from the caller into an
 * ordered JSON object, whose keys are written in the order they are assigned here.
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
    // The end balance is read at the time of the call and is 0 when the recorder has no game data;
    // the other three come from the tally.
    j["coins"] = {{"start", t.coinsAtStart}, {"end", recorder.Coins()}, {"earned", t.coinsEarned}, {"spent", t.coinsSpent}};
    j["chestRoomVisits"] = t.chestRoomVisits;
    j["chestsOpened"] = t.chestsOpened;
    j["sprayCansEarned"] = t.sprayCansEarned;
    j["videosWatched"] = t.videosWatched;
    // Made an object explicitly so that an empty map prints as {} and not as null.
    nlohmann::ordered_json byPlacement = nlohmann::ordered_json::object();
    for (const auto& [placement, count] : t.videosByPlacement) byPlacement[placement] = count;
    j["videosByPlacement"] = byPlacement;
    nlohmann::ordered_json states = nlohmann::ordered_json::object();
    for (const auto& [name, count] : t.statesVisited) states[name] = count;
    j["statesVisited"] = states;
    // Milliseconds of processor time to the microsecond, per state and for the slowest
    // frames of the run (their parts on the wall clock).
    auto ms = [](double seconds) { return std::round(seconds * 1e6) / 1000.0; };
    nlohmann::ordered_json costs = nlohmann::ordered_json::object();
    // As an example of the rounding, 0.0166667 s becomes 16667 microseconds and is written as
    // 16.667.
    for (const auto& [name, tally] : t.frameCosts)
        costs[name] = {{"frames", tally.frames()},
                       {"p50", ms(tally.Percentile(0.5))},
                       {"p99", ms(tally.Percentile(0.99))},
                       {"max", ms(tally.max())}};
    j["frameMs"] = costs;
    // An explicit array prints as [] when no frame was kept; the entries stay in the tally's
    // order.
    nlohmann::ordered_json slowest = nlohmann::ordered_json::array();
    for (const auto& f : t.slowestFrames)
        slowest.push_back({{"frame", f.frame},
                           {"state", f.state},
                           {"ms", ms(f.cost.cpu)},
                           {"logic", ms(f.cost.logic)},
                           {"layout", ms(f.cost.layout)},
                           {"draw", ms(f.cost.draw)}});
    j["slowestFrames"] = slowest;
    j["frames"] = frames;
    j["wallSeconds"] = std::round(wallSeconds * 1000.0) / 1000.0;
    // Without an indent argument, dump puts everything on one line.
    return j.dump();
}

}  // namespace burl
