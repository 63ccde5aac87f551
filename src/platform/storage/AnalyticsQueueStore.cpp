/*
 * Serves the queue from one of two places: the SQLite handle db_ while it is open, or the memory_
 * vector once db_ is null. The constructor runs Open, which inspects an existing file and then
 * reopens it, reads it into memory, or moves it aside and salvages it. Add, Peek and Remove try
 * the file first and, on an SQLite error, call FallBackToMemory and finish the same request from
 * memory_. That switch lasts for the life of the object, and the copied rows keep their seq, so
 * rows peeked before it can still be removed after it.
 */
#include "platform/storage/AnalyticsQueueStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "platform/core/Log.h"
#include "platform/storage/StoreAside.h"

namespace engine {
namespace {

// AUTOINCREMENT keeps SQLite from giving a deleted row's seq to a later one, so Remove, which
// matches on seq alone, cannot hit a newer event. UNIQUE on id is what InsertRow's OR IGNORE
// relies on.
constexpr const char* kCreate =
    "CREATE TABLE IF NOT EXISTS queue (seq INTEGER PRIMARY KEY AUTOINCREMENT, id TEXT NOT NULL UNIQUE, "
    "body TEXT NOT NULL)";
// Longer rows are not events we wrote.
constexpr size_t kMaxRowBytes = 1u << 20;

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Extended codes carry the primary code in their low byte, so the mask folds them together:
// SQLITE_CORRUPT_VTAB is 267, and 267 & 0xff is 11, SQLITE_CORRUPT.
bool IsDamage(int code) {
    code &= 0xff;
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

// Copies by byte count, so a zero byte inside the value does not cut it short. SQL NULL and an
// empty value both come back as an empty string.
std::string Text(sqlite3_stmt* st, int col) {
    const auto* p = static_cast<const char*>(sqlite3_column_blob(st, col));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(st, col))) : std::string();
}

// A row we could have written: an id and one JSON object.
bool Plausible(const std::string& id, const std::string& json) {
    if (id.empty() || id.size() > 64 || json.size() < 2 || json.size() > kMaxRowBytes || json.front() != '{')
        return false;
    // accept also passes arrays and bare numbers; the test for a leading '{' above narrows that to
    // an object, and the size limits keep the parser off huge rows.
    return nlohmann::json::accept(json);
}

}  // namespace

AnalyticsQueueStore::AnalyticsQueueStore(Options options) : options_(std::move(options)) {
    if (!Open()) {
        Close();
        FallBackToMemory("it cannot be opened for writing");
    }
    // Counts the table or memory_, whichever Open left in use.
    count_ = CountRows();
    // A file an earlier run left empty gives its space back now.
    if (db_ && count_ == 0) Reclaim();
}

AnalyticsQueueStore::~AnalyticsQueueStore() { Close(); }

void AnalyticsQueueStore::Close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

// On failure *out is null and nothing is left to close. Opening does not read the file's content,
// so a file that is no database can still open here and only fails at its first statement, in
// Inspect.
bool AnalyticsQueueStore::OpenDb(const std::filesystem::path& p, int flags, sqlite3** out) const {
    *out = nullptr;
    int rc = sqlite3_open_v2(p.c_str(), out, flags | SQLITE_OPEN_FULLMUTEX, options_.vfs);
    if (rc != SQLITE_OK) {
        // SQLite may hand back a handle even when the open fails, and that handle has to be closed
        // too.
        if (*out) sqlite3_close_v2(*out);
        *out = nullptr;
        return false;
    }
    // A lock held by another connection is waited for up to two seconds before a statement fails
    // as busy.
    sqlite3_busy_timeout(*out, 2000);
    return true;
}

// Runs for a new file and for a healthy old one: the synchronous setting belongs to the
// connection, and IF NOT EXISTS leaves existing rows alone. On false db_ may still be open, so
// callers Close it before falling back to memory.
bool AnalyticsQueueStore::SetUpFresh() {
    if (!OpenDb(options_.path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &db_)) return false;
    // A read-write open quietly becomes read only when the file is write protected, so success
    // above does not prove that writes work.
    if (sqlite3_db_readonly(db_, "main") == 1) return false;
    // A full sync on every commit: an event that Add returned from is on disk.
    // The journal is held to a few tens of kilobytes between checkpoints.
    return Exec(db_, "PRAGMA journal_mode=WAL") && Exec(db_, "PRAGMA synchronous=FULL") &&
           Exec(db_, "PRAGMA journal_size_limit=65536") && Exec(db_, kCreate);
}

