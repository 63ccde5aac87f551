#include "LoopbackCollector.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <random>
#include <set>
#include <thread>

namespace analyticstest {
namespace {

namespace fs = std::filesystem;

// The collector's own state: ids stored so far (read back from the store at
// start, so a restarted collector still knows them) and the store file.
class Store {
public:
    // Known ids are loaded before the file is opened for appending, so an event sent again after a
    // restart is recognised as a duplicate. O_APPEND keeps the lines of earlier runs.
    explicit Store(fs::path path) : path_(std::move(path)) {
        for (const auto& j : ReadStore(path_))
            if (j.contains("id")) ids_.insert(j["id"].get<std::string>());
        fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        auto dup = path_;
        dup += ".duplicates";
        dupFd_ = ::open(dup.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    }
    ~Store() {
        if (fd_ >= 0) ::close(fd_);
        if (dupFd_ >= 0) ::close(dupFd_);
    }

    // Returns the number of events stored so far in total.
    template <typename AfterEach>
    void Take(const nlohmann::json& batch, AfterEach afterEach) {
        // Held for the whole batch, so the id check and the write form one step and lines of two
        // batches never interleave.
        std::lock_guard lock(mutex_);
        for (const auto& e : batch.at("events")) {
            // A missing or non-string id throws out of Take, and the handler answers that with
            // 400.
            std::string id = e.at("id").get<std::string>();
            // insert reports false for an id from an earlier run, an earlier batch or earlier in
            // this same batch. Such an id goes to the side file only and does not advance the
            // count.
            if (!ids_.insert(id).second) {
                std::string line = id + "\n";
                (void)!::write(dupFd_, line.data(), line.size());
                continue;
            }
            std::string line = e.dump() + "\n";
            (void)!::write(fd_, line.data(), line.size());
            ::fsync(fd_);
            // Called after the line is written and synced, because the callback may kill the
            // process: an event that was counted must be found in the file afterwards.
            afterEach(++storedThisRun_);
        }
        ::fsync(dupFd_);
    }

private:
    fs::path path_;
    int fd_ = -1, dupFd_ = -1;
    std::set<std::string> ids_;
    // Starts at 0 in each Store and leaves out ids reloaded from the file. With killAfterStored at
    // 3, the kill comes at the third new event of this run, however many the file already held.
    long long storedThisRun_ = 0;
    std::mutex mutex_;
};

// What the handlers record for the tests. httplib handles requests on several threads, so the
// vectors and the random generator are touched only under the mutex, while the plain counts are
// atomics.
struct Counters {
    explicit Counters(unsigned failSeed) : failDraw(failSeed) {}
    std::atomic<int> batches{0};
    std::atomic<int> tooLarge{0};
    std::atomic<int> failed{0};
    std::mutex mutex;
    std::vector<int> sizes;
    std::vector<std::string> offered, accepted;
    std::mt19937 failDraw;
};

// Never throws: a body that does not parse, or has no events, gives an empty list, and events
// without a string id are passed over.
std::vector<std::string> IdsOf(const std::string& body) {
    std::vector<std::string> ids;
    try {
        const nlohmann::json batch = nlohmann::json::parse(body);
        for (const auto& e : batch.at("events"))
            if (e.contains("id") && e["id"].is_string()) ids.push_back(e["id"].get<std::string>());
    } catch (const std::exception&) {
    }
    return ids;
}

// The handler keeps references to the arguments, so the store, options, status and counters must
// outlive the server's listening.
void Serve(httplib::Server& server, Store& store, const CollectorOptions& o, std::atomic<int>& status,
           Counters& counters) {
    server.Post("/collect", [&](const httplib::Request& req, httplib::Response& res) {
        ++counters.batches;
        // Stays -1 for a body that cannot be read. It is still recorded as a size, and it never
        // exceeds the batch limit below.
        int events = -1;
        try {
            events = static_cast<int>(nlohmann::json::parse(req.body).at("events").size());
        } catch (const std::exception&) {
        }
        const std::vector<std::string> ids = IdsOf(req.body);
        bool fail = false;
        {
            std::lock_guard lock(counters.mutex);
            // Recorded before any answer is chosen, so batches later refused with 413 or 500 count
            // as offered too.
            counters.sizes.push_back(events);
            counters.offered.insert(counters.offered.end(), ids.begin(), ids.end());
            // The draw is 0 to 99: with failPercent 30, draws 0 to 29 fail, and 100 fails every
            // batch. Drawing under the lock ties the seed's sequence to the order in which batches
            // take it.
            if (o.failPercent > 0)
                fail = std::uniform_int_distribution<int>(0, 99)(counters.failDraw) < o.failPercent;
        }
        // Takes precedence over a drawn failure: such a batch raises tooLarge but not failed, and
        // leaves no line in the arrivals file.
        if (o.maxEventsPerBatch > 0 && events > o.maxEventsPerBatch) {
            ++counters.tooLarge;
            res.status = 413;
            return;
        }
        // Written before the delay, and closed at the end of the statement, so another process can
        // see that a batch is in hand while it is still unanswered.
        if (!o.arrivals.empty()) {
            std::ofstream(o.arrivals, std::ios::app) << "batch\n";
        }
        if (o.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(o.delayMs));
        // Read after the delay, so a status set while the batch was waiting already applies to it.
        int answer = status.load();
        if (fail) {
            ++counters.failed;
            answer = 500;
        }
        // Integer division picks the whole 2xx range: 204 / 100 is 2, 503 / 100 is 5.
        if (answer / 100 == 2) {
            nlohmann::json batch;
            try {
                batch = nlohmann::json::parse(req.body);
                // A kill in the callback comes before the response is sent, so the client gets no
                // answer for events that are already on disk.
                store.Take(batch, [&](long long stored) {
                    if (o.killAfterStored >= 0 && stored >= o.killAfterStored) raise(SIGKILL);
                });
            } catch (const std::exception&) {
                res.status = 400;
                return;
            }
        }
        if (answer / 100 == 2) {
            std::lock_guard lock(counters.mutex);
            counters.accepted.insert(counters.accepted.end(), ids.begin(), ids.end());
        }
        res.status = answer;
        res.set_content("{}", "application/json");
    });
}

}  // namespace

// A store that does not exist yet reads as empty, which is how a first run starts.
std::vector<nlohmann::json> ReadStore(const fs::path& store) {
    std::vector<nlohmann::json> out;
    std::ifstream in(store);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        try {
            out.push_back(nlohmann::json::parse(line));
        } catch (const std::exception&) {
            // a line torn by the collector's own kill is not a stored event
        }
    }
    return out;
}

// Counts repeats, not distinct ids: an id received three times leaves two lines.
long long ReadDuplicates(const fs::path& store) {
    auto dup = store;
    dup += ".duplicates";
    std::ifstream in(dup);
    std::string line;
    long long n = 0;
    while (std::getline(in, line))
        if (!line.empty()) ++n;
    return n;
}

// Binding port 0 makes the kernel pick a port, and getsockname reads it back. The socket is closed
// again so that a collector can bind the number.
int FreePort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    int port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

// Member order matters: options comes first, and the later initialisers read from it because o has
// been moved from by then.
struct InProcessCollector::Impl {
    CollectorOptions options;
    Store store;
    httplib::Server server;
    std::atomic<int> status;
    Counters counters;
    std::thread thread;
    int port = 0;
    explicit Impl(CollectorOptions o)
        : options(std::move(o)), store(options.store), status(options.answerStatus), counters(options.failSeed) {}
};

// The port is bound before the thread starts, so port() and Url() are settled on return. The wait,
// at most 5 seconds, lets a test's first request or an early Stop meet a running server.
InProcessCollector::InProcessCollector(CollectorOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {
    Serve(impl_->server, impl_->store, impl_->options, impl_->status, impl_->counters);
    if (impl_->options.port > 0) {
        // A requested port that cannot be bound shows as -1 from port().
        impl_->port = impl_->server.bind_to_port("127.0.0.1", impl_->options.port) ? impl_->options.port : -1;
    } else {
        impl_->port = impl_->server.bind_to_any_port("127.0.0.1");
    }
    impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!impl_->server.is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

InProcessCollector::~InProcessCollector() { Stop(); }

// Can be called again: the destructor does so after an explicit Stop, and by then the thread is no
// longer joinable.
void InProcessCollector::Stop() {
    impl_->server.stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

int InProcessCollector::port() const { return impl_->port; }
std::string InProcessCollector::Url() const { return "http://127.0.0.1:" + std::to_string(impl_->port) + "/collect"; }
void InProcessCollector::SetAnswerStatus(int status) { impl_->status = status; }
int InProcessCollector::Batches() const { return impl_->counters.batches.load(); }
int InProcessCollector::TooLarge() const { return impl_->counters.tooLarge.load(); }
// Copied under the lock, as a handler may be appending at the same moment.
std::vector<int> InProcessCollector::BatchSizes() const {
    std::lock_guard lock(impl_->counters.mutex);
    return impl_->counters.sizes;
}
std::vector<std::string> InProcessCollector::OfferedIds() const {
    std::lock_guard lock(impl_->counters.mutex);
    return impl_->counters.offered;
}
std::vector<std::string> InProcessCollector::AcceptedIds() const {
    std::lock_guard lock(impl_->counters.mutex);
    return impl_->counters.accepted;
}
int InProcessCollector::Failed() const { return impl_->counters.failed.load(); }

struct ClosingListener::Impl {
    int fd = -1;
    int port = 0;
    std::atomic<int> connections{0};
    std::atomic<bool> stop{false};
    std::thread thread;
};

ClosingListener::ClosingListener() : impl_(std::make_unique<Impl>()) {
    impl_->fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(impl_->fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(impl_->fd, reinterpret_cast<sockaddr*>(&a), &len);
    impl_->port = ntohs(a.sin_port);
    ::listen(impl_->fd, 16);
    // The thread uses the raw Impl pointer, which holds because the destructor joins it before
    // impl_ is released.
    impl_->thread = std::thread([impl = impl_.get()] {
        while (!impl->stop.load()) {
            int c = ::accept(impl->fd, nullptr, nullptr);
            if (c < 0) break;
            // A connection that arrives once stopping has begun is closed without being counted.
            if (impl->stop.load()) {
                ::close(c);
                break;
            }
            ++impl->connections;
            ::close(c);
        }
    });
}

// The flag is set before shutdown wakes the blocked accept, so the loop sees it. The descriptor is
// closed only after the join, when the thread can no longer use it.
ClosingListener::~ClosingListener() {
    impl_->stop = true;
    ::shutdown(impl_->fd, SHUT_RDWR);
    if (impl_->thread.joinable()) impl_->thread.join();
    ::close(impl_->fd);
}

std::string ClosingListener::Url() const { return "http://127.0.0.1:" + std::to_string(impl_->port) + "/collect"; }
int ClosingListener::Connections() const { return impl_->connections.load(); }

pid_t StartCollectorProcess(const CollectorOptions& options) {
    pid_t pid = ::fork();
    // Covers the parent with the child's pid and also a failed fork, which returns -1.
    if (pid != 0) return pid;
    // The child: serve until killed.
    Store store(options.store);
    httplib::Server server;
    std::atomic<int> status(options.answerStatus);
    Counters counters(options.failSeed);
    Serve(server, store, options, status, counters);
    // The child leaves through _exit, so it does not run the exit handlers or flush the stdio
    // buffers inherited from the test process. Status 5 tells a waiting parent that the port could
    // not be bound.
    if (!server.bind_to_port("127.0.0.1", options.port)) _exit(5);
    server.listen_after_bind();
    _exit(0);
}

}  // namespace analyticstest
