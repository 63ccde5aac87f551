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
        pid_t pid = fork();
        if (pid == 0) {
            int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0) {
                dup2(fd, 2);
                dup2(fd, 1);
            }
            alarm(60);  // a program that blocks fails the case instead of hanging the suite
            execl(BURL_PROGRAM_PATH, BURL_PROGRAM_PATH, "--headless", "--autoplay", "--levels", "1", "--seed", "1",
                  "--remote-config", c.file.c_str(), "--data-dir", data.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        const std::string log = ReadFile(out);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << log;
        EXPECT_NE(log.find("[warning] RemoteConfig: fetch from file " + c.file.string() + " failed: cannot read file " +
                           c.file.string() + " (" + c.reason + ")"),
                  std::string::npos)
            << log;
    }
}

}  // namespace
