/*
 * Keeps preferences in two in-memory maps backed by an SQLite table: reads are answered from
 * values_, while writes change values_ and also queue in pending_ or clearAll_. The constructor
 * tries to open and check the file, and the outcome decides whether it loads normally, replaces a
 * corrupt file and rescues its rows, or falls back to a read-only load. From then on an open db_
 * is what lets Save() write, so the fallback paths leave it null. Save() wraps WritePending() in
 * one transaction and empties the queue only after the commit.
 */
#include "platform/storage/SqlitePrefsBackend.h"

#include <sqlite3.h>

#include <cmath>
#include <fmt/format.h>
#include <limits>

#include "platform/core/Log.h"
#include "platform/storage/StoreAside.h"

namespace engine {
namespace {

// Only static SQL goes through here; every value from outside is bound.
bool Exec(sqlite3* db, const char* sql, std::string& error) {
    char* msg = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
        // SQLite may fail without allocating a message, so the text for the code stands in.
        // Freeing a null msg does nothing.
        error = msg ? msg : sqlite3_errstr(rc);
        sqlite3_free(msg);
        return false;
    }
    return true;
}

bool IsBusy(int rc) {
    // Extended codes carry the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is 517, and
    // 517 & 0xff gives 5, SQLITE_BUSY. Comparing the raw code would miss such variants.
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

}  // namespace

SqlitePrefsBackend::SqlitePrefsBackend(const std::filesystem::path& folder)
    : SqlitePrefsBackend(folder, Options{}) {}

SqlitePrefsBackend::SqlitePrefsBackend(const std::filesystem::path& folder, const Options& options)
    : path_(folder / kFileName), options_(options) {
    std::error_code ec;
    // The error_code overload reports failure without throwing. A folder that already exists is
    // not an error.
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        Log::Error(fmt::format("Preferences folder {} could not be created ({}); preferences stay in memory",
                               folder.string(), ec.message()));
        // The reason has just been logged, so the flag keeps Save() from warning about it again.
        warnedMemoryOnly_ = true;
        return;
    }
    std::string error;
    if (options_.readOnly) {
        readOnly_ = true;
        warnedMemoryOnly_ = true;
        if (!LoadReadOnly(error)) {
            values_.clear();
            Log::Error(fmt::format("Preferences store {} could not be read ({}); the game starts from defaults",
                                   path_.string(), error));
        }
        return;
    }
    OpenResult r = TryOpen(error);
    if (r == OpenResult::Corrupt) {
        // The failed attempt can leave a connection and statements behind. They must go before the
        // file is renamed, and TryOpen() needs empty handles for the second attempt.
        CloseDb();
        if (!SetAside()) {
            Log::Error(fmt::format("Preferences store {} is unusable ({}) and could not be moved aside; "
                                   "preferences stay in memory",
                                   path_.string(), error));
            warnedMemoryOnly_ = true;
            return;
        }
        std::string again;
        // With the bad file gone from path_, this attempt creates a new database there.
        r = TryOpen(again);
        if (r == OpenResult::Ok) {
            LoadRows(db_);
            // What the bad file still gives by reading its rows one by one goes
            // into the fresh store at the next flush.
            std::size_t rescued = RescueRows(setAside_);
            if (rescued == 0)
                Log::Error(fmt::format("Preferences store {} is unusable ({}); moved aside to {} and started empty",
                                       path_.string(), error, setAside_.filename().string()));
            else
                Log::Error(fmt::format("Preferences store {} is unusable ({}); moved aside to {} and started anew "
                                       "with the {} values that could still be read",
                                       path_.string(), error, setAside_.filename().string(), rescued));
            return;
        }
        Log::Error(fmt::format("Preferences store {} is unusable ({}); moved aside to {}",
                               path_.string(), error, setAside_.filename().string()));
        // The first error is already logged, so the messages below should give the reason the
        // fresh store failed. Control then falls through to the read-only path with the second
        // result.
        error = again;
    }
    if (r == OpenResult::Ok) {
        LoadRows(db_);
        return;
    }
    // A passing failure: the file is good as far as we know, so it stays
    // where it is, untouched; this run reads what it can and saves nothing.
    CloseDb();
    const char* why = r == OpenResult::Busy ? "is locked by another program" : "cannot be opened for writing";
    std::string readError;
    // db_ is null after CloseDb(), and LoadReadOnly() uses a connection of its own, so values may
    // be loaded here while Save() still returns false.
    if (LoadReadOnly(readError)) {
        readOnly_ = true;
        Log::Error(fmt::format("Preferences store {} {} ({}); its values were loaded read-only and saving is off "
                               "until the next start",
                               path_.string(), why, error));
    } else {
        values_.clear();
        Log::Error(fmt::format("Preferences store {} {} ({}) and could not be read either ({}); it is left as it is, "
                               "the game starts from defaults and saving is off until the next start",
                               path_.string(), why, error, readError));
    }
    warnedMemoryOnly_ = true;
}

