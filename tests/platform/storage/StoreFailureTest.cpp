// How the preferences store meets a machine that fails: only a corrupt file is
// set aside; a full disk, a file that cannot be read or written, a read-only
// folder or a lock held elsewhere leave the file as it is, load what can be
// read, switch saving off with one message, and the next start reads it all.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "support/FaultyVfs.h"
#include "platform/core/Log.h"
#include "platform/storage/DataFolderLock.h"
#include "platform/storage/SqlitePrefsBackend.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using burltest::FaultyVfs;
using engine::PrefValue;
using engine::SqlitePrefsBackend;

using burltest::TempDir;
using burltest::ReadFile;

namespace {

// Looks only at the names directly inside dir, and matches the marker anywhere in the name because
// what follows it varies.
bool AnySetAside(const fs::path& dir) {
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".corrupt-") != std::string::npos) return true;
    return false;
}

// Opens preference stores through a SQLite VFS that fails on demand, while a log sink collects
// what they report. The fault settings belong to the VFS and not to a store, so a test can set one
// before opening a store, to hit the open, or afterwards, to hit a flush.
class StoreFailureTest : public ::testing::Test {
protected:
    void SetUp() override {
        faults_ = &FaultyVfs::Reset();
        engine::Log::AddSink(log_);
        options_.vfs = FaultyVfs::kName;
        // Keeps the wait for a lock short, since one test holds a lock for the whole life of a
        // store.
        options_.busyTimeoutMs = 50;
    }
    void TearDown() override {
        engine::Log::RemoveSink(log_);
        FaultyVfs::Reset();
    }
    // A store holding the player's progress, closed cleanly.
    void WriteProgress() {
        SqlitePrefsBackend store(dir_.path, options_);
        store.Set("SaveData", PrefValue::String(R"({"currentLevel":12,"currency":4321})"));
        store.Set("Level", PrefValue::Int(12));
        // ASSERT_TRUE returns from the function it stands in, so this helper has to return void,
        // and a failure here does not by itself end the calling test.
        ASSERT_TRUE(store.Save());
    }
    // Returns the error texts in logged order, so comparing with a one-element vector checks both
    // the wording and that nothing else was reported as an error.
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (auto& l : log_->Lines())
            if (l.type == engine::LogType::Error) out.push_back(l.text);
        return out;
    }
    fs::path Db() const { return dir_.path / SqlitePrefsBackend::kFileName; }

    TempDir dir_{"burl-store"};
    FaultyVfs* faults_ = nullptr;
    SqlitePrefsBackend::Options options_;
    std::shared_ptr<engine::CaptureLogSink> log_ = std::make_shared<engine::CaptureLogSink>();
};

TEST_F(StoreFailureTest, PassingFailuresAtOpenLeaveTheFileAloneAndTheNextStartReadsIt) {
    // loaded decides two expectations: when true the store is read-only and Level is 12, when
    // false it is not read-only and Level is absent.
    struct Case {
        const char* name;
        std::function<void(FaultyVfs&)> fault;
        bool loaded;             // the stored values are there this run
        const char* logged;      // the one error line, after "Preferences store <path> "
    };
    const Case cases[] = {
        {"file not readable by this user", [](FaultyVfs& f) { f.mainOpenError = SQLITE_CANTOPEN; }, false,
         "cannot be opened for writing (unable to open database file) and could not be read either (unable to open "
         "database file); it is left as it is, the game starts from defaults and saving is off until the next start"},
        {"read-only file", [](FaultyVfs& f) { f.mainReadOnly = true; }, true,
         "cannot be opened for writing (the file is read-only); its values were loaded read-only and saving is off "
         "until the next start"},
        {"read-only folder",
         [](FaultyVfs& f) {
             // With noNewFiles added to the read-only flag, the values still load, but the
             // reported reason changes from "the file is read-only" to "unable to open database
             // file".
             f.mainReadOnly = true;
             f.noNewFiles = true;
         },
         true,
         "cannot be opened for writing (unable to open database file); its values were loaded read-only and saving "
         "is off until the next start"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The order matters: the last case's fault is cleared first, because WriteProgress needs a
        // working disk, and the new fault is set only after the file is written. faults_ still
        // comes from SetUp, so this relies on Reset handing out the same object each time.
        FaultyVfs::Reset();
        // This deletes the folder itself, so WriteProgress relies on the store to create it again.
        fs::remove_all(dir_.path);
        WriteProgress();
        // Taken after the writing store has closed, so the bytes are final and any later write to
        // the file shows up as a difference.
        const std::string before = ReadFile(Db());
        log_->Clear();
        c.fault(*faults_);
        {
            // The inner scope closes the store before the log and the file are compared, so
            // whatever it does on closing is covered as well.
            SqlitePrefsBackend store(dir_.path, options_);
            EXPECT_FALSE(store.IsPersistent());
            EXPECT_EQ(store.IsReadOnly(), c.loaded);
            EXPECT_EQ(store.Get("Level"), c.loaded ? std::optional(PrefValue::Int(12)) : std::nullopt);
            store.Set("Level", PrefValue::Int(13));
            // Saving twice gives a repeated message the chance to appear; the log must still hold
            // a single line afterwards.
            EXPECT_FALSE(store.Save());
            EXPECT_FALSE(store.Save());
            EXPECT_TRUE(store.SetAsidePath().empty());
        }
        EXPECT_EQ(Errors(), std::vector<std::string>{"Preferences store " + Db().string() + " " + c.logged});
        EXPECT_EQ(log_->Lines().size(), 1u);  // said once, not at every flush
        EXPECT_FALSE(AnySetAside(dir_.path));
        EXPECT_EQ(ReadFile(Db()), before);

        FaultyVfs::Reset();
        // With the fault gone the same file opens normally. Level is 12 and not 13, so the value
        // set during the faulty run stayed in memory only.
        SqlitePrefsBackend next(dir_.path, options_);
        EXPECT_TRUE(next.IsPersistent());
        EXPECT_EQ(next.Get("Level"), PrefValue::Int(12));
    }
}

TEST_F(StoreFailureTest, AStoreLockedByAnotherProgramIsReadButNotWritten) {
    WriteProgress();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(Db().c_str(), &other), SQLITE_OK);
    // Setting value to itself makes the transaction a writer without changing any data, and it
    // stays open while the store below is tried. Exclusive locking mode keeps the locks even after
    // a transaction ends, so the ROLLBACK alone would not free the file; the connection must also
    // be closed before the last store opens.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE prefs SET value = value;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    {
        SqlitePrefsBackend store(dir_.path, options_);
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_TRUE(store.IsReadOnly());
        EXPECT_EQ(store.Get("Level"), PrefValue::Int(12));
        store.Set("Level", PrefValue::Int(1));
        EXPECT_FALSE(store.Save());
    }
    EXPECT_EQ(Errors(), std::vector<std::string>{"Preferences store " + Db().string() +
                                                 " is locked by another program (database is locked); its values "
                                                 "were loaded read-only and saving is off until the next start"});
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_FALSE(AnySetAside(dir_.path));

    SqlitePrefsBackend next(dir_.path, options_);
    EXPECT_TRUE(next.IsPersistent());
    EXPECT_EQ(next.Get("Level"), PrefValue::Int(12));
}

