// A long seeded run of the program, as the analytics dashboard sees it: sixty
// levels, each finished, most of them different pieces, the general levels in
// the authored order until it ends, and the customers' orders going round.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/BurlProgram.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// The shipped catalogue's level ids by kind, general ones in the authored order.
std::map<std::string, std::vector<int>> ShippedLevelIds() {
    const fs::path levels = fs::path(BURL_SOURCE_DIR) / "content" / "levels";
    const Json index = Json::parse(burltest::ReadFile(levels / "index.json"));
    std::map<std::string, std::vector<int>> ids;
    for (const char* kind : {"general", "premium", "order"})
        for (const auto& file : index.at(kind))
            ids[kind].push_back(Json::parse(burltest::ReadFile(levels / file.get<std::string>())).at("levelId").get<int>());
    return ids;
}

struct Played {
    int id = 0;
    bool random = false;
};

// One entry per painted level, from the dashboard's level_start events.
std::vector<Played> PaintedLevels(const fs::path& analytics) {
    std::vector<Played> out;
    std::ifstream in(analytics);
    std::string line;
    while (std::getline(in, line)) {
        const Json event = Json::parse(line);
        if (event.value("name", "") != "level_start") continue;
        std::map<std::string, Json> params;
        for (const auto& p : event.at("params")) params[p.at("name").get<std::string>()] = p.at("value");
        if (params["level_type"] != "PaintingLevel") continue;
        out.push_back({std::stoi(params["level_name"].get<std::string>()), params["level_random"] == "True"});
    }
    return out;
}

TEST(LongRunScenario, SixtyLevelsMeetFiftyPiecesAndTheOrdersGoRound) {
    const auto shipped = ShippedLevelIds();
    const std::vector<int>& general = shipped.at("general");
    const std::set<int> orders(shipped.at("order").begin(), shipped.at("order").end());

    burltest::TempDir dir{"burl-long-run"};
    const fs::path out = dir.path / "out.txt";
    const int status = burltest::RunBurlProgram({"--headless", "--autoplay", "--levels", "60", "--seed", "1",
                                                 "--data-dir", dir.path.string()},
                                                out, 600);
    const std::string printed = burltest::ReadFile(out);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << printed.substr(printed.size() > 3000 ? printed.size() - 3000 : 0);
    // The run's summary: every level finished.
    const auto summaryAt = printed.find("{\"levels\":");
    ASSERT_NE(summaryAt, std::string::npos);
    const Json summary = Json::parse(printed.substr(summaryAt, printed.find('\n', summaryAt) - summaryAt));
    EXPECT_EQ(summary["levels"]["finished"], 60);

    const std::vector<Played> played = PaintedLevels(dir.path / "analytics.jsonl");
    ASSERT_EQ(played.size(), 60u);
    std::set<int> distinct, distinctOrders;
    std::vector<int> generalPlayed;
    for (const Played& p : played) {
        distinct.insert(p.id);
        if (orders.count(p.id)) distinctOrders.insert(p.id);
        if (std::find(general.begin(), general.end(), p.id) != general.end()) generalPlayed.push_back(p.id);
    }
    EXPECT_GE(distinct.size(), 50u);
    EXPECT_GE(distinctOrders.size(), 5u);
    // The general levels come in the authored order, none twice and none drawn at random, until it ends.
    const std::size_t authored = std::min(generalPlayed.size(), general.size());
    EXPECT_EQ(std::vector<int>(generalPlayed.begin(), generalPlayed.begin() + authored),
              std::vector<int>(general.begin(), general.begin() + authored));
    int randomBeforeTheEnd = 0;
    std::size_t generalSeen = 0;
    for (const Played& p : played) {
        if (std::find(general.begin(), general.end(), p.id) != general.end()) ++generalSeen;
        if (generalSeen < general.size() && p.random) ++randomBeforeTheEnd;
    }
    EXPECT_EQ(randomBeforeTheEnd, 0);
}

}  // namespace
