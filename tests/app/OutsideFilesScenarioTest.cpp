// The real program given outside files that could hold it up: a pipe nobody
// writes to, an endless device, a file far over the limit. Each is refused at
// once with its reason and the game plays on with its built-in settings.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/BurlProgram.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

using burltest::ReadFile;
using burltest::TempDir;

namespace {

TEST(OutsideFilesScenario, RemoteSettingsThatCouldBlockOrExhaustAreRefused) {
    TempDir dir{"burl-outside"};
    const fs::path pipe = dir.path / "remote.json";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const fs::path huge = dir.path / "huge.json";
    { std::ofstream(huge) << "{"; }
    fs::resize_file(huge, 2ull << 30);
    struct Case {
        fs::path file;
        std::string reason;
    };
    const Case cases[] = {
        {pipe, "not a regular file (a pipe)"},
        {"/dev/zero", "not a regular file (a character device)"},
        {huge, "2147483648 bytes, over the limit of 1048576"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        const fs::path data = dir.path / ("data-" + c.file.filename().string());
        const fs::path out = dir.path / "out.txt";
        // A program that blocks fails the case instead of hanging the suite.
        const int status = burltest::RunBurlProgram({"--headless", "--autoplay", "--levels", "1", "--seed", "1",
                                                     "--remote-config", c.file.string(), "--data-dir", data.string()},
                                                    out, 60);
        const std::string log = ReadFile(out);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << log;
        EXPECT_NE(log.find("[warning] RemoteConfig: fetch from file " + c.file.string() + " failed: cannot read file " +
                           c.file.string() + " (" + c.reason + ")"),
                  std::string::npos)
            << log;
    }
}

}  // namespace
