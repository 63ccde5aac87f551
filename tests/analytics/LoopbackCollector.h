#pragma once
// A stand-in for the publisher's event collector on 127.0.0.1: it takes
// batches at POST /collect, stores each event id once (a JSON line per event,
// synced to disk before the batch is answered) and drops ids it has already
// stored, as the real collector does. It can run in this process (on a
// thread) or in a child process that a test kills with SIGKILL.
#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace analyticstest {

struct CollectorOptions {
    CollectorOptions(std::filesystem::path storeFile, int listenPort = 0, int status = 200)
        : store(std::move(storeFile)), port(listenPort), answerStatus(status) {}

    std::filesystem::path store;  // the JSON-lines file of stored events (kept across restarts)
    int port = 0;                 // 0: any free port (in-process only)
    int answerStatus = 200;       // answer every batch with this status (and store nothing unless 2xx)
    int killAfterStored = -1;     // child only: SIGKILL itself right after storing this many events in total
    int delayMs = 0;              // wait before handling each batch
    int maxEventsPerBatch = 0;    // larger batches are answered 413 (0: no limit)
    std::filesystem::path arrivals;  // when set, one line is appended here as each batch arrives
    // A flaky collector: this share of batches (0-100, drawn from failSeed) is
    // answered 500 and nothing of it is stored.
    int failPercent = 0;
    unsigned failSeed = 1;
};

// Lines of the store, in the order stored.
std::vector<nlohmann::json> ReadStore(const std::filesystem::path& store);
// Duplicates received (ids already stored), as counted by every run of the collector.
long long ReadDuplicates(const std::filesystem::path& store);

class InProcessCollector {
public:
    explicit InProcessCollector(CollectorOptions options);
    ~InProcessCollector();
    int port() const;
    std::string Url() const;
    // Stops listening and waits for the batches being handled; the counts stay readable.
    void Stop();
    void SetAnswerStatus(int status);
    int Batches() const;  // batches received
    int TooLarge() const; // batches answered 413 for their size
    // Events per batch received, in arrival order.
    std::vector<int> BatchSizes() const;
    // Ids of every event that came in, whatever the answer, in arrival order.
    std::vector<std::string> OfferedIds() const;
    // Ids of the events in batches answered 2xx (already stored ones too), in arrival order.
    std::vector<std::string> AcceptedIds() const;
    int Failed() const;  // batches answered 500 by the flaky mode

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// A listener on 127.0.0.1 that accepts each connection and closes it at once,
// without reading or answering anything.
class ClosingListener {
public:
    ClosingListener();
    ~ClosingListener();
    std::string Url() const;
    int Connections() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Forks a collector; returns its pid (the port must be given).
pid_t StartCollectorProcess(const CollectorOptions& options);
// A free loopback port at the moment of asking.
int FreePort();

}  // namespace analyticstest