SqlitePrefsBackend::~SqlitePrefsBackend() {
    if (db_) {
        // Quitting empties the journal, so a clean exit leaves the file alone on disk.
        std::string ignored;
        // This has to run while the connection is open. A failure is ignored because committed
        // data still sits in the journal and is picked up at the next open.
        Exec(db_, "PRAGMA wal_checkpoint(TRUNCATE)", ignored);
    }
    CloseDb();
}

void SqlitePrefsBackend::CloseDb() {
    // Finalizing a null statement does nothing, so this also works after a TryOpen() that stopped
    // halfway. Statements go before their connection, and the pointers are nulled so a second call
    // has no effect.
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    sqlite3_finalize(eraseAll_);
    upsert_ = erase_ = eraseAll_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

namespace {
// What an SQLite failure says about the file: only these two mean its bytes are bad.
bool IsCorrupt(int rc) {
    // Same masking as in IsBusy(): SQLITE_CORRUPT_INDEX is 779, and 779 & 0xff gives 11,
    // SQLITE_CORRUPT.
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// The full check: quick_check passes a table whose key index no longer
// matches it, and writes through such an index land on the wrong rows.
std::string IntegrityCheck(sqlite3* db, int& rc) {
    sqlite3_stmt* check = nullptr;
    // The argument 1 stops the check at the first problem, which is enough to reject the file.
    // Callers must look at rc first: when it is SQLITE_OK the returned text is the verdict ("ok"
    // or a problem), otherwise it is an error message.
    rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &check, nullptr);
    if (rc != SQLITE_OK) return sqlite3_errmsg(db);
    std::string verdict;
    rc = sqlite3_step(check);
    if (rc == SQLITE_ROW) {
        auto* text = sqlite3_column_text(check, 0);
        verdict = text ? reinterpret_cast<const char*>(text) : "";
        // SQLITE_ROW is not zero, so it is turned into SQLITE_OK to tell callers that the check
        // itself ran.
        rc = SQLITE_OK;
    } else {
        rc = sqlite3_extended_errcode(db);
        verdict = sqlite3_errmsg(db);
    }
    sqlite3_finalize(check);
    return verdict;
}

// file: URI of a path (the characters that mean something in a URI escaped).
std::string FileUri(const std::string& path, const char* query) {
    std::string out = "file:";
    for (char c : path) {
        // Unescaped, a '?' would start the query and a '#' the fragment, cutting the path short; a
        // '%' would be taken as an escape. For example "a#b" becomes "file:a%23b?mode=ro".
        if (c == '%' || c == '?' || c == '#')
            out += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        else
            out += c;
    }
    return out + "?" + query;
}
}  // namespace

// Opens path_ into db_ and prepares the write statements. On any result but Ok the handles may be
// partly set, and the caller must run CloseDb() before trying again or going on. Rows are not
// loaded here.
SqlitePrefsBackend::OpenResult SqlitePrefsBackend::TryOpen(std::string& error) {
    auto classify = [](int rc) {
        if (IsCorrupt(rc)) return OpenResult::Corrupt;
        return IsBusy(rc) ? OpenResult::Busy : OpenResult::Unavailable;
    };
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, options_.vfs);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails, and it holds the more
        // detailed message. It is null only when none could be allocated.
        error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        return classify(rc);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, options_.busyTimeoutMs);

    auto fail = [&](const std::string& what) {
        error = what;
        // Reads the code of the latest call on db_, so fail() must come right after the failing
        // call, with no other SQLite call on db_ between.
        return classify(sqlite3_extended_errcode(db_));
    };

    // WAL keeps readers off the writer's back; FULL syncs the log on every commit.
    if (!Exec(db_, "PRAGMA journal_mode=WAL", error)) return fail(error);
    if (!Exec(db_, "PRAGMA synchronous=FULL", error)) return fail(error);
    // A store of a few kilobytes needs no journal of megabytes.
    if (!Exec(db_, fmt::format("PRAGMA journal_size_limit={}", options_.journalSizeLimit).c_str(), error) ||
        !Exec(db_, fmt::format("PRAGMA wal_autocheckpoint={}", options_.checkpointPages).c_str(), error))
        return fail(error);

    int checkRc = SQLITE_OK;
    std::string verdict = IntegrityCheck(db_, checkRc);
    // A check that could not run is judged by its code, so a locked file gives Busy and stays in
    // place. Only a check that ran and found a problem gives Corrupt directly.
    if (checkRc != SQLITE_OK) {
        error = verdict;
        return classify(checkRc);
    }
    if (verdict != "ok") {
        error = "integrity check: " + verdict;
        return OpenResult::Corrupt;
    }
    // SQLite can open a write-protected file read-only even when asked for read and write, so a
    // successful open does not prove that saving will work.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        error = "the file is read-only";
        return OpenResult::Unavailable;
    }

    // The value column has no declared type, so SQLite stores integers, floats and text as they
    // were bound; LoadRows() relies on that when it compares storage with type. An existing table
    // of another shape is left alone here and caught by the prepares below.
    if (!Exec(db_,
              "CREATE TABLE IF NOT EXISTS prefs ("
              " key TEXT PRIMARY KEY NOT NULL,"
              " type INTEGER NOT NULL,"
              " value)",
              error))
        return fail(error);

    const char* upsert =
        "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
    if (sqlite3_prepare_v2(db_, upsert, -1, &upsert_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &erase_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "DELETE FROM prefs", -1, &eraseAll_, nullptr) != SQLITE_OK) {
        // A "prefs" table without our columns: not our store.
        error = sqlite3_errmsg(db_);
        OpenResult r = classify(sqlite3_extended_errcode(db_));
        // A missing column gives SQLITE_ERROR at prepare, and so does a key column without a
        // unique constraint, which ON CONFLICT(key) needs. Other failures, such as a lock, keep
        // their usual class so a good file is not moved aside.
        return (sqlite3_extended_errcode(db_) & 0xff) == SQLITE_ERROR ? OpenResult::Corrupt : r;
    }
    return OpenResult::Ok;
}

