#include "app/BurlApp.h"

#include <CLI/CLI.hpp>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <thread>

#include "app/AppOptions.h"
#include "app/GameRunner.h"
#include "platform/core/Log.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/SqlitePrefsBackend.h"

#ifndef BURL_VERSION
#define BURL_VERSION "0.0.0"
#endif

namespace burl {
namespace {

namespace fs = std::filesystem;

// `burl prefs dump`: every stored preference as one JSON object.
int DumpPrefs(const fs::path& dataDir) {
    engine::Prefs::SetBackend(std::make_shared<engine::SqlitePrefsBackend>(dataDir));
    std::cout << engine::Prefs::ToJson(2) << "\n";
    engine::Prefs::SetBackend(nullptr);
    return 0;
}

// `burl prefs get KEY`: the value alone; exit 1 when absent.
int GetPref(const fs::path& dataDir, const std::string& key) {
    engine::SqlitePrefsBackend store(dataDir);
    auto value = store.Get(key);
    if (!value) {
        std::cerr << "no stored preference named " << key << "\n";
        return 1;
    }
    std::cout << value->ToText() << "\n";
    return 0;
}

engine::LogType ParseLogLevel(const std::string& level) {
    if (level == "warning") return engine::LogType::Warning;
    if (level == "error") return engine::LogType::Error;
    return engine::LogType::Normal;  // "info" and "debug" keep everything
}

}  // namespace

int RunBurl(int argc, char** argv) {
    CLI::App app{"Burl - scrape, cut, paint and sell wooden pieces", "burl"};
    app.set_version_flag("--version", std::string("burl ") + BURL_VERSION);
    AppOptions opt;
    app.add_flag("--headless", opt.headless, "No window: step frames at a fixed frame time");
    app.add_flag("--autoplay", opt.autoplay, "A bot plays the levels");
    app.add_option("--data-dir", opt.dataDir, "Folder for preferences, the log and analytics")
        ->default_str("$XDG_DATA_HOME/burl");
    app.add_option("--seed", opt.seed, "Seed of the random source");
    app.add_option("--fixed-dt", opt.fixedDt, "Frame time in seconds (headless default 1/60)")
        ->check(CLI::Range(0.0001, 1.0));
    app.add_option("--seconds", opt.seconds, "Stop after this much game time")->check(CLI::NonNegativeNumber);
    app.add_option("--frames", opt.frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
    app.add_option("--log-level", opt.logLevel, "debug, info, warning or error")
        ->check(CLI::IsMember({"debug", "info", "warning", "error"}));
    app.add_option("--remote-config", opt.remoteConfig, "Remote settings: a JSON file, an http(s) URL, or none");

    app.add_option("--screenshot", opt.screenshot, "With a window: write the last frame to this PNG file");
    app.add_option("--screenshot-dir", opt.screenshotDir,
                   "Write a PNG here at each change of the game state and of the topmost panel, and one at the "
                   "end (headless: drawn off screen, under X or an EGL surfaceless context)");

    auto* prefs = app.add_subcommand("prefs", "Read the stored preferences");
    prefs->require_subcommand(1);
    std::string prefsDir;
    auto* dump = prefs->add_subcommand("dump", "Print every stored preference as one JSON object");
    dump->add_option("--data-dir", prefsDir, "Data folder");
    std::string key;
    auto* get = prefs->add_subcommand("get", "Print one stored value; exit 1 when absent");
    get->add_option("KEY", key, "Preference key")->required();
    get->add_option("--data-dir", prefsDir, "Data folder");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }

    if (prefs->parsed()) {
        std::string dir = !prefsDir.empty() ? prefsDir : opt.dataDir;
        fs::path folder = dir.empty() ? engine::DataFolder::Default() : fs::path(dir);
        if (dump->parsed()) return DumpPrefs(folder);
        return GetPref(folder, key);
    }

    if (opt.dataDir.empty()) opt.dataDir = engine::DataFolder::Default().string();
    std::error_code ec;
    fs::create_directories(opt.dataDir, ec);

    engine::Log::ClearSinks();
    engine::Log::SetMinimumType(ParseLogLevel(opt.logLevel));
    engine::Log::AddSink(std::make_shared<engine::StderrLogSink>());
    auto fileSink = std::make_shared<engine::FileLogSink>((fs::path(opt.dataDir) / "burl.log").string());
    if (fileSink->IsOpen()) engine::Log::AddSink(fileSink);

    int rc = RunGame(opt);
    engine::Log::ClearSinks();
    return rc;
}

}  // namespace burl
