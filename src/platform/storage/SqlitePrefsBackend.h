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
// A file that cannot be opened or fails its integrity check is logged, moved
// aside as "prefs.db.corrupt-YYYYMMDD-HHMMSS" (UTC, from the engine clock; a
// "-N" suffix keeps earlier ones) and replaced by an empty store. If even that
// fails the store keeps working in memory only and Save() reports false.
#include <filesystem>
#include <map>
#include <optional>

#include "platform/storage/PrefsBackend.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqlitePrefsBackend : public PrefsBackend {
public:
    static constexpr const char* kFileName = "prefs.db";

    // Opens (or creates) folder/prefs.db, creating the folder if needed.
    explicit SqlitePrefsBackend(const std::filesystem::path& folder);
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
    // False when the store fell back to memory (nothing will reach the disk).
    bool IsPersistent() const { return db_ != nullptr; }
    // Where a bad file was moved at open; empty when nothing was moved.
    const std::filesystem::path& SetAsidePath() const { return setAside_; }
    bool HasPendingChanges() const { return clearAll_ || !pending_.empty(); }

private:
    enum class OpenResult { Ok, Bad, Busy };
    OpenResult TryOpen(std::string& error);
    void LoadRows();
    void CloseDb();
    bool SetAside();
    bool WritePending(std::string& error);

    std::filesystem::path path_;
    std::filesystem::path setAside_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* eraseAll_ = nullptr;

    std::map<std::string, PrefValue> values_;                  // what readers see
    std::map<std::string, std::optional<PrefValue>> pending_;  // unsaved writes; nullopt = delete
    bool clearAll_ = false;                                    // DeleteAll since the last Save
    bool warnedMemoryOnly_ = false;
};

}  // namespace engine
