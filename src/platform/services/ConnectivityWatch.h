#pragma once
// Keeps an eye on how the internet is reachable: a check on a thread of its
// own every interval (a second by default), its last answer read at any time
// without waiting, so a slow check never holds up a frame. The first answer
// is taken before the constructor returns.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <istream>
#include <mutex>
#include <thread>

#include "platform/services/PlatformInfo.h"

namespace engine {

class ConnectivityWatch {
public:
    using Source = std::function<NetworkReachability()>;

    explicit ConnectivityWatch(Source source, std::chrono::milliseconds interval = std::chrono::seconds(1));
    ~ConnectivityWatch();
    ConnectivityWatch(const ConnectivityWatch&) = delete;
    ConnectivityWatch& operator=(const ConnectivityWatch&) = delete;

    NetworkReachability Current() const { return current_.load(std::memory_order_relaxed); }
    int Checks() const { return checks_.load(std::memory_order_relaxed); }  // answers taken so far

    // The desktop's way out: a default route through some interface other than
    // the loopback. A mobile-broadband or dial-up link (wwan*, ppp*, rmnet*,
    // wwp*) counts as the carrier's data network, anything else as the local
    // network. Reads /proc/net/route; the table's text for tests.
    static NetworkReachability FromRouteTable(std::istream& table);
    static NetworkReachability DesktopRoutes();

private:
    void Loop();

    Source source_;
    std::chrono::milliseconds interval_;
    std::atomic<NetworkReachability> current_{NetworkReachability::NotReachable};
    std::atomic<int> checks_{0};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace engine
