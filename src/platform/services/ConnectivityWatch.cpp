/*
 * Polls a reachability source on a worker thread and publishes its answers through atomics, so
 * readers take no lock. DesktopRoutes derives such an answer from the kernel's IPv4 routing table.
 */
#include "platform/services/ConnectivityWatch.h"

#include <fstream>
#include <sstream>
#include <string>

namespace engine {

ConnectivityWatch::ConnectivityWatch(Source source, std::chrono::milliseconds interval)
    : source_(std::move(source)), interval_(interval) {
    if (source_) {
        current_ = source_();
        ++checks_;
    }
    thread_ = std::thread([this] { Loop(); });
}

ConnectivityWatch::~ConnectivityWatch() {
    {
        // Without the lock, stop_ could change between Loop's test and its sleep, and the wake-up
        // would be lost for a whole interval.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void ConnectivityWatch::Loop() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
        if (wake_.wait_for(lock, interval_, [this] { return stop_; })) break;
        if (!source_) continue;
        // Released so the destructor can set stop_ during a slow check; its join still waits for
        // source_ to return.
        lock.unlock();
        const NetworkReachability answer = source_();
        current_.store(answer, std::memory_order_relaxed);
        checks_.fetch_add(1, std::memory_order_relaxed);
        lock.lock();
    }
}

NetworkReachability ConnectivityWatch::FromRouteTable(std::istream& table) {
    std::string line;
    std::getline(table, line);  // the column names
    NetworkReachability best = NetworkReachability::NotReachable;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string iface, destination;
        if (!(fields >> iface >> destination) || destination != "00000000" || iface == "lo") continue;
        const bool carrier = iface.rfind("wwan", 0) == 0 || iface.rfind("wwp", 0) == 0 || iface.rfind("ppp", 0) == 0 ||
                             iface.rfind("rmnet", 0) == 0;
        // Row order does not matter: ppp0 then eth0 gives ViaLocalAreaNetwork, ppp0 alone gives
        // ViaCarrierDataNetwork.
        if (!carrier) return NetworkReachability::ViaLocalAreaNetwork;
        best = NetworkReachability::ViaCarrierDataNetwork;
    }
    return best;
}

NetworkReachability ConnectivityWatch::DesktopRoutes() {
    // If this cannot be opened, the reads fail and the answer is NotReachable.
    std::ifstream routes("/proc/net/route");
    return FromRouteTable(routes);
}

}  // namespace engine
