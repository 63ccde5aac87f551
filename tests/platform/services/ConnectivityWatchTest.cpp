/*
 * Runs a reachability poller against sources the tests control: a reader must see every change of
 * the source, a source that hangs must not delay readers, and route-table text must map to the
 * right kind of network. The first two tests share atomics with the callback the watch polls and
 * wait through Eventually, so they need no fixed sleeps. The third feeds text straight to the
 * static parser and needs no watch.
 */
#include "platform/services/ConnectivityWatch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <sstream>
#include <thread>

#include "platform/services/DefaultPlatformInfo.h"

namespace {
using engine::ConnectivityWatch;
using engine::NetworkReachability;
using namespace std::chrono_literals;

// Waits up to five seconds of real time for a condition the watch's thread makes true.
template <typename F>
bool Eventually(F f) {
    const auto until = std::chrono::steady_clock::now() + 5s;
    // The condition is tried before the deadline, so one that already holds returns without
    // sleeping.
    while (!f()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

TEST(ConnectivityWatchTest, FollowsTheSourceAndThePlatformReadsIt) {
    std::atomic<NetworkReachability> network{NetworkReachability::NotReachable};
    // The callback reads the atomic by reference, so it is declared before the watch and outlives
    // it.
    ConnectivityWatch watch([&] { return network.load(); }, 10ms);
    engine::DefaultPlatformInfo platform;
    platform.SetReachabilitySource([&] { return watch.Current(); });
    EXPECT_EQ(platform.Reachability(), NetworkReachability::NotReachable);  // the first answer is there at once
    for (auto next : {NetworkReachability::ViaLocalAreaNetwork, NetworkReachability::ViaCarrierDataNetwork,
                      NetworkReachability::NotReachable}) {
        // Each value differs from the one before, starting from NotReachable, so a stale answer
        // cannot pass.
        network = next;
        EXPECT_TRUE(Eventually([&] { return platform.Reachability() == next; })) << static_cast<int>(next);
    }
    // The watch last said NotReachable, so the carrier answer below can only be the value set by
    // hand.
    platform.SetReachabilitySource(nullptr);
    platform.SetReachability(NetworkReachability::ViaCarrierDataNetwork);
    EXPECT_EQ(platform.Reachability(), NetworkReachability::ViaCarrierDataNetwork);
}

TEST(ConnectivityWatchTest, ASlowCheckNeverHoldsUpAReader) {
    // hold starts false so that a first check can finish and leave an answer to repeat.
    std::atomic<bool> hold{false}, hanging{false};
    ConnectivityWatch watch(
        [&] {
            while (hold) {
                hanging = true;
                std::this_thread::sleep_for(1ms);
            }
            return NetworkReachability::ViaLocalAreaNetwork;
        },
        5ms);
    hold = true;
    // Checks() is read only once a check is known to be stuck; otherwise one finishing late could
    // change the count.
    ASSERT_TRUE(Eventually([&] { return hanging.load(); }));
    // While a check hangs, every read answers at once from the last one.
    const int before = watch.Checks();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(watch.Current(), NetworkReachability::ViaLocalAreaNetwork);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
    EXPECT_EQ(watch.Checks(), before);
    hold = false;
    EXPECT_TRUE(Eventually([&] { return watch.Checks() > before; }));
}

TEST(ConnectivityWatchTest, ReadsTheDefaultRouteFromTheRouteTable) {
    const char* header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
    struct Case {
        const char* rows;
        NetworkReachability expected;
    };
    // A row with destination 00000000 is the default route; a subnet row alone, or a default route
    // on lo, does not count as reachable.
    const Case cases[] = {
        {"eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
         "eth0\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n",
         NetworkReachability::ViaLocalAreaNetwork},
        {"eth0\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n", NetworkReachability::NotReachable},
        {"", NetworkReachability::NotReachable},
        {"lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n", NetworkReachability::NotReachable},
        {"wwan0\t00000000\t0100000A\t0003\t0\t0\t700\t00000000\t0\t0\t0\n", NetworkReachability::ViaCarrierDataNetwork},
        // Both: the local network is the one used.
        {"wwan0\t00000000\t0100000A\t0003\t0\t0\t700\t00000000\t0\t0\t0\n"
         "wlp2s0\t00000000\t0102A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n",
         NetworkReachability::ViaLocalAreaNetwork},
        {"garbage\n", NetworkReachability::NotReachable},
    };
    for (const auto& c : cases) {
        std::istringstream table(std::string(header) + c.rows);
        EXPECT_EQ(ConnectivityWatch::FromRouteTable(table), c.expected) << c.rows;
    }
}

}  // namespace
