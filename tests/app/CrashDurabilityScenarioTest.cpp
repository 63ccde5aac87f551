// The real program on a real data folder, killed with SIGKILL at random
// moments again and again: after every kill the store passes its integrity
// check, the save parses, and the progress on disk never falls behind what the
// program had announced as saved (the bot announces a level only after it
// has been flushed). A second copy on the same folder is refused.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/BurlApp.h"
#include "game/SaveData.h"
#include "support/BurlProgram.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

using burltest::TempDir;
using burltest::ReadFile;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizerBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitizerBuild = true;
#else
constexpr bool kSanitizerBuild = false;
#endif
#else
constexpr bool kSanitizerBuild = false;
#endif

int CountOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Starts burl headless with the bot on folder; its stderr goes to errFile.
pid_t StartBurl(const fs::path& folder, const fs::path& errFile, int seed) {
    return burltest::StartBurlProgram({"--headless", "--autoplay", "--remote-config", "none", "--seconds", "100000",
                                       "--seed", std::to_string(seed), "--data-dir", folder.string()},
                                      errFile);
}

struct StoreState {
    std::string integrity;
    bool hasSave = false;
    std::optional<SaveData> save;
};

StoreState ReadStore(const fs::path& db) {
    StoreState out;
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        out.integrity = h ? sqlite3_errmsg(h) : "cannot open";
        sqlite3_close(h);
        return out;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        out.integrity = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    else
        out.integrity = sqlite3_errmsg(h);
    sqlite3_finalize(st);
    if (sqlite3_prepare_v2(h, "SELECT value FROM prefs WHERE key = 'SaveData'", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
        out.hasSave = true;
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        out.save = SaveData::FromJson(text ? text : "");
    }
    sqlite3_finalize(st);
    sqlite3_close(h);
    return out;
}

TEST(CrashDurabilityScenario, KillNineAtRandomMomentsNeverLosesFlushedProgress) {
    TempDir dir{"burl-kill"};
    const fs::path db = dir.path / "prefs.db";
    const fs::path err = dir.path / "stderr.txt";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);

    // How long this machine takes to play the first level sets the range of
    // kill moments: from the start-up to about two levels in. A sanitizer
    // build plays a level in tens of seconds, too slow to see progress
    // between kills in the time allowed; it is killed early and often, and
    // still checked after every kill.
    const auto started = std::chrono::steady_clock::now();
    int onDisk = 0, maxKills = 24, minKills = 6, longestWaitMs = 3000;
    if (!kSanitizerBuild) {
        int levelMs = 0;
        pid_t pid = StartBurl(dir.path, err, 0);
        ASSERT_GT(pid, 0);
        while (CountOf(ReadFile(err), "Autoplay: level done (") == 0 && levelMs < 20000) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            levelMs += 10;
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        ASSERT_LT(levelMs, 20000) << "the bot did not finish a level: " << ReadFile(err);
        const StoreState first = ReadStore(db);
        ASSERT_EQ(first.integrity, "ok");
        ASSERT_TRUE(first.save);
        onDisk = first.save->GeneralLevelCount;
        longestWaitMs = std::max(300, 2 * levelMs);
    } else {
        maxKills = 10;
        minKills = 4;
    }
    const int atStart = onDisk;
    std::uniform_int_distribution<int> waitMs(20, longestWaitMs);

    // One run killed after waitFor (or, with untilLevelDone, once the bot has
    // announced a level), then the store checked as a player's next launch
    // would find it.
    int kills = 0, announced = 0;
    auto killOnce = [&](int waitForMs, bool untilLevelDone) {
        pid_t pid = StartBurl(dir.path, err, kills + 1);
        ASSERT_GT(pid, 0);
        if (untilLevelDone) {
            for (int waited = 0; waited < 30000 && CountOf(ReadFile(err), "Autoplay: level done (") == 0; waited += 10)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(waitForMs));
        }
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "burl ended on its own: " << ReadFile(err);
        ++kills;
        SCOPED_TRACE("kill " + std::to_string(kills));

        const int levelsThisRun = CountOf(ReadFile(err), "Autoplay: level done (");
        announced = onDisk + levelsThisRun;
        if (!fs::exists(db)) {
            EXPECT_EQ(levelsThisRun, 0);
            return;
        }
        StoreState s = ReadStore(db);
        ASSERT_EQ(s.integrity, "ok");
        if (!s.hasSave) {
            EXPECT_EQ(onDisk, 0);
            EXPECT_EQ(levelsThisRun, 0);
            return;
        }
        ASSERT_TRUE(s.save) << "the stored save does not parse";
        EXPECT_GE(s.save->GeneralLevelCount, onDisk) << "progress went back";
        EXPECT_GE(s.save->GeneralLevelCount, announced) << "a level announced as saved is missing";
        onDisk = s.save->GeneralLevelCount;
        for (auto& e : fs::directory_iterator(dir.path))
            EXPECT_EQ(e.path().filename().string().find(".corrupt-"), std::string::npos) << e.path();
    };

    const auto budget = std::chrono::seconds(40);
    while (kills < maxKills && std::chrono::steady_clock::now() - started < budget) {
        killOnce(waitMs(rng), false);
        if (testing::Test::HasFatalFailure()) return;
    }
    // On a busy machine every random moment may fall before the bot's first
    // level: one last run is killed just after a level is announced, so the
    // check always sees progress made between kills.
    if (!kSanitizerBuild && onDisk == atStart) {
        killOnce(0, true);
        if (testing::Test::HasFatalFailure()) return;
    }
    EXPECT_GE(kills, minKills);
    if (!kSanitizerBuild) {
        EXPECT_GT(onDisk, atStart) << "no level was finished between kills; the check saw no progress";
    }
}

TEST(CrashDurabilityScenario, ASecondCopyOnTheSameDataFolderIsRefused) {
    TempDir dir{"burl-kill"};
    pid_t first = StartBurl(dir.path, dir.path / "first.txt", 1);
    ASSERT_GT(first, 0);
    // Wait until the first copy has taken the folder.
    const auto lockFile = dir.path / "burl.lock";
    for (int i = 0; i < 200 && ReadFile(lockFile) != std::to_string(first) + "\n"; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(ReadFile(lockFile), std::to_string(first) + "\n");

    pid_t second = StartBurl(dir.path, dir.path / "second.txt", 2);
    ASSERT_GT(second, 0);
    int status = 0;
    ASSERT_EQ(waitpid(second, &status, 0), second);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), burl::kExitFolderInUse);
    EXPECT_EQ(ReadFile(dir.path / "second.txt"),
              "[error] Another copy of Burl (process " + std::to_string(first) + ") is already using the data folder " +
                  dir.path.string() + "; this copy stops so the two cannot overwrite each other's progress\n");
    // The first copy's log was not rotated away by the second.
    EXPECT_FALSE(fs::exists(dir.path / "burl.log.1"));

    kill(first, SIGKILL);
    ASSERT_EQ(waitpid(first, &status, 0), first);
    // Once the first is gone the folder is free again.
    pid_t third = StartBurl(dir.path, dir.path / "third.txt", 3);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(third, SIGKILL);
    ASSERT_EQ(waitpid(third, &status, 0), third);
    EXPECT_TRUE(WIFSIGNALED(status)) << ReadFile(dir.path / "third.txt");
}

}  // namespace
