/*
 * Turns one command line into either a tool run or a game run, and returns the process exit code.
 * The helpers at the top each serve one tool subcommand: results go to stdout, while tallies and
 * errors go to stderr, so the output can be piped. RunBurl parses first, then returns early for
 * check-screens, levels, icon and prefs, before the data folder is created, locked or logged into.
 * Everything else, including debug-options, goes on to take the folder lock, open the log and hand
 * the filled AppOptions to RunGame. That order matters, because the lock result decides whether
 * the log may be rotated and whether saving stays on.
 */
#include "app/BurlApp.h"

#include <CLI/CLI.hpp>

#include <atomic>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <thread>

#include "app/AppIcon.h"
#include "app/AppOptions.h"
#include "app/GameRunner.h"
#include "app/LevelTool.h"
#include "app/ScreenCheck.h"
#include "platform/core/Log.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/DataFolderLock.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/SqlitePrefsBackend.h"

#ifndef BURL_VERSION
// A fallback for builds that don't define the macro; --version then prints "burl 0.0.0".
#define BURL_VERSION "0.0.0"
#endif

namespace burl {
namespace {

namespace fs = std::filesystem;

// burl.log of this run and of the runs before it.
constexpr int kLogRunsKept = 5;

// `burl check-screens DIR`: one line per fault, exit 1 when any (2 when a shot cannot be read).
int CheckScreens(const std::string& folder) {
    const ShotFolderCheck check = CheckShotFolder(folder);
    // Faults are printed before the error is looked at, so those found ahead of an unreadable shot
    // still reach stdout, and exit 2 then wins over exit 1.
    for (const ScreenFault& f : check.faults) std::printf("%s\n", Describe(f).c_str());
    std::fprintf(stderr, "%zu screens checked (%zu shots of screens not settled passed over), %zu faults\n",
                 check.checked.size(), check.unsettled.size(), check.faults.size());
    if (!check.error.empty()) {
        std::fprintf(stderr, "%s\n", check.error.c_str());
        return 2;
    }
    return check.faults.empty() ? 0 : 1;
}

// `burl levels check`: one "level N (name): reason" line per fault, exit 1 when any (2 when the
// catalogue or the level index cannot be read).
int CheckLevelFiles(const LevelCheckOptions& options) {
    const LevelCheckResult check = CheckLevels(options);
    // Unlike CheckScreens, this leaves before printing any fault: with an error, stdout stays
    // empty and only stderr and exit 2 tell what happened.
    if (!check.error.empty()) {
        std::fprintf(stderr, "%s\n", check.error.c_str());
        return 2;
    }
    for (const LevelFault& f : check.faults) std::printf("%s\n", Describe(f).c_str());
    std::fprintf(stderr, "%d levels checked (parts held to %.2f board units), %zu faults\n", check.levelsChecked,
                 check.minWidth, check.faults.size());
    return check.faults.empty() ? 0 : 1;
}

// `burl levels sheet OUT.png`: every level's finished piece in a grid; exit 1 when it cannot be drawn.
int DrawLevels(const std::string& out, const std::string& contentDir) {
    const LevelSheetResult sheet = DrawLevelSheet(out, contentDir);
    if (!sheet.error.empty()) {
        std::fprintf(stderr, "%s\n", sheet.error.c_str());
        return 1;
    }
    std::fprintf(stderr, "%d levels drawn into %s (%d x %d)\n", sheet.levelsDrawn, out.c_str(), sheet.width,
                 sheet.height);
    return 0;
}

// `burl prefs dump`: every stored preference as one JSON object.
int DumpPrefs(const fs::path& dataDir) {
    // Prefs is reached through static calls, so the store has to be installed before ToJson and is
    // taken out again afterwards, which leaves no backend set behind the command.
    engine::Prefs::SetBackend(std::make_shared<engine::SqlitePrefsBackend>(dataDir));
    std::cout << engine::Prefs::ToJson(2) << "\n";
    engine::Prefs::SetBackend(nullptr);
    return 0;
}

// `burl prefs get KEY`: the value alone; exit 1 when absent.
int GetPref(const fs::path& dataDir, const std::string& key) {
    // Reads through a local store and leaves the global Prefs backend alone. The message for an
    // absent key goes to stderr, so a script capturing stdout gets either the value or nothing.
    engine::SqlitePrefsBackend store(dataDir);
    auto value = store.Get(key);
    if (!value) {
        std::cerr << "no stored preference named " << key << "\n";
        return 1;
    }
    std::cout << value->ToText() << "\n";
    return 0;
}

// "info" has no branch of its own: it falls through to Normal, as would any other text. The
// --log-level option admits just the four listed names.
engine::LogType ParseLogLevel(const std::string& level) {
    if (level == "warning") return engine::LogType::Warning;
    if (level == "error") return engine::LogType::Error;
    if (level == "debug") return engine::LogType::Debug;
    return engine::LogType::Normal;
}

}  // namespace

// Splits at the first x or X and needs a valid number on both sides. "540x1170" gives 540 and
// 1170; "540x" fails on the empty second side, and "5x4x3" fails because "4x3" contains a
// non-digit. Returns nullopt instead of clamping.
std::optional<WindowSize> ParseWindowSize(const std::string& text) {
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) return std::nullopt;
    auto side = [](const std::string& digits) -> std::optional<int> {
        // Five digits at most keeps the sum below within an int (99999 at the highest). Leading
        // zeros count towards the five, so "00540" reads as 540 but "000540" is refused.
        if (digits.empty() || digits.size() > 5) return std::nullopt;
        int v = 0;
        for (char c : digits) {
            // The cast is needed because isdigit is undefined for negative char values. Signs and
            // spaces are refused here too, so "-540" never becomes a number.
            if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
            v = v * 10 + (c - '0');
        }
        if (v < kMinWindowSide || v > kMaxWindowSide) return std::nullopt;
        return v;
    };
    const auto w = side(text.substr(0, x)), h = side(text.substr(x + 1));
    if (!w || !h) return std::nullopt;
    return WindowSize{*w, *h};
}

