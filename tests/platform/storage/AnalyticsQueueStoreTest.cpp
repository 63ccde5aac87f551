// The analytics queue file gives its space back once it drains, and keeps
// every earlier damaged file it sets aside.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sqlite3.h>

#include "platform/storage/AnalyticsQueueStore.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using engine::AnalyticsQueueStore;

namespace {

std::string Body(int n) { return "{\"id\":\"" + std::to_string(n) + "\",\"pad\":\"" + std::string(1000, 'p') + "\"}"; }

TEST(AnalyticsQueueStoreTest, TheFileShrinksOnceTheQueueDrains) {
    burltest::TempDir dir{"burl-queue"};
    AnalyticsQueueStore::Options o;
    o.path = dir.path / "analytics-queue.db";
    AnalyticsQueueStore store(o);
    ASSERT_TRUE(store.IsPersistent());
    constexpr int kEvents = 2000;
    for (int i = 0; i < kEvents; ++i) store.Add("id" + std::to_string(i), Body(i));
    const auto full = store.FileBytes();
    EXPECT_GT(full, 2u << 20);
    // Sent in batches of 100, as the collector takes them.
    while (store.Count() > 0) {
        auto rows = store.Peek(100);
        store.Remove(rows);
        if (store.Count() > 0) EXPECT_GT(store.FileBytes(), 0u);
    }
    EXPECT_LT(store.FileBytes(), 64u * 1024u) << "of " << full;
    // And it is still a working queue.
    store.Add("later", Body(-1));
    EXPECT_EQ(store.Peek(10).size(), 1u);
}

// A file an older run left big and empty is compacted when it is opened.
TEST(AnalyticsQueueStoreTest, AnEmptyButBigFileIsCompactedAtOpen) {
    burltest::TempDir dir{"burl-queue"};
    const fs::path path = dir.path / "analytics-queue.db";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db,
                 "CREATE TABLE queue (seq INTEGER PRIMARY KEY AUTOINCREMENT, id TEXT NOT NULL UNIQUE, body TEXT NOT "
                 "NULL);"
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 6546) "
                 "INSERT INTO queue (id, body) SELECT 'id' || i, '{\"pad\":\"' || printf('%.300c', 'p') || '\"}' FROM n;"
                 "DELETE FROM queue;",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ASSERT_GT(fs::file_size(path), 2u << 20);
    AnalyticsQueueStore::Options o;
    o.path = path;
    AnalyticsQueueStore store(o);
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.Count(), 0);
    EXPECT_LT(store.FileBytes(), 64u * 1024u);
}

TEST(AnalyticsQueueStoreTest, EachDamagedFileGetsANameOfItsOwn) {
    burltest::TempDir dir{"burl-queue"};
    AnalyticsQueueStore::Options o;
    o.path = dir.path / "analytics-queue.db";
    std::vector<fs::path> asides;
    for (int i = 0; i < 3; ++i) {
        { std::ofstream(o.path) << "damaged " << i << "\n" << std::string(4096, 'x'); }
        AnalyticsQueueStore store(o);
        EXPECT_TRUE(store.IsPersistent());
        asides.push_back(store.setAsidePath());
    }
    // Within the same second, too: three files, each with its own text.
    for (int i = 0; i < 3; ++i) {
        std::ifstream in(asides[i]);
        std::string first;
        std::getline(in, first);
        EXPECT_EQ(first, "damaged " + std::to_string(i)) << asides[i];
    }
}

}  // namespace
