#include "platform/services/AnalyticsHttpBackend.h"

#include <sqlite3.h>

#include <algorithm>
#include <fmt/format.h>
#include <random>

#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/services/HttpClient.h"

namespace engine {
namespace {

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Collector addresses may carry a key in their query; the log shows only where they go.
std::string Where(const std::string& url) {
    auto q = url.find_first_of("?#");
    return q == std::string::npos ? url : url.substr(0, q) + "?...";
}

}  // namespace

AnalyticsHttpBackend::AnalyticsHttpBackend(Options options, HttpClient* http)
    : options_(std::move(options)), http_(http) {
    options_.batchSize = std::max(1, options_.batchSize);
    options_.minBackoffSeconds = std::max(0.01, options_.minBackoffSeconds);
    options_.maxBackoffSeconds = std::max(options_.minBackoffSeconds, options_.maxBackoffSeconds);
    batchLimit_ = options_.batchSize;
    path_ = options_.folder / kQueueFileName;

    std::random_device rd;
    for (auto& s : idState_) s = (static_cast<std::uint64_t>(rd()) << 32) ^ rd() ^ reinterpret_cast<std::uintptr_t>(this);

    if (!OpenQueue()) {
        CloseQueue();
        Log::Warning("Analytics: the event queue " + path_.string() +
                     " could not be opened; events wait in memory for this run only");
    }
    queued_ = CountRows();
    timer_ = std::thread([this] { TimerLoop(); });
    int waiting = queued_;
    if (waiting > 0) {
        Log::Info(fmt::format("Analytics: {} events from earlier runs wait for {}", waiting, Where(options_.url)));
        ScheduleFlush(0.0);
    }
}

AnalyticsHttpBackend::~AnalyticsHttpBackend() {
    *alive_ = false;
    {
        std::lock_guard lock(timerMutex_);
        stopTimer_ = true;
    }
    timerCv_.notify_all();
    if (timer_.joinable()) timer_.join();
    CloseQueue();
}

bool AnalyticsHttpBackend::OpenQueue() {
    std::error_code ec;
    std::filesystem::create_directories(options_.folder, ec);
    auto setUp = [this] {
        if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                            nullptr) != SQLITE_OK)
            return false;
        sqlite3_busy_timeout(db_, 2000);
        // A full sync on every commit: an event that Deliver returned from is on disk.
        if (!Exec(db_, "PRAGMA journal_mode=WAL") || !Exec(db_, "PRAGMA synchronous=FULL")) return false;
        if (!Exec(db_,
                  "CREATE TABLE IF NOT EXISTS queue (seq INTEGER PRIMARY KEY AUTOINCREMENT, "
                  "id TEXT NOT NULL UNIQUE, body TEXT NOT NULL)"))
            return false;
        // A file that is not a queue (or is damaged) shows up here, not at the first event.
        sqlite3_stmt* st = nullptr;
        bool ok = sqlite3_prepare_v2(db_, "SELECT count(*) FROM queue", -1, &st, nullptr) == SQLITE_OK &&
                  sqlite3_step(st) == SQLITE_ROW;
        sqlite3_finalize(st);
        return ok;
    };
    if (setUp()) return true;
    CloseQueue();
    if (!std::filesystem::exists(path_, ec)) return false;  // not damage: the folder cannot be written

    // Set the damaged file aside (never delete what might still be read by hand) and start afresh.
    auto aside = path_;
    aside += ".corrupt";
    std::filesystem::rename(path_, aside, ec);
    for (const char* extra : {"-wal", "-shm"}) {
        auto p = path_;
        p += extra;
        std::filesystem::remove(p, ec);
    }
    Log::Error("Analytics: the event queue " + path_.string() + " was unreadable; moved aside to " +
               aside.filename().string());
    return setUp();
}

void AnalyticsHttpBackend::CloseQueue() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