AnalyticsQueueStore::Health AnalyticsQueueStore::Inspect(std::string& why) {
    int rc = 0;
    auto failed = [&](const char* what) {
        // Only corruption counts as damage. A busy database (code 5) gives Unwritable and the file
        // stays in place, while SQLITE_NOTADB (26) gives Damaged and it is moved aside.
        rc = sqlite3_extended_errcode(db_);
        why = fmt::format("{}: {}", what, sqlite3_errmsg(db_));
        return IsDamage(rc) ? Health::Damaged : Health::Unwritable;
    };
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &st, nullptr) != SQLITE_OK) return failed("check");
    rc = sqlite3_step(st);
    std::string verdict = rc == SQLITE_ROW ? Text(st, 0) : std::string();
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW) return failed("check");
    // A sound file yields the single row "ok"; otherwise the first row already names a problem, so
    // one step is enough.
    if (verdict != "ok") {
        why = "check: " + verdict;
        return Health::Damaged;
    }

    // Our table, or none at all (an empty file); anything else is another program's.
    bool hasQueue = false, hasOther = false;
    if (sqlite3_prepare_v2(db_, "SELECT name FROM sqlite_master WHERE type='table'", -1, &st, nullptr) != SQLITE_OK)
        return failed("schema");
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::string name = Text(st, 0);
        // SQLite itself creates sqlite_sequence for AUTOINCREMENT, so it does not mark the file as
        // foreign.
        if (name == "queue")
            hasQueue = true;
        else if (name != "sqlite_sequence")
            hasOther = true;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return failed("schema");
    // With a queue table present its columns decide, and further tables are tolerated. With no
    // tables at all the file passes, and SetUpFresh creates the table.
    if (hasQueue) {
        std::unordered_set<std::string> columns;
        if (sqlite3_prepare_v2(db_, "PRAGMA table_info(queue)", -1, &st, nullptr) != SQLITE_OK) return failed("schema");
        while (sqlite3_step(st) == SQLITE_ROW) columns.insert(Text(st, 1));
        sqlite3_finalize(st);
        if (!columns.count("seq") || !columns.count("id") || !columns.count("body")) {
            why = "its queue table has other columns";
            return Health::NotOurs;
        }
    } else if (hasOther) {
        why = "it holds other tables";
        return Health::NotOurs;
    }

    if (sqlite3_db_readonly(db_, "main") == 1) {
        why = "it is read only";
        return Health::Unwritable;
    }
    // Taking the write lock and dropping it again tests for write access without changing a row.
    if (!Exec(db_, "BEGIN IMMEDIATE")) return failed("write");
    Exec(db_, "ROLLBACK");
    return Health::Good;
}

// True means the store is settled, on the file or in memory. False means SetUpFresh failed, and
// the constructor does the fallback.
bool AnalyticsQueueStore::Open() {
    std::error_code ec;
    std::filesystem::create_directories(options_.path.parent_path(), ec);
    if (!PathTaken(options_.path)) return SetUpFresh();

    std::string why;
    Health health = Health::Unwritable;
    if (OpenDb(options_.path, SQLITE_OPEN_READWRITE, &db_)) {
        health = Inspect(why);
    } else {
        int rc = db_ ? sqlite3_extended_errcode(db_) : SQLITE_CANTOPEN;
        health = IsDamage(rc) ? Health::Damaged : Health::Unwritable;
        why = sqlite3_errstr(rc);
    }
    if (health == Health::Good) {
        // SetUpFresh opens into db_ again, which would lose the handle used for the inspection if
        // it were still open.
        Close();
        return SetUpFresh();
    }
    if (health == Health::Unwritable) {
        // Left as it is: what can be read waits in memory with this run's events.
        std::vector<Row> rows = db_ ? ReadAll(db_) : std::vector<Row>();
        Close();
        // The read-write handle may be missing or unable to read, so a read-only open gets a
        // second try.
        if (rows.empty()) {
            sqlite3* reader = nullptr;
            if (OpenDb(options_.path, SQLITE_OPEN_READONLY, &reader)) rows = ReadAll(reader);
            if (reader) sqlite3_close_v2(reader);
        }
        memory_ = std::move(rows);
        // New events must sort after those from the file: with rows 5 and 9 loaded, the next Add
        // gets 10.
        for (const auto& r : memory_) memorySeq_ = std::max(memorySeq_, r.seq);
        FallBackToMemory(why);
        return true;
    }

    Close();
    std::filesystem::path aside;
    if (!SetAside(aside)) {
        FallBackToMemory("a damaged file could not be moved aside");
        return true;
    }
    std::vector<Row> rows = Salvage(aside);
    if (!SetUpFresh()) {
        // db_ has to be null before the fallback, which would otherwise replace the salvaged rows
        // with whatever the half-made file holds.
        Close();
        memory_ = std::move(rows);
        for (const auto& r : memory_) memorySeq_ = std::max(memorySeq_, r.seq);
        carriedOver_ = static_cast<int>(memory_.size());
        FallBackToMemory("a fresh queue cannot be made");
    } else {
        // One transaction means one full sync for the whole batch instead of one per row. The new
        // table numbers the rows afresh in their old order: 7, 12, 15 become 1, 2, 3.
        Exec(db_, "BEGIN");
        for (const auto& r : rows)
            if (InsertRow(r.id, r.json)) ++carriedOver_;
        Exec(db_, "COMMIT");
    }
    Log::Error(fmt::format("Analytics: the event queue {} was {} ({}); moved aside to {}, {} readable events carried "
                           "over",
                           options_.path.string(), health == Health::NotOurs ? "not an event queue" : "damaged", why,
                           aside.filename().string(), carriedOver_));
    return true;
}