// The options are bound to opt and to locals of this function, which CLI11 fills during parse;
// those variables must therefore outlive the parse call and hold their defaults before it.
int RunBurl(int argc, char** argv) {
    CLI::App app{"Burl - scrape, cut, paint and sell wooden pieces", "burl"};
    app.set_version_flag("--version", std::string("burl ") + BURL_VERSION);
    AppOptions opt;
    app.add_flag("--headless", opt.headless, "No window: step frames at a fixed frame time");
    app.add_flag("--autoplay", opt.autoplay, "A bot plays the levels");
    // default_str is only the text shown in the help. The real default is filled in after parsing,
    // when dataDir is still empty.
    app.add_option("--data-dir", opt.dataDir, "Folder for preferences, the log and analytics")
        ->default_str("$XDG_DATA_HOME/burl");
    app.add_option("--seed", opt.seed, "Seed of the random source");
    // The range shuts out zero, so game time moves on with each step; the headless default of
    // 1/60, about 0.0167, lies well inside it.
    app.add_option("--fixed-dt", opt.fixedDt, "Frame time in seconds (headless default 1/60)")
        ->check(CLI::Range(0.0001, 1.0));
    app.add_option("--seconds", opt.seconds, "Stop after this much game time")->check(CLI::NonNegativeNumber);
    app.add_option("--frames", opt.frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
    // Zero is refused here, while --seconds and --frames accept it.
    app.add_option("--levels", opt.levels,
                   "Stop after this many finished levels and print a JSON summary of the run (exit 3 when a "
                   "level cannot finish)")
        ->check(CLI::PositiveNumber);
    app.add_option("--log-level", opt.logLevel, "debug, info, warning or error")
        ->check(CLI::IsMember({"debug", "info", "warning", "error"}));
    app.add_option("--remote-config", opt.remoteConfig, "Remote settings: a JSON file, an http(s) URL, or none");
    app.add_option("--analytics-url", opt.analyticsUrl,
                   "Send analytics events in batches to this collector (http or https) instead of the local file")
        ->check(CLI::Validator(
            [](std::string& url) {
                bool web = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
                return web ? std::string() : std::string("must be an http:// or https:// address");
            },
            "URL"));

    app.add_option("--consent", opt.consent,
                   "Headless answer to the consent window: accept (pressed for the player), decline (start as a "
                   "player whose consent was removed: no window, consent off) or wait (the window stays open)")
        ->check(CLI::IsMember({"accept", "decline", "wait"}));
    app.add_option("--probe-url", opt.probeUrl,
                   "Address of the consent manager's internet probe (one HEAD request, 5 s time-out); headless "
                   "runs without it never probe")
        ->check(CLI::Validator(
            [](std::string& url) {
                bool web = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
                return web ? std::string() : std::string("must be an http:// or https:// address");
            },
            "URL"));
    app.add_option("--locale", opt.locale, "Device language for the consent window, e.g. pt_PT, ar, hi_IN (default: "
                                           "the environment's)")
        ->check(CLI::Validator(
            [](std::string& tag) {
                // Only length and character set are checked, not whether the language exists.
                // "pt_PT" passes, "pt PT" fails on the space, and an empty tag passes both tests.
                if (tag.size() > 35) return std::string("too long");
                for (char c : tag)
                    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'))
                        return std::string("letters, digits, '_' and '-' only");
                return std::string();
            },
            "TAG"));

    // Kept as text because the validator can only accept or refuse; the same parser turns it into
    // a WindowSize once parsing is over.
    std::string windowText;
    app.add_option("--window", windowText,
                   "Window size WxH in screen coordinates, e.g. 540x1170 (default 540x960); headless and off-screen "
                   "runs draw at this size too")
        ->check(CLI::Validator(
            [](std::string& text) {
                return ParseWindowSize(text) ? std::string()
                                             : "must be WIDTHxHEIGHT, each side " + std::to_string(kMinWindowSide) +
                                                   ".." + std::to_string(kMaxWindowSide);
            },
            "WxH"));
    app.add_option("--screenshot", opt.screenshot, "With a window: write the last frame to this PNG file");
    app.add_option("--ads", opt.ads, "Headless: watch rewarded videos to the end, skip them, or nofill (none ever loads)")
        ->check(CLI::IsMember({"watch", "skip", "nofill"}))
        ->default_str("watch");
    // One value per use, with TakeAll keeping them all: "--debug-option A=1 --debug-option B=2"
    // arrives as two entries instead of the last one replacing the first.
    app.add_option("--debug-option", opt.debugOptions,
                   "Set a debug option, NAME=VALUE (repeatable; a button option is pressed)")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    auto* debugOptions =
        app.add_subcommand("debug-options", "Boot headless to the menu and list the debug options with their values");
    debugOptions->fallthrough();  // --data-dir, --debug-option ... may follow it
    app.add_option("--screenshot-dir", opt.screenshotDir,
                   "Write a PNG here at each change of the game state and of the topmost panel, and one at the "
                   "end (headless: drawn off screen, under X or an EGL surfaceless context)");

    auto* prefs = app.add_subcommand("prefs", "Read the stored preferences");
    prefs->require_subcommand(1);
    // A variable apart from opt.dataDir, since --data-dir can be given both before prefs and after
    // dump or get.
    std::string prefsDir;
    auto* dump = prefs->add_subcommand("dump", "Print every stored preference as one JSON object");
    dump->add_option("--data-dir", prefsDir, "Data folder");
    std::string key;
    auto* get = prefs->add_subcommand("get", "Print one stored value; exit 1 when absent");
    get->add_option("KEY", key, "Preference key")->required();
    get->add_option("--data-dir", prefsDir, "Data folder");

    auto* checkScreens = app.add_subcommand(
        "check-screens", "Check the screenshots of a --screenshot-dir folder for overlapping, cut-off and "
                         "low-contrast text; exit 1 when any is found");
    std::string screensDir;
    checkScreens->add_option("DIR", screensDir, "Folder of PNGs with their draw lists")->required();

    auto* levels = app.add_subcommand("levels", "Check the level files or draw them all on one sheet");
    levels->require_subcommand(1);
    // Shared by both levels subcommands: each binds --content to its contentDir. They can't clash,
    // as require_subcommand(1) lets exactly one of them through.
    LevelCheckOptions levelCheck;
    std::string levelSheetOut;
    auto* levelsCheck = levels->add_subcommand(
        "check", "Report per level what makes it unplayable or ugly, as \"level N (name): reason\"; exit 1 when any");
    levelsCheck->add_option("--content", levelCheck.contentDir, "Content folder (default: the game's own)");
    levelsCheck->add_option("--min-width", levelCheck.minWidth,
                            "Narrowest part allowed, in units of a 1 x 1 blank (default: a sixth of the paint stamp's diameter)")
        ->check(CLI::NonNegativeNumber);
    auto* levelsSheet = levels->add_subcommand("sheet", "Draw every level as its finished piece, with names and ids, "
                                                        "into one PNG");
    levelsSheet->add_option("OUT", levelSheetOut, "PNG to write")->required();
    levelsSheet->add_option("--content", levelCheck.contentDir, "Content folder (default: the game's own)");

    auto* icon = app.add_subcommand("icon", "Draw the game's home-screen icon as a square PNG");
    std::string iconPath, iconFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    int iconSize = 512;
    icon->add_option("FILE", iconPath, "PNG file to write")->required();
    icon->add_option("--size", iconSize, "Side in pixels")->check(CLI::Range(16, 2048))->default_str("512");
    icon->add_option("--font", iconFont, "Font file for the name")->default_str(iconFont);

    try {
        // CLI11 also throws for --help and --version. app.exit prints the fitting text and returns
        // 0 for those two, and a non-zero code for a real parse error.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }

    // The validator has already run this parser on the same text, so the result holds a size here.
    // Without --window, opt.window keeps its initial value.
    if (!windowText.empty()) opt.window = ParseWindowSize(windowText);

    if (debugOptions->parsed()) {
        // No early return here: listing the options needs a booted game, so this goes down the
        // normal path with lock and log.
        opt.listDebugOptions = true;
        opt.headless = true;
    }

    if (checkScreens->parsed()) return CheckScreens(screensDir);
    if (levelsCheck->parsed()) return CheckLevelFiles(levelCheck);
    if (levelsSheet->parsed()) return DrawLevels(levelSheetOut, levelCheck.contentDir);
    if (icon->parsed()) {
        // This path returns before the log setup further down, so it installs its own stderr sink
        // for what WriteAppIcon logs.
        engine::Log::ClearSinks();
        engine::Log::AddSink(std::make_shared<engine::StderrLogSink>());
        return burl::WriteAppIcon(iconPath, iconSize, iconFont) ? 0 : 1;
    }

    if (prefs->parsed()) {
        // The folder given after the subcommand wins over the one given before it, and the default
        // folder comes last: "burl --data-dir A prefs get KEY --data-dir B" reads B.
        std::string dir = !prefsDir.empty() ? prefsDir : opt.dataDir;
        fs::path folder = dir.empty() ? engine::DataFolder::Default() : fs::path(dir);
        if (dump->parsed()) return DumpPrefs(folder);
        // Exactly one prefs subcommand is required, so if it wasn't dump it was get, whose KEY is
        // required as well.
        return GetPref(folder, key);
    }

    if (opt.dataDir.empty()) opt.dataDir = engine::DataFolder::Default().string();
    std::error_code ec;
    // The error_code overload doesn't throw when the folder can't be made; the lock attempt below
    // runs either way.
    fs::create_directories(opt.dataDir, ec);

    engine::Log::ClearSinks();
    engine::Log::SetMinimumType(ParseLogLevel(opt.logLevel));
    // The stderr sink goes in before the lock is tried, so that a refusal can be shown; the file
    // sink has to wait until the lock result is known.
    engine::Log::AddSink(std::make_shared<engine::StderrLogSink>());
    // One running game per data folder, taken before anything in it is touched.
    engine::DataFolderLock::Result locked;
    std::string lockMessage;
    // Held in a local so it lasts through RunGame. Locals are destroyed in reverse order, so
    // fileSink is let go before folderLock.
    auto folderLock = engine::DataFolderLock::TryAcquire(opt.dataDir, locked, lockMessage);
    if (locked == engine::DataFolderLock::Result::Held) {
        // Reaches stderr only, and returning here leaves the running copy's burl.log neither
        // rotated nor opened.
        engine::Log::Error(lockMessage);
        engine::Log::ClearSinks();
        return kExitFolderInUse;
    }
    const std::string logPath = (fs::path(opt.dataDir) / "burl.log").string();
    // Must come before the sink opens burl.log; the other way round, this run's own file would be
    // the one moved aside.
    engine::FileLogSink::RotateFiles(logPath, kLogRunsKept);
    auto fileSink = std::make_shared<engine::FileLogSink>(logPath);
    // A log file that can't be opened doesn't stop the game: the run goes on with stderr alone.
    if (fileSink->IsOpen()) engine::Log::AddSink(fileSink);
    // Without the lock another copy may be writing the same store: this run reads it and saves nothing.
    if (locked == engine::DataFolderLock::Result::NoLock) {
        engine::Log::Warning(lockMessage + "; saving is off for this run");
        opt.savingOff = true;
    }

    int rc = RunGame(opt);
    // The logger drops its shared sinks here, while the locals still exist, so nothing logged
    // during their destruction reaches the file.
    engine::Log::ClearSinks();
    return rc;
}

}  // namespace burl