std::string AnalyticsHttpBackend::NewEventId() {
    // xorshift128+ seeded from the device's entropy: 128 random bits per event,
    // so two installs (or two runs) never hand the collector the same id.
    static const char* hex = "0123456789abcdef";
    std::string id;
    id.reserve(32);
    for (int half = 0; half < 2; ++half) {
        std::uint64_t s1 = idState_[0];
        const std::uint64_t s0 = idState_[1];
        idState_[0] = s0;
        s1 ^= s1 << 23;
        idState_[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
        std::uint64_t v = idState_[1] + s0;
        for (int i = 0; i < 16; ++i, v >>= 4) id.push_back(hex[v & 15]);
    }
    return id;
}

std::string AnalyticsHttpBackend::ToJson(const std::string& id, const AnalyticsEvent& event) {
    return event.ToJson(id);
}

bool AnalyticsHttpBackend::Insert(const std::string& id, const std::string& json) {
    if (!db_) {
        memoryQueue_.push_back({++memorySeq_, json});
        ++queued_;
        return true;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "INSERT INTO queue (id, body) VALUES (?1, ?2)", -1, &st, nullptr) != SQLITE_OK)
        return false;
    sqlite3_bind_text(st, 1, id.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, json.c_str(), static_cast<int>(json.size()), SQLITE_TRANSIENT);
    bool ok = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_finalize(st);
    if (ok) ++queued_;
    return ok;
}

std::vector<AnalyticsHttpBackend::Row> AnalyticsHttpBackend::Peek(int limit) const {
    if (!db_) {
        int n = std::min<int>(limit, static_cast<int>(memoryQueue_.size()));
        return {memoryQueue_.begin(), memoryQueue_.begin() + n};
    }
    std::vector<Row> rows;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT seq, body FROM queue ORDER BY seq LIMIT ?1", -1, &st, nullptr) != SQLITE_OK)
        return rows;
    sqlite3_bind_int(st, 1, limit);
    while (sqlite3_step(st) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        rows.push_back({sqlite3_column_int64(st, 0), text ? text : ""});
    }
    sqlite3_finalize(st);
    return rows;
}

void AnalyticsHttpBackend::Remove(const std::vector<Row>& rows) {
    if (rows.empty()) return;
    if (!db_) {
        std::erase_if(memoryQueue_, [&](const Row& r) { return r.seq >= rows.front().seq && r.seq <= rows.back().seq; });
        queued_ = static_cast<int>(memoryQueue_.size());
        return;
    }
    // Rows are sent oldest first and only ever added at the end, so a batch is one seq range.
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "DELETE FROM queue WHERE seq BETWEEN ?1 AND ?2", -1, &st, nullptr) != SQLITE_OK) {
        Log::Warning("Analytics: could not clear sent events from the queue; they will be sent again");
        return;
    }
    sqlite3_bind_int64(st, 1, rows.front().seq);
    sqlite3_bind_int64(st, 2, rows.back().seq);
    if (sqlite3_step(st) != SQLITE_DONE)
        Log::Warning("Analytics: could not clear sent events from the queue; they will be sent again");
    else
        queued_ = std::max(0, queued_ - sqlite3_changes(db_));
    sqlite3_finalize(st);
}

int AnalyticsHttpBackend::CountRows() const {
    if (!db_) return static_cast<int>(memoryQueue_.size());
    sqlite3_stmt* st = nullptr;
    int n = 0;
    if (sqlite3_prepare_v2(db_, "SELECT count(*) FROM queue", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return n;
}

void AnalyticsHttpBackend::TrimQueue() {
    int over = QueuedCount() - options_.maxQueuedEvents;
    if (over <= 0) return;
    if (!db_) {
        memoryQueue_.erase(memoryQueue_.begin(), memoryQueue_.begin() + over);
    } else {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, "DELETE FROM queue WHERE seq IN (SELECT seq FROM queue ORDER BY seq LIMIT ?1)",
                               -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_int(st, 1, over);
            sqlite3_step(st);
        }
        sqlite3_finalize(st);
    }
    queued_ = CountRows();
    Log::Warning(fmt::format("Analytics: the event queue is full; the {} oldest events were dropped", over));
}

void AnalyticsHttpBackend::Deliver(const AnalyticsEvent& event) {
    std::string id = NewEventId();
    if (!Insert(id, ToJson(id, event))) {
        Log::Warning("Analytics: could not queue the event " + event.name + "; it is lost");
        return;
    }
    TrimQueue();
    if (inFlight_ || backoff_ > 0.0) return;  // the answer (or the back-off) sends it
    if (QueuedCount() >= batchLimit_)
        Flush();
    else
        ScheduleFlush(options_.batchDelaySeconds);
}

void AnalyticsHttpBackend::OnCollectionSwitched(bool enabled) {
    // Sending stops in Flush while collection is off; a wake-up that came meanwhile
    // did nothing, so what waits is sent again from here (after the usual gathering
    // delay, or the back-off when the collector was failing).
    if (enabled && QueuedCount() > 0) ScheduleFlush(backoff_ > 0.0 ? backoff_ : options_.batchDelaySeconds);
}

void AnalyticsHttpBackend::Flush() {
    if (inFlight_ || !http_ || !IsAnalyticsCollectionEnabled()) return;
    std::vector<Row> rows = Peek(batchLimit_);
    if (rows.empty()) return;
    std::string body = "{\"events\":[";
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i) body.push_back(',');
        body += rows[i].json;
    }
    body += "]}";
    inFlight_ = true;
    http_->Post(options_.url, std::move(body), {{"Content-Type", "application/json"}}, options_.timeoutSeconds,
                [this, alive = alive_, rows = std::move(rows)](const HttpResponse& r) mutable {
                    if (!*alive) return;
                    OnAnswer(std::move(rows), r.statusCode, r.ok, r.statusCode == 0, r.error);
                });
}

