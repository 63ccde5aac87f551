/*
 * Tests the Prefs facade and the SQLite store behind it. PrefsBackendTest runs the same cases on
 * the memory and SQLite backends through the global Prefs, saving and reopening to show what
 * lasts. SqlitePrefsTest mostly builds stores directly on a temporary folder and covers what can
 * happen to the file: a killed process, a refused flush, garbage, a wrong table, bad rows and an
 * unusable folder. Changes stay pending in the store until Save writes them. Backend, clock and
 * log sinks are global, so the fixtures put them back after each test.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/storage/MemoryPrefsBackend.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/SqlitePrefsBackend.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using engine::Prefs;
using engine::PrefValue;
using engine::SqlitePrefsBackend;

using burltest::TempDir;
using burltest::ReadFile;

namespace {

// Directory order is unspecified, so the result is sorted to make it repeatable.
std::vector<fs::path> SetAsideFiles(const fs::path& dir) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        if (name.rfind("prefs.db.corrupt-", 0) == 0) out.push_back(e.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Runs the facade against each backend; the SQLite one is reopened from disk
// before reads where the test says so, to prove the values went through the file.
class PrefsBackendTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override { Reopen(); }
    void TearDown() override { Prefs::SetBackend(nullptr); }
    // The memory backend has no file, so the same object is put back and its values remain. For
    // SQLite a new object is built on the same folder and can know only what was saved.
    void Reopen() {
        if (GetParam() == "memory") {
            if (!memory_) memory_ = std::make_shared<engine::MemoryPrefsBackend>();
            Prefs::SetBackend(memory_);
        } else {
            Prefs::SetBackend(nullptr);  // close the file before opening it again
            Prefs::SetBackend(std::make_shared<SqlitePrefsBackend>(dir_.path));
        }
    }
    void SaveAndReopen() {
        // A failed ASSERT leaves only this helper, so the calling test carries on without the
        // reopen.
        ASSERT_TRUE(Prefs::Save());
        Reopen();
    }
    TempDir dir_{"burl-prefs"};
    std::shared_ptr<engine::MemoryPrefsBackend> memory_;
};

TEST_P(PrefsBackendTest, TypesDefaultsAndMismatchedReads) {
    Prefs::SetInt("coins", 1250);
    Prefs::SetFloat("radius", 0.185f);
    Prefs::SetString("SaveData", "{\"level\":4}");
    SaveAndReopen();

    // The defaults differ from the stored values, so a lost key cannot pass unnoticed.
    EXPECT_EQ(Prefs::GetInt("coins", -1), 1250);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("radius", -1.f), 0.185f);
    EXPECT_EQ(Prefs::GetString("SaveData", "none"), "{\"level\":4}");

    // Missing keys and keys of another type give the caller's default.
    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        const char* asString;
    };
    // Each row gives the expected result for all three getters. Numbers are not converted between
    // types: "coins" holds 1250, yet reading it as a float gives the default 2.5.
    const Case cases[] = {
        {"missing", 7, 2.5f, "dflt"},
        {"coins", 1250, 2.5f, "dflt"},
        {"radius", 7, 0.185f, "dflt"},
        {"SaveData", 7, 2.5f, "{\"level\":4}"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Prefs::GetInt(c.key, 7), c.asInt);
        EXPECT_FLOAT_EQ(Prefs::GetFloat(c.key, 2.5f), c.asFloat);
        EXPECT_EQ(Prefs::GetString(c.key, "dflt"), c.asString);
    }
    EXPECT_EQ(Prefs::GetInt("missing"), 0);
    EXPECT_EQ(Prefs::GetString("missing"), "");
    EXPECT_TRUE(Prefs::HasKey("coins"));
    EXPECT_FALSE(Prefs::HasKey("missing"));
}

TEST_P(PrefsBackendTest, OverwriteReplacesValueAndType) {
    Prefs::SetInt("cons", 1);
    Prefs::SetInt("cons", -1);
    Prefs::SetFloat("Sound", 1.0f);
    // The key changes from float to string before any save, so the last write has to replace the
    // type along with the value.
    Prefs::SetString("Sound", "on");
    SaveAndReopen();
    EXPECT_EQ(Prefs::GetInt("cons"), -1);
    EXPECT_EQ(Prefs::GetString("Sound"), "on");
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Sound", 9.f), 9.f);
    ASSERT_TRUE(Prefs::Get("Sound").has_value());
    EXPECT_EQ(Prefs::Get("Sound")->type, engine::PrefType::String);
}

TEST_P(PrefsBackendTest, DeleteKeyAndDeleteAll) {
    Prefs::SetInt("a", 1);
    Prefs::SetInt("b", 2);
    Prefs::SetInt("c", 3);
    SaveAndReopen();
    Prefs::DeleteKey("b");
    // Deleting a key that does not exist is allowed and must not disturb the save that follows.
    Prefs::DeleteKey("never-there");
    EXPECT_FALSE(Prefs::HasKey("b"));  // visible before the flush
    SaveAndReopen();
    EXPECT_TRUE(Prefs::HasKey("a"));
    EXPECT_FALSE(Prefs::HasKey("b"));
    EXPECT_EQ(Prefs::GetInt("b", 42), 42);

    Prefs::DeleteAll();
    // The flush has to keep this order. Clearing the table after the writes would lose "after" as
    // well.
    Prefs::SetInt("after", 5);  // written after DeleteAll in the same flush
    SaveAndReopen();
    ASSERT_EQ(Prefs::Entries().size(), 1u);
    EXPECT_EQ(Prefs::GetInt("after"), 5);
}

TEST_P(PrefsBackendTest, KeysAndValuesFromOutsideAreStoredVerbatim) {
    // Quotes, SQL fragments, wildcards, UTF-8, an embedded NUL and the empty string are all legal
    // keys. The NUL text is given its length of 10 so that the part after the NUL is kept.
    const std::vector<std::string> texts = {
        "it's",
        "\"quoted\"",
        "'); DROP TABLE prefs; --",
        "x' OR '1'='1",
        "%_*?[]",
        "K\xC3\xB6ln \xE2\x9C\x93",
        std::string("nul\0inside", 10),
        "",
        "line\nbreak",
    };
    // This row would disappear if the DROP TABLE text were ever run as SQL.
    Prefs::SetInt("guard", 99);
    for (size_t i = 0; i < texts.size(); ++i) {
        // Each text serves once as a key and once as a value: text i stores text i + 1, and the
        // last one stores the first.
        Prefs::SetString(texts[i], texts[(i + 1) % texts.size()]);
    }
    SaveAndReopen();
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(Prefs::HasKey(texts[i]));
        EXPECT_EQ(Prefs::GetString(texts[i], "<missing>"), texts[(i + 1) % texts.size()]);
    }
    EXPECT_EQ(Prefs::GetInt("guard"), 99);
    EXPECT_EQ(Prefs::Entries().size(), texts.size() + 1);
    // Pasted into a DELETE statement, this key would make the condition true for every row. The
    // count afterwards shows that exactly one row went.
    Prefs::DeleteKey("x' OR '1'='1");
    SaveAndReopen();
    EXPECT_EQ(Prefs::Entries().size(), texts.size());  // only that one key went
}

TEST_P(PrefsBackendTest, JsonDumpHasEveryKeyWithItsType) {
    Prefs::SetInt("Level_Count", 12);
    Prefs::SetFloat("digger_highest_rewarded_cpm", 0.1f);
    Prefs::SetString("Kelm.AppVersion", "0.1.0");
    // These bytes are not valid UTF-8. The dump must still parse and hold a string for the key,
    // whose content is left open.
    Prefs::SetString("bad-utf8", "\xFF\xFE");
    SaveAndReopen();
    std::string text = Prefs::ToJson();
    auto j = nlohmann::json::parse(text);
    ASSERT_TRUE(j.is_object());
    EXPECT_EQ(j.size(), 4u);
    EXPECT_TRUE(j["Level_Count"].is_number_integer());
    EXPECT_EQ(j["Level_Count"], 12);
    EXPECT_EQ(j["Kelm.AppVersion"], "0.1.0");
    EXPECT_TRUE(j["bad-utf8"].is_string());
    // The raw text is searched because the parsed number would not show how it was written.
    // Widened to double, 0.1f would print as 0.10000000149.
    EXPECT_NE(text.find("\"digger_highest_rewarded_cpm\":0.1"), std::string::npos) << text;
    // Keys come out sorted.
    EXPECT_LT(text.find("Kelm.AppVersion"), text.find("Level_Count"));
}

// The parameter doubles as the test name suffix and as the text Reopen compares, so a new backend
// needs its own branch there; any name but "memory" gets SQLite.
INSTANTIATE_TEST_SUITE_P(Backends, PrefsBackendTest, ::testing::Values("memory", "sqlite"),
                         [](const auto& info) { return info.param; });

class SqlitePrefsTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::AddSink(log_); }
    // Some tests install a manual clock or a global backend, and both would otherwise leak into
    // the next test.
    void TearDown() override {
        engine::Log::RemoveSink(log_);
        engine::Time::SetClock(nullptr);
        Prefs::SetBackend(nullptr);
    }
    bool LoggedError() const {
        for (auto& l : log_->Lines())
            if (l.type == engine::LogType::Error) return true;
        return false;
    }
    TempDir dir_{"burl-prefs"};
    std::shared_ptr<engine::CaptureLogSink> log_ = std::make_shared<engine::CaptureLogSink>();
};

TEST_F(SqlitePrefsTest, ValuesKeepTheirExactBitsAcrossReopen) {
    // The list covers a fraction with no exact binary form, negative zero, a subnormal, the
    // largest float and infinity.
    const float floats[] = {0.1f, -0.0f, 1e-38f, 3.4028235e38f, std::numeric_limits<float>::infinity()};
    {
        SqlitePrefsBackend store(dir_.path);
        ASSERT_TRUE(store.IsPersistent());
        store.Set("min", PrefValue::Int(std::numeric_limits<int>::min()));
        store.Set("max", PrefValue::Int(std::numeric_limits<int>::max()));
        for (size_t i = 0; i < std::size(floats); ++i) store.Set("f" + std::to_string(i), PrefValue::Float(floats[i]));
        // NaN is kept out of the list because it never compares equal, not even to itself.
        store.Set("nan", PrefValue::Float(std::numeric_limits<float>::quiet_NaN()));
        // At 200000 bytes the value exceeds SQLite's largest page size of 65536, so it has to span
        // several pages.
        store.Set("big", PrefValue::String(std::string(200000, 'w')));
        ASSERT_TRUE(store.Save());
    }
    // The first store went out of scope above, so these values can come only from the file.
    SqlitePrefsBackend store(dir_.path);
    EXPECT_EQ(store.Get("min")->intValue, std::numeric_limits<int>::min());
    EXPECT_EQ(store.Get("max")->intValue, std::numeric_limits<int>::max());
    for (size_t i = 0; i < std::size(floats); ++i) {
        auto v = store.Get("f" + std::to_string(i));
        ASSERT_TRUE(v);
        EXPECT_EQ(v->type, engine::PrefType::Float);
        // Negative zero equals zero under ==, so the sign is checked separately.
        EXPECT_EQ(std::signbit(v->floatValue), std::signbit(floats[i]));
        EXPECT_EQ(v->floatValue, floats[i]);
    }
    ASSERT_TRUE(store.Get("nan"));
    EXPECT_TRUE(std::isnan(store.Get("nan")->floatValue));
    EXPECT_EQ(store.Get("big")->stringValue.size(), 200000u);
    EXPECT_FALSE(LoggedError());
}

// The child writes, flushes and is killed at once; whatever Save() promised
// must be on disk, and nothing written after it.
TEST_F(SqlitePrefsTest, FlushSurvivesKillNineAndLaterWritesDoNot) {
    {
        // The seeding store is closed before the fork, because an SQLite connection must not be
        // carried into a child process.
        SqlitePrefsBackend seed(dir_.path);
        seed.Set("keep", PrefValue::Int(1));
        seed.Set("doomed", PrefValue::String("still here"));
        ASSERT_TRUE(seed.Save());
    }
    pid_t pid = fork();
    ASSERT_NE(pid, -1);
    if (pid == 0) {
        Prefs::SetBackend(std::make_shared<SqlitePrefsBackend>(dir_.path));
        Prefs::SetInt("keep", 2);
        Prefs::SetFloat("speed", 1.5f);
        Prefs::SetString("SaveData", "{\"CurrentLevel\":7}");
        // The child leaves with _exit so that it does not run the parent's exit handlers. Code 3
        // means the save failed, and 4 below means the kill did not work.
        if (!Prefs::Save()) _exit(3);
        // After the flush: none of this may reach the file.
        Prefs::SetInt("keep", 3);
        Prefs::SetInt("unsaved", 1);
        Prefs::DeleteKey("doomed");
        // SIGKILL cannot be caught and runs no destructors, so the backend gets no chance to save
        // on the way out.
        raise(SIGKILL);
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // Ending by signal proves the child got past Save; an ordinary exit would show one of its
    // codes here.
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    SqlitePrefsBackend store(dir_.path);
    ASSERT_TRUE(store.IsPersistent());
    // 2 was saved and 3 was only pending, so 2 is what the file must hold.
    EXPECT_EQ(store.Get("keep"), PrefValue::Int(2));
    EXPECT_EQ(store.Get("speed"), PrefValue::Float(1.5f));
    EXPECT_EQ(store.Get("SaveData"), PrefValue::String("{\"CurrentLevel\":7}"));
    EXPECT_FALSE(store.Has("unsaved"));
    EXPECT_EQ(store.Get("doomed"), PrefValue::String("still here"));
    EXPECT_FALSE(LoggedError());
}

// A flush that fails half-way leaves the file as it was, and keeps the writes
// so the next Save can land them.
TEST_F(SqlitePrefsTest, FailedFlushLandsNothingAndRetries) {
    SqlitePrefsBackend store(dir_.path);
    store.Set("before", PrefValue::Int(1));
    ASSERT_TRUE(store.Save());

    sqlite3* other = nullptr;
    // A second connection plants a trigger in the same file, which makes one insert fail in the
    // middle of the flush.
    ASSERT_EQ(sqlite3_open((dir_.path / "prefs.db").c_str(), &other), SQLITE_OK);
    // Writes are flushed in key order: "a" lands before "poison" fails.
    ASSERT_EQ(sqlite3_exec(other,
                           "CREATE TRIGGER no_poison BEFORE INSERT ON prefs WHEN NEW.key = 'poison' "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    store.Set("a", PrefValue::Int(1));
    store.Set("poison", PrefValue::Int(2));
    store.Set("z", PrefValue::Int(3));
    // The delete belongs to the same flush, so it has to be undone together with "a".
    store.Delete("before");
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(LoggedError());
    EXPECT_TRUE(store.HasPendingChanges());
    {
        // A separate store reads the file itself; asking the first one would show its pending
        // changes instead.
        SqlitePrefsBackend reader(dir_.path);
        EXPECT_TRUE(reader.Has("before"));
        EXPECT_FALSE(reader.Has("a"));
        EXPECT_FALSE(reader.Has("z"));
    }
    ASSERT_EQ(sqlite3_exec(other, "DROP TRIGGER no_poison", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // Nothing is set again before this call, so the four changes can come only from what the
    // failed Save kept.
    EXPECT_TRUE(store.Save());
    SqlitePrefsBackend reader(dir_.path);
    EXPECT_FALSE(reader.Has("before"));
    EXPECT_TRUE(reader.Has("a"));
    EXPECT_TRUE(reader.Has("poison"));
    EXPECT_TRUE(reader.Has("z"));
}

TEST_F(SqlitePrefsTest, GarbageFileIsSetAsideWithTimestampAndReplaced) {
    // The clock stands still, so both rounds would produce the same file name. That forces the
    // second one to take the "-1" suffix.
    engine::Time::SetClock(std::make_shared<engine::ManualClock>());  // 2027-01-01 00:00:00 UTC
    const fs::path db = dir_.path / "prefs.db";
    std::string garbage;
    for (int i = 0; i < 300; ++i) garbage += "this is not a database, just bark and sawdust. ";
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        { std::ofstream(db, std::ios::binary) << garbage << round; }
        // Without this the error logged in round 0 would satisfy the check in round 1.
        log_->Clear();
        // The store is local to the loop body, so it is closed before the next round overwrites
        // the file with garbage.
        SqlitePrefsBackend store(dir_.path);
        EXPECT_TRUE(LoggedError());
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_FALSE(store.Has("anything"));
        store.Set("fresh", PrefValue::Int(round));
        ASSERT_TRUE(store.Save());

        auto aside = SetAsideFiles(dir_.path);
        ASSERT_EQ(aside.size(), static_cast<size_t>(round + 1));  // the earlier one is not overwritten
        EXPECT_EQ(store.SetAsidePath().filename(), round == 0 ? "prefs.db.corrupt-20270101-000000"
                                                              : "prefs.db.corrupt-20270101-000000-1");
        EXPECT_TRUE(std::regex_match(store.SetAsidePath().filename().string(),
                                     std::regex(R"(prefs\.db\.corrupt-\d{8}-\d{6}(-\d+)?)")));
        // The round number at the end of the garbage shows which file was moved, and that its
        // bytes were left unchanged.
        EXPECT_EQ(ReadFile(store.SetAsidePath()), garbage + std::to_string(round));
    }
    SqlitePrefsBackend reopened(dir_.path);
    EXPECT_EQ(reopened.Get("fresh"), PrefValue::Int(1));
    // The path describes this opening only. The file is now valid, so nothing was set aside,
    // although older files still lie in the folder.
    EXPECT_TRUE(reopened.SetAsidePath().empty());
}

TEST_F(SqlitePrefsTest, WrongSchemaIsTreatedAsCorrupt) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir_.path / "prefs.db").c_str(), &other), SQLITE_OK);
    // This is a valid SQLite file whose prefs table lacks the key, type and value columns, so only
    // a look at the schema can reject it.
    ASSERT_EQ(sqlite3_exec(other, "CREATE TABLE prefs (name TEXT)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    SqlitePrefsBackend store(dir_.path);
    EXPECT_TRUE(LoggedError());
    EXPECT_FALSE(store.SetAsidePath().empty());
    store.Set("k", PrefValue::Int(1));
    // Saving works only if a new file with the right table has taken the old one's place.
    EXPECT_TRUE(store.Save());
}

TEST_F(SqlitePrefsTest, UnreadableRowIsSkippedOthersLoad) {
    {
        SqlitePrefsBackend store(dir_.path);
        store.Set("good", PrefValue::Int(5));
        ASSERT_TRUE(store.Save());
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir_.path / "prefs.db").c_str(), &other), SQLITE_OK);
    // Three kinds of bad row: text under type 0, a number under the same type beyond the int limit
    // of 2147483647, and a type of 7. Each must be dropped without losing "good".
    ASSERT_EQ(sqlite3_exec(other,
                           "INSERT INTO prefs(key, type, value) VALUES ('wrong', 0, 'text'), "
                           "('huge', 0, 99999999999), ('odd', 7, 1)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    SqlitePrefsBackend store(dir_.path);
    EXPECT_EQ(store.Get("good"), PrefValue::Int(5));
    EXPECT_FALSE(store.Has("wrong"));
    EXPECT_FALSE(store.Has("huge"));
    EXPECT_FALSE(store.Has("odd"));
    EXPECT_TRUE(store.SetAsidePath().empty());  // one bad row is not a bad file
}

TEST_F(SqlitePrefsTest, UnusableFolderFallsBackToMemory) {
    // A regular file stands where a parent folder is needed, so "sub" cannot be created, whatever
    // the user's permissions.
    fs::path blocker = dir_.path / "a-file";
    { std::ofstream(blocker) << "x"; }
    SqlitePrefsBackend store(blocker / "sub");
    EXPECT_TRUE(LoggedError());
    EXPECT_FALSE(store.IsPersistent());
    store.Set("k", PrefValue::Int(1));
    EXPECT_EQ(store.Get("k"), PrefValue::Int(1));
    // Values still work for as long as the store lives, but Save returns false so the caller knows
    // they will not last.
    EXPECT_FALSE(store.Save());
}

}  // namespace
