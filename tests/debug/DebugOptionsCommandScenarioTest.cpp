/*
 * Runs the real burl program as a separate process and judges it by its exit code and by what it
 * writes to stdout and stderr. Each test has its own temporary directory for the program's data
 * and the captured output, so runs do not share state. The checks cover listing debug options,
 * reporting an unknown option name and refusing a bad ads mode.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/TempDir.h"

using burltest::ReadFile;
using burltest::TempDir;

namespace {

namespace fs = std::filesystem;

// Runs burl; stdout to `out`, stderr to `err`. The exit code.
int RunBurl(const std::string& args, const fs::path& out, const fs::path& err) {
    // The program and output paths are quoted here, but args goes to the shell as it is, so
    // callers must quote paths inside it.
    std::string cmd = std::string("timeout 120 '") + BURL_PROGRAM_PATH + "' " + args + " > '" + out.string() +
                      "' 2> '" + err.string() + "'";
    int rc = std::system(cmd.c_str());
    // system() returns a wait status, not the exit code; -1 stands for no normal exit.
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

}  // namespace

// The testers' command line: options set by name, then listed with their values.
TEST(DebugOptionsCommandScenario, ListsEveryOptionWithTheValuesGiven) {
    TempDir dir{"burl-debugopts"};
    const std::string data = "--data-dir '" + (dir.path / "data").string() + "'";
    ASSERT_EQ(RunBurl("debug-options " + data + " --seed 2 --debug-option SkipScrapeStage=true --debug-option LevelCount=3",
                      dir.path / "out.txt", dir.path / "err.txt"),
              0)
        << ReadFile(dir.path / "err.txt");
    const std::string out = ReadFile(dir.path / "out.txt");
    // One string covers several lines, so their order is checked too.
    EXPECT_NE(out.find("SRchoseLevel = false\nLoadScene (button)\nCut (button)\nLevelCount = 3\n"), std::string::npos)
        << out;
    EXPECT_NE(out.find("SkipScrapeStage = true\n"), std::string::npos) << out;
    EXPECT_NE(out.find("[Ads] TryShowRewarded (button)\n"), std::string::npos) << out;
    EXPECT_NE(out.find("[Optin] Clear (button)\n"), std::string::npos) << out;

    // A name the console does not know is reported, and the rest still apply.
    ASSERT_EQ(RunBurl("debug-options " + data + " --debug-option Nope=1 --debug-option SkipSignatureStage=false",
                      dir.path / "out2.txt", dir.path / "err2.txt"),
              0);
    EXPECT_NE(ReadFile(dir.path / "err2.txt").find("Debug option Nope=1 not applied: no debug option named \"Nope\""),
              std::string::npos);
    EXPECT_NE(ReadFile(dir.path / "out2.txt").find("SkipSignatureStage = false\n"), std::string::npos);
}

TEST(DebugOptionsCommandScenario, RefusesAnUnknownAdsMode) {
    TempDir dir{"burl-debugopts"};
    // A single frame keeps the run short should the mode be accepted.
    EXPECT_NE(RunBurl("--headless --frames 1 --ads sometimes --data-dir '" + dir.path.string() + "'",
                      dir.path / "out.txt", dir.path / "err.txt"),
              0);
    EXPECT_NE(ReadFile(dir.path / "err.txt").find("--ads"), std::string::npos);
}