bool AnalyticsQueueStore::SetAside(std::filesystem::path& target) {
    auto moved = SetStoreAside(options_.path, /*fileMayBeMissing=*/false);
    if (!moved) return false;
    target = *moved;
    setAside_ = target;
    return true;
}

std::vector<AnalyticsQueueStore::Row> AnalyticsQueueStore::ReadAll(sqlite3* db) const {
    // Row by row in seq order; a damaged page ends a scan, so the scan starts
    // again past it, skipping further each time, until the end of the table.
    std::vector<Row> rows;
    std::unordered_set<std::string> ids;
    // If a scan fails after seq 10, the next one asks for seq > 11; if that reads nothing, the
    // following ones ask for seq > 13, then > 17. Doubling the step crosses a wide damaged stretch
    // within the 48 attempts.
    long long after = -1;
    long long skip = 1;
    for (int attempt = 0; attempt < 48; ++attempt) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT seq, id, body FROM queue WHERE seq > ?1 ORDER BY seq", -1, &st, nullptr) !=
            SQLITE_OK)
            break;
        sqlite3_bind_int64(st, 1, after);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            Row r{sqlite3_column_int64(st, 0), Text(st, 1), Text(st, 2)};
            after = std::max(after, r.seq);
            // The id set outlives each scan, so an id found twice in a damaged table is kept once,
            // with its lowest seq.
            if (Plausible(r.id, r.json) && ids.insert(r.id).second) rows.push_back(std::move(r));
        }
        sqlite3_finalize(st);
        if (rc == SQLITE_DONE) break;
        // Stops a huge seq, perhaps itself damaged, from overflowing the additions below.
        if (after > (1LL << 50)) break;
        after += skip;
        skip *= 2;
    }
    return rows;
}

std::vector<AnalyticsQueueStore::Row> AnalyticsQueueStore::Salvage(const std::filesystem::path& from) const {
    sqlite3* db = nullptr;
    std::vector<Row> rows;
    if (OpenDb(from, SQLITE_OPEN_READONLY, &db) || (db == nullptr && OpenDb(from, SQLITE_OPEN_READWRITE, &db))) {
        // A file shorter than its header says is refused outright unless the
        // schema is taken as it is; then the pages that are there can be read.
        Exec(db, "PRAGMA writable_schema=ON");
        rows = ReadAll(db);
    }
    if (db) sqlite3_close_v2(db);
    return rows;
}

// An id already queued is ignored and still gives true, since the step ends in SQLITE_DONE either
// way.
bool AnalyticsQueueStore::InsertRow(const std::string& id, const std::string& json) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "INSERT OR IGNORE INTO queue (id, body) VALUES (?1, ?2)", -1, &st, nullptr) !=
        SQLITE_OK)
        return false;
    sqlite3_bind_text(st, 1, id.c_str(), static_cast<int>(id.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, json.c_str(), static_cast<int>(json.size()), SQLITE_TRANSIENT);
    bool ok = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_finalize(st);
    return ok;
}

// With db_ open, memory_ is replaced by the file's rows; with db_ null, memory_ is kept as the
// caller filled it. The warning is logged once per object.
void AnalyticsQueueStore::FallBackToMemory(const std::string& why) {
    if (db_) {
        // What the file holds goes on waiting, in memory.
        memory_ = ReadAll(db_);
        for (const auto& r : memory_) memorySeq_ = std::max(memorySeq_, r.seq);
        Close();
    }
    count_ = static_cast<int>(memory_.size());
    if (saidMemory_) return;
    saidMemory_ = true;
    Log::Warning(fmt::format("Analytics: the event queue {} cannot be written ({}); events are kept in memory for "
                             "this run only",
                             options_.path.string(), why));
}