bool SqlitePrefsBackend::LoadReadOnly(std::string& error) {
    if (!PathTaken(path_)) return true;  // nothing stored yet: nothing to miss
    // First as a normal reader (sees the journal too), then as a file that
    // cannot change (for a folder where not even the journal's index can be made).
    for (const char* query : {"mode=ro", "immutable=1"}) {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(FileUri(path_.string(), query).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                                 options_.vfs);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(db, 1);
            sqlite3_busy_timeout(db, options_.busyTimeoutMs);
            std::string verdict = IntegrityCheck(db, rc);
            if (rc == SQLITE_OK && verdict == "ok") {
                // A file made but never written (the disk was full) has no table yet.
                sqlite3_stmt* table = nullptr;
                // Without this test LoadRows() would log an error for a valid but empty database.
                // Here that case counts as a successful load with no values.
                bool hasTable = sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = "
                                                       "'prefs'", -1, &table, nullptr) == SQLITE_OK &&
                                sqlite3_step(table) == SQLITE_ROW;
                sqlite3_finalize(table);
                if (hasTable) LoadRows(db);
                sqlite3_close_v2(db);
                return true;
            }
            // A failure of the second mode overwrites that of the first, so the caller reports the
            // last reason.
            error = rc == SQLITE_OK ? "integrity check: " + verdict : verdict;
        } else {
            error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        }
        sqlite3_close_v2(db);
    }
    return false;
}

