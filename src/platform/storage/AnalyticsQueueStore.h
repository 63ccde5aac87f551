#pragma once
// The on-disk queue of analytics events the collector has not yet
// acknowledged (analytics-queue.db): SQLite, one row per event (its id and
// its JSON text), a full sync on every commit.
//
// The queue never loses an event because of its file:
// - a file that is really damaged (not a database, a failed check, a table
//   that is not ours) is moved aside under a name that never replaces an
//   earlier one ("analytics-queue.db.corrupt-YYYYMMDD-HHMMSS[-N]"), every row
//   that can still be read is carried over into a fresh queue, and the log
//   says so once;
// - a file that cannot be written (read only, a full disk, a folder where
//   nothing can be made, a write failing later in the run) is left as it is:
//   its readable rows are taken into memory, the events of this run wait
//   there too, and the log says so once. The next start tries the file again.
// Once the queue drains, the file gives its free pages back to the disk.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct sqlite3;

namespace engine {

class AnalyticsQueueStore {
public:
    struct Options {
        std::filesystem::path path;  // the queue file
        const char* vfs = nullptr;   // SQLite VFS by name; null = the default one
        // Once the queue is empty, a file with more free space than this is compacted.
        std::uintmax_t reclaimAboveBytes = 64 * 1024;
    };

    struct Row {
        long long seq = 0;  // order of arrival
        std::string id;
        std::string json;
    };

    explicit AnalyticsQueueStore(Options options);
    ~AnalyticsQueueStore();
    AnalyticsQueueStore(const AnalyticsQueueStore&) = delete;
    AnalyticsQueueStore& operator=(const AnalyticsQueueStore&) = delete;

    // True while events go to the file; false once they are kept in memory.
    bool IsPersistent() const { return db_ != nullptr; }
    const std::filesystem::path& path() const { return options_.path; }
    // Where a damaged file was moved this run ("" when none was).
    const std::filesystem::path& setAsidePath() const { return setAside_; }
    // Rows read from a damaged file and queued again.
    int CarriedOverCount() const { return carriedOver_; }

    // Keeps the event: in the file, or in memory when the file fails.
    void Add(const std::string& id, const std::string& json);
    // The oldest rows, at most limit.
    std::vector<Row> Peek(int limit);
    // Forgets rows the collector has taken (or refused for good).
    void Remove(const std::vector<Row>& rows);
    // Drops the n oldest rows.
    void DropOldest(int n);
    int Count() const { return count_; }

    // Size of the queue file and its journal on disk (0 when there is none).
    std::uintmax_t FileBytes() const;

private:
    enum class Health { Good, Damaged, NotOurs, Unwritable };

    bool Open();
    bool OpenDb(const std::filesystem::path& p, int flags, sqlite3** out) const;
    bool SetUpFresh();
    Health Inspect(std::string& why);
    bool SetAside(std::filesystem::path& target);
    std::vector<Row> Salvage(const std::filesystem::path& from) const;
    std::vector<Row> ReadAll(sqlite3* db) const;
    bool InsertRow(const std::string& id, const std::string& json);
    void FallBackToMemory(const std::string& why);
    void Close();
    void Reclaim();
    int CountRows() const;

    Options options_;
    sqlite3* db_ = nullptr;
    std::vector<Row> memory_;  // once the file has failed
    long long memorySeq_ = 0;
    int count_ = 0;
    bool saidMemory_ = false;
    std::filesystem::path setAside_;
    int carriedOver_ = 0;
};

}  // namespace engine
