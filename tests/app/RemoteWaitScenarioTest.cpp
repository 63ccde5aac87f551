// Remote settings from an address that answers after a moment of real time:
// a headless run, whose game time races ahead of the clock on the wall,
// still waits for them and plays its first launch with them.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "support/BurlProgram.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

TEST(RemoteWaitScenario, AHeadlessFirstLaunchWaitsRealSecondsForTheSettings) {
    httplib::Server server;
    server.Get("/config", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(600));  // far more than ten seconds of game time
        res.set_content(R"({"OfferMinValue":"4000","OfferMaxValue":"4000"})", "application/json");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    burltest::TempDir dir{"burl-remote-wait"};
    const fs::path out = dir.path / "out.txt";
    const int status = burltest::RunBurlProgram(
        {"--headless", "--autoplay", "--levels", "1", "--seed", "4", "--remote-config",
         "http://127.0.0.1:" + std::to_string(port) + "/config", "--data-dir", (dir.path / "data").string()},
        out, 120);
    server.stop();
    thread.join();
    const std::string text = burltest::ReadFile(out);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
    EXPECT_NE(text.find("Remote data loaded and ready"), std::string::npos) << text;
    // The one sale of the run was at the remote price: the built-in prices are at most 500.
    const auto summary = nlohmann::json::parse(text.substr(text.rfind("{\"levels\"")));
    EXPECT_GE(summary["coins"]["earned"].get<long long>(), 4000) << summary.dump();
}

}  // namespace