TEST_F(StoreFailureTest, AFullDiskFailsTheFlushKeepsTheChangesAndNeverSetsTheFileAside) {
    WriteProgress();
    SqlitePrefsBackend store(dir_.path, options_);
    ASSERT_TRUE(store.IsPersistent());
    // Set after the store has opened, so the open succeeds and the failure falls on the flush.
    faults_->writeError = SQLITE_FULL;
    store.Set("Level", PrefValue::Int(13));
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(store.HasPendingChanges());
    EXPECT_EQ(Errors(), std::vector<std::string>{"Preferences flush to " + Db().string() +
                                                 " failed (database or disk is full); nothing was written, changes "
                                                 "kept for the next Save"});
    faults_->writeError = 0;  // space was freed
    // There is no new Set before this Save, so it can only write the 13 that the failed flush kept
    // pending.
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(AnySetAside(dir_.path));

    // A full disk when a new store is made: nothing is moved, saving is off.
    TempDir fresh{"burl-store"};
    log_->Clear();
    // This time the fault is set before the store is made, so it hits the open.
    faults_->writeError = SQLITE_FULL;
    {
        SqlitePrefsBackend full(fresh.path, options_);
        EXPECT_FALSE(full.IsPersistent());
        EXPECT_TRUE(full.SetAsidePath().empty());
    }
    EXPECT_EQ(Errors(), std::vector<std::string>{"Preferences store " + (fresh.path / "prefs.db").string() +
                                                 " cannot be opened for writing (database or disk is full); its "
                                                 "values were loaded read-only and saving is off until the next "
                                                 "start"});
    EXPECT_FALSE(AnySetAside(fresh.path));
    faults_->writeError = 0;
    // Opens the first folder again while its store is still open, so the 13 is read from what the
    // retried Save committed and not from that store's memory.
    SqlitePrefsBackend later(dir_.path, options_);
    EXPECT_EQ(later.Get("Level"), PrefValue::Int(13));
}

TEST_F(StoreFailureTest, TheJournalStaysSmallAndIsEmptiedAtQuit) {
    const fs::path wal = Db().string() + "-wal";
    std::uintmax_t largest = 0;
    {
        SqlitePrefsBackend store(dir_.path, options_);
        const std::string record(3000, 'x');
        for (int i = 0; i < 400; ++i) {
            // The number at the end makes every record different, so each of the 400 saves has
            // something to write: about 1.2 MB of records in all, against a limit of 160 KB for
            // the journal.
            store.Set("SaveData", PrefValue::String(record + std::to_string(i)));
            store.Set("Counter", PrefValue::Int(i));
            ASSERT_TRUE(store.Save());
            std::error_code ec;
            // file_size returns the largest possible value when it fails, so a journal missing
            // after a save would break the upper limit below instead of passing unnoticed.
            largest = std::max(largest, fs::file_size(wal, ec));
        }
    }
    // Without the limits 400 flushes of 3 KB leave a journal of megabytes.
    EXPECT_GT(largest, 0u);
    EXPECT_LE(largest, 160u * 1024u);
    std::error_code ec;
    // Closing the store may either delete the journal or cut it to zero length; both count as
    // emptied.
    EXPECT_TRUE(!fs::exists(wal) || fs::file_size(wal, ec) == 0);
    SqlitePrefsBackend reopened(dir_.path, options_);
    // The last round stored 399, so emptying the journal lost no committed change.
    EXPECT_EQ(reopened.Get("Counter"), PrefValue::Int(399));
}