void AnalyticsHttpBackend::OnAnswer(std::vector<Row> rows, long status, bool ok, bool transportError,
                                    const std::string& error) {
    inFlight_ = false;
    if (ok) {
        Remove(rows);
        acknowledged_ += static_cast<long long>(rows.size());
        if (failures_ > 0) Log::Info("Analytics: the collector answers again; sending the queued events");
        failures_ = 0;
        backoff_ = 0.0;
        batchLimit_ = options_.batchSize;
        if (QueuedCount() > 0) Flush();
        return;
    }
    if (status == 413 && rows.size() > 1) {
        batchLimit_ = std::max(1, static_cast<int>(rows.size()) / 2);
        Flush();
        return;
    }
    bool retry = transportError || status == 408 || status == 429 || status >= 500 || status < 400;
    if (!retry) {
        Remove(rows);
        rejected_ += static_cast<long long>(rows.size());
        Log::Warning(fmt::format("Analytics: the collector refused {} events (HTTP {}); they are dropped",
                                 rows.size(), status));
        if (QueuedCount() > 0) Flush();
        return;
    }
    ++failures_;
    backoff_ = backoff_ <= 0.0 ? options_.minBackoffSeconds : std::min(backoff_ * 2.0, options_.maxBackoffSeconds);
    // One line when the collector goes away, not one per retry.
    if (failures_ == 1) {
        std::string why = transportError ? error : fmt::format("HTTP {}", status);
        Log::Warning(fmt::format("Analytics: could not reach {} ({}); {} events stay queued and are retried",
                                 Where(options_.url), why, QueuedCount()));
    }
    ScheduleFlush(backoff_);
}

void AnalyticsHttpBackend::ScheduleFlush(double seconds) {
    auto when = std::chrono::steady_clock::now() +
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
    {
        std::lock_guard lock(timerMutex_);
        if (due_ && *due_ <= when) return;  // an earlier wake-up is already set
        due_ = when;
    }
    timerCv_.notify_all();
}

void AnalyticsHttpBackend::TimerLoop() {
    std::unique_lock lock(timerMutex_);
    while (!stopTimer_) {
        if (!due_) {
            timerCv_.wait(lock);
            continue;
        }
        auto when = *due_;
        if (timerCv_.wait_until(lock, when) == std::cv_status::timeout || std::chrono::steady_clock::now() >= when) {
            if (stopTimer_) break;
            if (!due_ || *due_ > std::chrono::steady_clock::now()) continue;  // moved meanwhile
            due_.reset();
            MainThread::Post([this, alive = alive_] {
                if (*alive) Flush();
            });
        }
    }
}

void AnalyticsHttpBackend::DeliverPending(double maxWaitSeconds) {
    auto end = std::chrono::steady_clock::now() +
               std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(maxWaitSeconds));
    if (!IsAnalyticsCollectionEnabled() || !http_) return;
    int failuresAtStart = failures_;
    Flush();
    while (std::chrono::steady_clock::now() < end) {
        MainThread::Drain();
        if (!inFlight_) {
            if (QueuedCount() == 0 || failures_ > failuresAtStart) break;
            Flush();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    MainThread::Drain();
    int left = QueuedCount();
    if (left > 0) Log::Info(fmt::format("Analytics: {} events stay queued for the next launch", left));
}

}  // namespace engine