std::size_t SqlitePrefsBackend::RescueRows(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::size_t rescued = 0;
    if (sqlite3_open_v2(FileUri(file.string(), "immutable=1").c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                        options_.vfs) == SQLITE_OK) {
        // Remembers which keys the fresh store already had, so that only keys gained from the old
        // file are queued and counted.
        auto before = values_;
        // Quietly: a file that is not a database at all has nothing to give.
        sqlite3_stmt* select = nullptr;
        // Preparing is enough to make SQLite read the schema, so it fails for a non-database or a
        // missing prefs table before LoadRows() could log an error.
        if (sqlite3_prepare_v2(db, "SELECT 1 FROM prefs LIMIT 1", -1, &select, nullptr) == SQLITE_OK) {
            sqlite3_finalize(select);
            LoadRows(db);
            for (auto& [key, value] : values_)
                if (!before.count(key)) {
                    // LoadRows() fills values_ only. Without this entry a rescued value would be
                    // visible to Get() but never reach the new file.
                    pending_[key] = value;
                    ++rescued;
                }
        } else {
            sqlite3_finalize(select);
        }
    }
    sqlite3_close_v2(db);
    return rescued;
}

// Merges rows into values_ without clearing it and leaves pending_ alone. Rows read before a
// failure are kept, which is what lets RescueRows() recover part of a damaged table.
void SqlitePrefsBackend::LoadRows(sqlite3* db) {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &select, nullptr) != SQLITE_OK) {
        Log::Error(fmt::format("Preferences store {} could not be read: {}", path_.string(), sqlite3_errmsg(db)));
        return;
    }
    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        // Taking the bytes with their length keeps any embedded zero. SQLite returns a null
        // pointer for zero length, which becomes an empty string.
        const void* keyBytes = sqlite3_column_blob(select, 0);
        std::string key = keyBytes ? std::string(static_cast<const char*>(keyBytes),
                                                 static_cast<size_t>(sqlite3_column_bytes(select, 0)))
                                   : std::string();
        int type = sqlite3_column_int(select, 1);
        // The storage class is read before the value, because reading a value as another type can
        // convert it and make the reported type meaningless.
        int storage = sqlite3_column_type(select, 2);
        bool good = false;
        PrefValue v;
        if (type == static_cast<int>(PrefType::Int) && storage == SQLITE_INTEGER) {
            sqlite3_int64 n = sqlite3_column_int64(select, 2);
            // Read as 64 bits so that an oversized number is rejected, not wrapped: 3000000000
            // exceeds 2147483647 and is skipped, where sqlite3_column_int would have returned
            // -1294967296.
            if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()) {
                v = PrefValue::Int(static_cast<int>(n));
                good = true;
            }
        } else if (type == static_cast<int>(PrefType::Float) && (storage == SQLITE_FLOAT || storage == SQLITE_NULL)) {
            // SQLite keeps NaN as NULL.
            double d = storage == SQLITE_NULL ? std::numeric_limits<double>::quiet_NaN()
                                              : sqlite3_column_double(select, 2);
            // WritePending() widened the float to a double, which is exact, so narrowing gives
            // back the same float.
            v = PrefValue::Float(static_cast<float>(d));
            good = true;
        } else if (type == static_cast<int>(PrefType::String) && storage == SQLITE_TEXT) {
            const void* text = sqlite3_column_blob(select, 2);
            int bytes = sqlite3_column_bytes(select, 2);
            v = PrefValue::String(text ? std::string(static_cast<const char*>(text), static_cast<size_t>(bytes))
                                       : std::string());
            good = true;
        }
        if (good) {
            values_[key] = std::move(v);
        } else {
            // Only this row is skipped. It stays in the table until its key is set or deleted or
            // everything is cleared.
            Log::Warning(fmt::format("Preferences store: ignoring key \"{}\" with an unreadable value", key));
        }
    }
    // Anything but SQLITE_DONE means the loop stopped early. The message is fetched before the
    // statement is finalized.
    if (rc != SQLITE_DONE)
        Log::Error(fmt::format("Preferences store {} could not be read fully: {}", path_.string(),
                               sqlite3_errmsg(db)));
    sqlite3_finalize(select);
}

bool SqlitePrefsBackend::SetAside() {
    auto moved = SetStoreAside(path_, /*fileMayBeMissing=*/true);
    if (!moved) return false;
    // Set only after a successful move; the constructor then uses it for the rescue and in its log
    // messages.
    setAside_ = *moved;
    return true;
}

