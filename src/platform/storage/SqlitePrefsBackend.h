#pragma once
// Preferences in an SQLite file ("prefs.db" in the data folder).
//
// All rows are read into memory when the store opens; Set/Delete change that
// view and remember the change. Save() writes every remembered change in one
// transaction, so a flush lands whole or not at all, and with synchronous=FULL
// a flush that returned true survives the process being killed right after.
// Nothing is flushed behind the caller's back: writes still pending when the
// backend is destroyed are dropped, as they would be by a crash.
//
// Only a file that is really corrupt (not a database, a failed integrity
// check, a table that is not ours) is logged, moved aside as
// "prefs.db.corrupt-YYYYMMDD-HHMMSS" (UTC, from the engine clock; a "-N"
// suffix keeps earlier ones) and replaced by a fresh store; the rows that can
// still be read from the bad file are carried into it (written at the next
// Save). Any other
// failure at open (a full disk, a file or folder that cannot be written or
// read, a store locked by another program) leaves the file as it is: what can
// be read is loaded read-only, saving is off for this run (said once in the
// log, and Save() reports false), and the next start tries again.
//
// The write-ahead journal is kept small: it is checkpointed once it holds a
// few pages, cut back to journalSizeLimit, and emptied when the store closes.
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/storage/PrefsBackend.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqlitePrefsBackend : public PrefsBackend {
public:
    static constexpr const char* kFileName = "prefs.db";

    struct Options {
        const char* vfs = nullptr;                    // SQLite VFS by name; null = the default one
        int busyTimeoutMs = 2000;                     // how long to wait for another program's lock
        long long journalSizeLimit = 64 * 1024;       // bytes the journal is cut back to after a checkpoint
        int checkpointPages = 16;                     // journal pages that trigger a checkpoint
        // Read what is stored and never write (the folder is not ours this run);
        // the caller has said why, so Save() reports false without a word.
        bool readOnly = false;
    };

    // Opens (or creates) folder/prefs.db, creating the folder if needed.
    explicit SqlitePrefsBackend(const std::filesystem::path& folder);
    SqlitePrefsBackend(const std::filesystem::path& folder, const Options& options);
    ~SqlitePrefsBackend() override;
    SqlitePrefsBackend(const SqlitePrefsBackend&) = delete;
    SqlitePrefsBackend& operator=(const SqlitePrefsBackend&) = delete;

    std::optional<PrefValue> Get(const std::string& key) const override;
    void Set(const std::string& key, const PrefValue& value) override;
    bool Has(const std::string& key) const override;
    void Delete(const std::string& key) override;
    void DeleteAll() override;
    bool Save() override;
    std::vector<PrefEntry> Entries() const override;

    const std::filesystem::path& FilePath() const { return path_; }
    // False when saving is off for this run (nothing will reach the disk).
    bool IsPersistent() const { return db_ != nullptr; }
    // True when the stored values were loaded from a file that could not be
    // opened for writing (saving is off).
    bool IsReadOnly() const { return readOnly_; }
    // Where a bad file was moved at open; empty when nothing was moved.
    const std::filesystem::path& SetAsidePath() const { return setAside_; }
    bool HasPendingChanges() const { return clearAll_ || !pending_.empty(); }

private:
    enum class OpenResult { Ok, Corrupt, Busy, Unavailable };
    OpenResult TryOpen(std::string& error);
    bool LoadReadOnly(std::string& error);
    void LoadRows(sqlite3* db);
    std::size_t RescueRows(const std::filesystem::path& file);
    void CloseDb();
    bool SetAside();
    bool WritePending(std::string& error);

    std::filesystem::path path_;
    std::filesystem::path setAside_;
    Options options_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* eraseAll_ = nullptr;
    bool readOnly_ = false;

    std::map<std::string, PrefValue> values_;                  // what readers see
    std::map<std::string, std::optional<PrefValue>> pending_;  // unsaved writes; nullopt = delete
    bool clearAll_ = false;                                    // DeleteAll since the last Save
    bool warnedMemoryOnly_ = false;
};

}  // namespace engine