TEST(DataFolderLockTest, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    TempDir dir{"burl-store"};
    engine::DataFolderLock::Result result;
    std::string message;
    auto first = engine::DataFolderLock::TryAcquire(dir.path, result, message);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(result, engine::DataFolderLock::Result::Acquired);

    // Both attempts come from one process, which is why the message names getpid(). The lock must
    // therefore also hold between two handles of the same process, which fcntl record locks do not
    // do.
    auto second = engine::DataFolderLock::TryAcquire(dir.path, result, message);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(result, engine::DataFolderLock::Result::Held);
    EXPECT_EQ(message, "Another copy of Burl (process " + std::to_string(getpid()) +
                           ") is already using the data folder " + dir.path.string() +
                           "; this copy stops so the two cannot overwrite each other's progress");

    first.reset();
    // result still says Held from the refused attempt, so Acquired shows that it was written anew.
    auto third = engine::DataFolderLock::TryAcquire(dir.path, result, message);
    EXPECT_NE(third, nullptr);
    EXPECT_EQ(result, engine::DataFolderLock::Result::Acquired);

    // A folder that does not exist gives NoLock and not Held, so a caller can tell "cannot lock"
    // from "in use".
    auto missing = engine::DataFolderLock::TryAcquire(dir.path / "no" / "such", result, message);
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(result, engine::DataFolderLock::Result::NoLock);
}

}  // namespace

namespace {

// A store whose key index no longer matches its table passes SQLite's quick
// check; writes through it would land on the wrong rows.
TEST_F(StoreFailureTest, AKeyIndexOutOfStepWithItsTableIsCorruptAndItsRowsAreCarriedOver) {
    {
        sqlite3* db = nullptr;
        // Built with plain SQLite so that the layout is simple: the schema on page 1, the table on
        // page 2 and the automatic index of the text primary key on page 3.
        ASSERT_EQ(sqlite3_open(Db().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TABLE prefs ( key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
                               "INSERT INTO prefs VALUES ('cons', 0, 1), ('Level', 0, 12);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    // The index page's copy of "cons" becomes "fuzz"; the table keeps "cons".
    std::string bytes = ReadFile(Db());
    // SQLite counts pages from 1, so page 3 covers bytes 8192 to 12287. The search starts at (3 -
    // 1) * 4096 = 8192, past the table's own "cons", and the check against 3 * 4096 = 12288 makes
    // sure the match is not beyond the index.
    const std::size_t page = 4096, indexPage = 3;
    auto at = bytes.find("cons", (indexPage - 1) * page);
    ASSERT_NE(at, std::string::npos);
    ASSERT_LT(at, indexPage * page);
    // The new key has the same length, so no offset in the page moves, and it still sorts after
    // "Level", so the index stays in order. Only the match between index and table is broken.
    bytes.replace(at, 4, "fuzz");
    { std::ofstream(Db(), std::ios::binary | std::ios::trunc) << bytes; }

    {
        SqlitePrefsBackend store(dir_.path, options_);
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_FALSE(store.SetAsidePath().empty());
        EXPECT_EQ(store.Get("cons"), PrefValue::Int(1));
        EXPECT_EQ(store.Get("Level"), PrefValue::Int(12));
        // This is the key planted in the damaged index, where it pointed at the row of "cons". In
        // the rebuilt store it must become a row of its own and leave "cons" at 1.
        store.Set("fuzz", PrefValue::Int(7));
        ASSERT_TRUE(store.Save());
        ASSERT_EQ(Errors().size(), 1u);
        // Row 1 is "cons", the first row inserted, and the 2 values are "cons" and "Level", read
        // from the table despite the bad index.
        EXPECT_EQ(Errors()[0], "Preferences store " + Db().string() +
                                   " is unusable (integrity check: row 1 missing from index sqlite_autoindex_prefs_1); "
                                   "moved aside to " + store.SetAsidePath().filename().string() +
                                   " and started anew with the 2 values that could still be read");
    }
    SqlitePrefsBackend reopened(dir_.path, options_);
    // Nothing is set aside this time, so the rebuilt file passes the check that the damaged one
    // failed.
    EXPECT_TRUE(reopened.SetAsidePath().empty());
    EXPECT_EQ(reopened.Get("cons"), PrefValue::Int(1));
    EXPECT_EQ(reopened.Get("Level"), PrefValue::Int(12));
    EXPECT_EQ(reopened.Get("fuzz"), PrefValue::Int(7));
}

}  // namespace
