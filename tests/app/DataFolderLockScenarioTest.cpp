// The real program on a data folder whose lock file has been tampered with:
// the lock is never taken through a link or from something that is not a
// file, and a run without the lock reads the player's store but writes
// nothing to it.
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

int CountOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Runs burl headless with the bot for one level; returns its exit status, stderr in errFile.
int RunBurl(const fs::path& folder, const fs::path& errFile) {
    return burltest::RunBurlProgram({"--headless", "--autoplay", "--remote-config", "none", "--levels", "1", "--seed",
                                     "3", "--data-dir", folder.string()},
                                    errFile);
}

TEST(DataFolderLockScenario, ATamperedLockMeansSavingIsOffAndNothingIsOverwritten) {
    enum class Tamper { LinkToAFile, DanglingLink, Pipe, Folder };
    for (Tamper tamper : {Tamper::LinkToAFile, Tamper::DanglingLink, Tamper::Pipe, Tamper::Folder}) {
        SCOPED_TRACE(static_cast<int>(tamper));
        TempDir dir{"burl-lock"};
        const fs::path data = dir.path / "data";
        // A first, ordinary run leaves a store with one level played.
        ASSERT_EQ(RunBurl(data, dir.path / "first.txt"), 0) << ReadFile(dir.path / "first.txt");
        const fs::path lock = data / "burl.lock";
        struct stat st{};
        ASSERT_EQ(::stat(lock.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 077, 0u) << "the lock file is for the player alone";
        fs::remove(lock);
        fs::remove(data / "prefs.db-wal");
        fs::remove(data / "prefs.db-shm");
        const std::string storeBefore = ReadFile(data / "prefs.db");
        ASSERT_FALSE(storeBefore.empty());

        const fs::path victim = dir.path / "notes.txt";
        switch (tamper) {
            case Tamper::LinkToAFile:
                { std::ofstream(victim) << "the player's own notes\n"; }
                fs::create_symlink(victim, lock);
                break;
            case Tamper::DanglingLink:
                fs::create_symlink(victim, lock);
                break;
            case Tamper::Pipe:
                ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0);
                break;
            case Tamper::Folder:
                fs::create_directory(lock);
                break;
        }

        const int status = RunBurl(data, dir.path / "second.txt");
        const std::string log = ReadFile(dir.path / "second.txt");
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
        EXPECT_EQ(CountOf(log, "saving is off for this run"), 1) << log;
        EXPECT_EQ(CountOf(log, "does not reach the disk"), 0) << log;
        // The store is exactly as the first run left it, though a level was played.
        EXPECT_EQ(ReadFile(data / "prefs.db"), storeBefore);
        if (tamper == Tamper::LinkToAFile) EXPECT_EQ(ReadFile(victim), "the player's own notes\n");
        if (tamper == Tamper::DanglingLink) EXPECT_FALSE(fs::exists(victim));
    }
}

}  // namespace