void AnalyticsQueueStore::Add(const std::string& id, const std::string& json) {
    if (db_) {
        if (InsertRow(id, json)) {
            ++count_;
            return;
        }
        FallBackToMemory(sqlite3_errmsg(db_));
        // The row may have landed before the failure was reported.
        if (std::any_of(memory_.begin(), memory_.end(), [&](const Row& r) { return r.id == id; })) return;
    }
    memory_.push_back({++memorySeq_, id, json});
    count_ = static_cast<int>(memory_.size());
}

std::vector<AnalyticsQueueStore::Row> AnalyticsQueueStore::Peek(int limit) {
    // SQLite reads a negative LIMIT as no limit, and the cast to size_t below would turn it into a
    // huge number.
    limit = std::max(0, limit);
    if (db_) {
        std::vector<Row> rows;
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db_, "SELECT seq, id, body FROM queue ORDER BY seq LIMIT ?1", -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_bind_int(st, 1, limit);
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) rows.push_back({sqlite3_column_int64(st, 0), Text(st, 1), Text(st, 2)});
        }
        sqlite3_finalize(st);
        // Only a scan that reached its end is returned; a partial one is dropped and the answer
        // comes from memory_.
        if (rc == SQLITE_DONE) return rows;
        FallBackToMemory(sqlite3_errmsg(db_));
    }
    size_t n = std::min(static_cast<size_t>(limit), memory_.size());
    return {memory_.begin(), memory_.begin() + static_cast<std::ptrdiff_t>(n)};
}

// Deletes all the rows in one transaction or none of them. A seq that is no longer there is not an
// error.
void AnalyticsQueueStore::Remove(const std::vector<Row>& rows) {
    if (rows.empty()) return;
    if (db_) {
        sqlite3_stmt* st = nullptr;
        bool ok = sqlite3_prepare_v2(db_, "DELETE FROM queue WHERE seq = ?1", -1, &st, nullptr) == SQLITE_OK &&
                  Exec(db_, "BEGIN");
        for (size_t i = 0; ok && i < rows.size(); ++i) {
            sqlite3_reset(st);
            sqlite3_bind_int64(st, 1, rows[i].seq);
            ok = sqlite3_step(st) == SQLITE_DONE;
        }
        sqlite3_finalize(st);
        ok = ok && Exec(db_, "COMMIT");
        if (ok) {
            // Counted again rather than reduced by rows.size(), so a seq listed twice or already
            // gone does not skew it.
            count_ = CountRows();
            if (count_ == 0) Reclaim();
            return;
        }
        // Copied first, because the ROLLBACK replaces the connection's error message.
        std::string why = sqlite3_errmsg(db_);
        Exec(db_, "ROLLBACK");
        // The file still holds the rows; memory takes over without them.
        FallBackToMemory(why);
    }
    std::unordered_set<long long> gone;
    for (const auto& r : rows) gone.insert(r.seq);
    std::erase_if(memory_, [&](const Row& r) { return gone.count(r.seq) != 0; });
    count_ = static_cast<int>(memory_.size());
}

// Asking for more than is queued empties the queue. If Peek falls back to memory, Remove follows
// it there.
void AnalyticsQueueStore::DropOldest(int n) {
    if (n <= 0) return;
    Remove(Peek(n));
}

int AnalyticsQueueStore::CountRows() const {
    if (!db_) return static_cast<int>(memory_.size());
    sqlite3_stmt* st = nullptr;
    int n = 0;
    if (sqlite3_prepare_v2(db_, "SELECT count(*) FROM queue", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return n;
}

void AnalyticsQueueStore::Reclaim() {
    if (!db_) return;
    auto pragma = [&](const char* sql) {
        sqlite3_stmt* st = nullptr;
        long long v = 0;
        if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            v = sqlite3_column_int64(st, 0);
        // Must be finalized before VACUUM, which refuses to run while another statement is active.
        sqlite3_finalize(st);
        return v;
    };
    auto freeBytes = static_cast<std::uintmax_t>(pragma("PRAGMA freelist_count") * pragma("PRAGMA page_size"));
    if (freeBytes > options_.reclaimAboveBytes) Exec(db_, "VACUUM");
    // Comes after VACUUM, whose result goes to the write-ahead log first; the checkpoint moves it
    // into the main file and cuts the log to zero length.
    Exec(db_, "PRAGMA wal_checkpoint(TRUNCATE)");
}

// A missing file sets ec and adds nothing. Once the queue is in memory, this still reports the
// file left on disk.
std::uintmax_t AnalyticsQueueStore::FileBytes() const {
    std::uintmax_t total = 0;
    for (const char* suffix : {"", "-wal", "-journal"}) {
        std::error_code ec;
        auto n = std::filesystem::file_size(options_.path.string() + suffix, ec);
        if (!ec) total += n;
    }
    return total;
}

}  // namespace engine
