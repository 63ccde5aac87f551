// Every screen a player meets is readable at each phone shape the game runs
// at: a seeded run of several levels is shot screen by screen (and the consent
// window of a first launch, which the run answers at once, in four languages), and every settled
// shot is checked for text over text, pictures over text, glyphs out of their
// box or the screen, and text too faint against what is behind it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "app/ScreenCheck.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct Shape {
    const char* name;
    const char* window;
};
constexpr Shape kShapes[] = {{"9:16", "540x960"}, {"9:19.5", "540x1170"}, {"3:4", "720x960"}};

// The screens of the README's gallery, by the "State_Panel" part of a shot's name.
struct Screen {
    const char* name;
    const char* pattern;
};
constexpr Screen kScreens[] = {
    {"consent window", "_[A-Za-z]*Consent[A-Za-z]*$"},
    {"menu", "^Menu_MenuPanel$"},
    {"scrape", "^Scrape(-half)?_ScrapePanel$"},
    {"cut", "^Cut_CutPanel$"},
    {"paint", "^Paint_PaintPanel$"},
    {"finish", "^Finish_FinishPanel$"},
    {"offer", "^Finish_OfferPanel$"},
    {"store", "_StorePanel$"},
    {"colour shop", "_ColorShopPanel$"},
    {"chest room", "_ChestRoomPanel$"},
    {"order", "_ChallengePanel$"},
    {"settings", "_Settings[A-Za-z]*$"},
};

// The seed and length of the run: five levels of seed 7 pass every screen above.
constexpr const char* kSeed = "7";
constexpr const char* kLevels = "5";
constexpr auto kRunLimit = std::chrono::seconds(420);  // a slow two-core machine takes about a minute

// The consent window is also read in a language with long words, a right-to-left one
// and one in another script.
constexpr const char* kConsentLocales[] = {"de_DE", "ar", "hi_IN"};

struct BurlRun {
    std::string what;
    const Shape* shape = nullptr;
    fs::path shots, log;
    pid_t pid = -1;
    int status = -1;
};

void Start(BurlRun& run, const fs::path& folder, const std::string& locale, std::vector<std::string> args) {
    run.shots = folder / "shots";
    run.log = folder / "burl.out";
    // The device's language is always given: the consent window speaks the environment's otherwise.
    args.insert(args.begin(), {BURL_PROGRAM_PATH, "--headless", "--seed", kSeed, "--locale", locale,
                               "--log-level", "warning", "--data-dir", (folder / "data").string(),
                               "--screenshot-dir", run.shots.string()});
    run.pid = fork();
    if (run.pid == 0) {
        const int fd = ::open(run.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
        }
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
}

// Waits for every run, stopping those still going at the limit.
void WaitAll(std::vector<BurlRun>& runs) {
    const auto until = std::chrono::steady_clock::now() + kRunLimit;
    for (BurlRun& run : runs) {
        if (run.pid <= 0) continue;
        while (waitpid(run.pid, &run.status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > until) {
                kill(run.pid, SIGKILL);
                waitpid(run.pid, &run.status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
}

// "001840_Finish_OfferPanel" -> "Finish_OfferPanel"
std::string ScreenOf(const std::string& shot) { return shot.substr(shot.find('_') + 1); }

TEST(ScreenReadabilityRender, EveryScreenOfASeededRunIsReadableAtEachPhoneShape) {
    burltest::TempDir dir{"burl-readable"};
    // BURL_READABLE_SHOTS=<folder> keeps the runs' shots there to look at.
    const char* keep = std::getenv("BURL_READABLE_SHOTS");
    const fs::path root = keep && *keep ? fs::path(keep) : dir.path;
    std::vector<BurlRun> runs;
    auto start = [&](const Shape& shape, const std::string& what, const fs::path& folder, const std::string& locale,
                     std::vector<std::string> args) {
        BurlRun run;
        run.what = std::string(shape.name) + " " + what;
        run.shape = &shape;
        args.insert(args.begin(), {"--window", shape.window});
        Start(run, folder, locale, std::move(args));
        runs.push_back(run);
    };
    for (const Shape& shape : kShapes) {
        const fs::path at = root / shape.window;
        start(shape, "consent window", at / "consent", "en_US", {"--consent", "wait", "--seconds", "2"});
        for (const char* locale : kConsentLocales)
            start(shape, std::string("consent window in ") + locale, at / (std::string("consent-") + locale), locale,
                  {"--consent", "wait", "--seconds", "2"});
        start(shape, "run", at / "play", "en_US", {"--autoplay", "--levels", kLevels});
    }
    WaitAll(runs);

    std::string faults;
    int faultCount = 0;
    for (const Shape& shape : kShapes) {
        std::vector<std::string> seen;
        for (const BurlRun& run : runs) {
            if (run.shape != &shape) continue;
            ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0)
                << run.what << " did not end well (status " << run.status << "):\n"
                << burltest::ReadFile(run.log);
            const burl::ShotFolderCheck check = burl::CheckShotFolder(run.shots.string());
            EXPECT_EQ(check.error, "") << run.what;
            EXPECT_FALSE(check.checked.empty()) << run.what << " left no settled shot";
            for (const std::string& shot : check.checked) seen.push_back(ScreenOf(shot));
            for (const burl::ScreenFault& f : check.faults) {
                faults += run.what + " " + shape.window + " | " + burl::Describe(f) + "\n";
                ++faultCount;
            }
        }
        for (const Screen& screen : kScreens) {
            const std::regex pattern(screen.pattern);
            bool found = false;
            for (const std::string& s : seen) found = found || std::regex_search(s, pattern);
            EXPECT_TRUE(found) << "no settled shot of the " << screen.name << " at " << shape.name << " ("
                               << shape.window << ")";
        }
    }
    EXPECT_EQ(faultCount, 0) << faults;
}

}  // namespace
