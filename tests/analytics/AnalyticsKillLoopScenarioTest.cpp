// The real program sending to a collector that refuses about half of the
// batches, killed with SIGKILL at random moments while its queue is being
// flushed, then run once more to the end against a collector that takes
// everything: every event reaches the collector, and within one run no event
// is acknowledged twice.
//
// Which events the program generated is read from two places, both of which
// can only hold ids the program really made:
// - every id the collector was offered in any batch, refused or not (each run
//   gets its own collector, stopped only after the kill, so a batch still in
//   flight at the kill is counted with its own run);
// - every id left in the program's queue file after each kill.
// An event the program deletes from its queue before the collector has taken
// it was offered in a refused batch (or was seen queued), and is then missing
// from the store at the end. Events that never reached the queue file before
// a kill cannot be seen this way; they were never promised to anyone.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackCollector.h"
#include "platform/services/AnalyticsHttpBackend.h"
#include "support/BurlProgram.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

using burltest::ReadFile;
using burltest::TempDir;

namespace {

// Ids in the queue file, read without touching it; empty when there is none.
std::vector<std::string> QueuedIds(const fs::path& file) {
    std::vector<std::string> ids;
    if (!fs::exists(file)) return ids;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open the queue: " << (db ? sqlite3_errmsg(db) : "");
        sqlite3_close(db);
        return ids;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT id FROM queue", -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) ids.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    } else if (std::string(sqlite3_errmsg(db)).find("no such table") == std::string::npos) {
        ADD_FAILURE() << "cannot read the queue: " << sqlite3_errmsg(db);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return ids;
}

// No id in batches acknowledged by one collector (that is, in one run) more than once.
void ExpectNoneAcceptedTwice(const std::vector<std::string>& accepted) {
    std::map<std::string, int> n;
    for (const auto& id : accepted) ++n[id];
    std::vector<std::string> twice;
    for (const auto& [id, count] : n)
        if (count > 1) twice.push_back(id);
    EXPECT_TRUE(twice.empty()) << twice.size() << " events acknowledged twice in one run, e.g. " << twice.front();
}

std::vector<std::string> BurlArgs(const fs::path& data, const std::string& url, int seed, const char* seconds) {
    return {"--headless", "--autoplay", "--remote-config", "none", "--seconds", seconds, "--seed",
            std::to_string(seed), "--data-dir", data.string(), "--analytics-url", url};
}

TEST(AnalyticsKillLoopScenario, KillNineWhileAFlakyCollectorTakesBatchesLosesNoEvent) {
    TempDir dir{"burl-killloop"};
    const fs::path data = dir.path / "data";
    const fs::path store = dir.path / "store.jsonl";
    const fs::path queueFile = data / engine::AnalyticsHttpBackend::kQueueFileName;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> extraMs(0, 2000);

    std::set<std::string> generated;
    int kills = 0, refusedBatches = 0, queuedAtKills = 0;
    long long acceptedWhileKilled = 0;
    const auto started = std::chrono::steady_clock::now();
    // Eight kills, or more while the loop has not yet seen a refused batch, an
    // accepted one and events left queued at a kill (the draws are random).
    const int maxKills = 8, minKills = 4;
    auto seenEnough = [&] { return refusedBatches > 0 && acceptedWhileKilled > 0 && queuedAtKills > 0; };
    while ((kills < maxKills || !seenEnough()) &&
           std::chrono::steady_clock::now() - started < std::chrono::seconds(25)) {
        analyticstest::CollectorOptions o{store};
        o.failPercent = 50;
        o.failSeed = static_cast<unsigned>(rng());
        analyticstest::InProcessCollector collector(o);
        ASSERT_GT(collector.port(), 0);
        const fs::path err = dir.path / ("run" + std::to_string(kills + 1) + ".txt");
        pid_t pid = burltest::StartBurlProgram(BurlArgs(data, collector.Url(), kills + 1, "100000"), err);
        ASSERT_GT(pid, 0);
        // The kill falls while batches are going out: after the first one has
        // arrived, at a random moment up to about two back-off steps later.
        for (int i = 0; i < 3000 && collector.Batches() == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(extraMs(rng)));
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "burl ended on its own: " << ReadFile(err);
        ++kills;
        SCOPED_TRACE("kill " + std::to_string(kills));
        collector.Stop();
        ASSERT_GT(collector.Batches(), 0) << "no batch arrived before the kill: " << ReadFile(err);

        for (const auto& id : collector.OfferedIds()) generated.insert(id);
        const auto queued = QueuedIds(queueFile);
        for (const auto& id : queued) generated.insert(id);
        queuedAtKills += static_cast<int>(queued.size());
        refusedBatches += collector.Failed();
        acceptedWhileKilled += static_cast<long long>(collector.AcceptedIds().size());
        ExpectNoneAcceptedTwice(collector.AcceptedIds());
    }
    EXPECT_GE(kills, minKills);
    EXPECT_GT(refusedBatches, 0);
    EXPECT_GT(acceptedWhileKilled, 0);
    EXPECT_GT(queuedAtKills, 0);

    // The last run plays a little and ends on its own, delivering what waits.
    {
        analyticstest::InProcessCollector collector(analyticstest::CollectorOptions{store});
        const fs::path err = dir.path / "last.txt";
        const int status = burltest::RunBurlProgram(BurlArgs(data, collector.Url(), 99, "5"), err, 60);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(err);
        collector.Stop();
        for (const auto& id : collector.OfferedIds()) generated.insert(id);
        ExpectNoneAcceptedTwice(collector.AcceptedIds());
        EXPECT_EQ(collector.Failed(), 0);
    }
    const auto left = QueuedIds(queueFile);
    EXPECT_TRUE(left.empty()) << left.size() << " events still queued after the last run";
    for (const auto& id : left) generated.insert(id);

    std::set<std::string> stored;
    for (const auto& e : analyticstest::ReadStore(store)) stored.insert(e.at("id").get<std::string>());
    std::vector<std::string> lost;
    for (const auto& id : generated)
        if (!stored.count(id)) lost.push_back(id);
    EXPECT_TRUE(lost.empty()) << lost.size() << " of " << generated.size() << " events never reached the collector, e.g. "
                              << lost.front();
    // Everything the collector holds was generated by the program (and seen here).
    EXPECT_EQ(stored.size(), generated.size());
}

}  // namespace