std::optional<PrefValue> SqlitePrefsBackend::Get(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void SqlitePrefsBackend::Set(const std::string& key, const PrefValue& value) {
    values_[key] = value;
    // One entry per key, so setting a key to 1 and then to 2 before a flush writes a single row
    // holding 2.
    pending_[key] = value;
}

bool SqlitePrefsBackend::Has(const std::string& key) const { return values_.count(key) != 0; }

void SqlitePrefsBackend::Delete(const std::string& key) {
    values_.erase(key);
    // A marker is needed because just dropping the entry would leave the stored row to come back
    // at the next start. A key that was never stored is harmless: its DELETE matches no row and
    // still succeeds.
    pending_[key] = std::nullopt;
}

void SqlitePrefsBackend::DeleteAll() {
    values_.clear();
    // Earlier queued writes are void once everything is cleared. Writes made after this call queue
    // up again and are applied after the clear.
    pending_.clear();
    clearAll_ = true;
}

std::vector<PrefEntry> SqlitePrefsBackend::Entries() const {
    std::vector<PrefEntry> out;
    out.reserve(values_.size());
    for (auto& [k, v] : values_) out.push_back({k, v});
    return out;
}

// Must run inside the transaction opened by Save(), since on failure it returns with some rows
// already changed and relies on the rollback. The queue is left untouched.
bool SqlitePrefsBackend::WritePending(std::string& error) {
    // The clear goes first: after DeleteAll() and Set("a"), the table is emptied and then "a" is
    // inserted. The other order would lose "a".
    if (clearAll_) {
        sqlite3_reset(eraseAll_);
        if (sqlite3_step(eraseAll_) != SQLITE_DONE) {
            error = sqlite3_errmsg(db_);
            return false;
        }
    }
    for (auto& [key, value] : pending_) {
        sqlite3_stmt* st = value ? upsert_ : erase_;
        sqlite3_reset(st);
        // Bindings survive a reset, so they are cleared to keep one key's values from carrying
        // over to the next.
        sqlite3_clear_bindings(st);
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (value) {
            // The number behind PrefType is stored in the file and compared in LoadRows(), so
            // renumbering the enum would make existing rows unreadable or misread.
            sqlite3_bind_int(st, 2, static_cast<int>(value->type));
            switch (value->type) {
                case PrefType::Int: sqlite3_bind_int(st, 3, value->intValue); break;
                case PrefType::Float: sqlite3_bind_double(st, 3, static_cast<double>(value->floatValue)); break;
                case PrefType::String:
                    sqlite3_bind_text(st, 3, value->stringValue.data(), static_cast<int>(value->stringValue.size()),
                                      SQLITE_TRANSIENT);
                    break;
            }
        }
        int rc = sqlite3_step(st);
        // Resetting at once ends the statement, so it is not still active when Save() commits or
        // rolls back. The result of the step was kept in rc beforehand.
        sqlite3_reset(st);
        if (rc != SQLITE_DONE) {
            error = sqlite3_errmsg(db_);
            return false;
        }
    }
    return true;
}

bool SqlitePrefsBackend::Save() {
    // Nothing to write counts as success, even when there is no open database.
    if (!HasPendingChanges()) return true;
    if (!db_) {
        if (!warnedMemoryOnly_) {
            Log::Warning("Preferences are kept in memory only; this flush does not reach the disk");
            warnedMemoryOnly_ = true;
        }
        return false;
    }
    std::string error;
    // IMMEDIATE takes the write lock at the start, so a wait for another program happens here,
    // before any row is changed.
    bool ok = Exec(db_, "BEGIN IMMEDIATE", error);
    if (ok) ok = WritePending(error);
    if (ok) ok = Exec(db_, "COMMIT", error);
    if (!ok) {
        // Autocommit is off only while a transaction is open. If BEGIN failed, or SQLite already
        // rolled back by itself, there is nothing to undo; a transaction left open would make the
        // next BEGIN fail.
        if (!sqlite3_get_autocommit(db_)) {
            std::string ignored;
            Exec(db_, "ROLLBACK", ignored);
        }
        Log::Error(fmt::format("Preferences flush to {} failed ({}); nothing was written, changes kept for the "
                               "next Save",
                               path_.string(), error));
        return false;
    }
    // Reached only after a successful COMMIT. Clearing earlier would lose the changes that a
    // failed flush must keep for the next try.
    pending_.clear();
    clearAll_ = false;
    return true;
}

}  // namespace engine
