/*
 * Drives the file log sink against a temporary folder and compares the exact text left on disk.
 * One test rotates and reopens the same path run after run, one overruns a small byte limit, and
 * one sends lines through the global Log so that its minimum level decides what reaches the file.
 * The sink list and that level are global state, so the last test undoes both changes.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

using burltest::TempDir;
using burltest::ReadFile;

namespace {

TEST(LogFileTest, EachRunStartsAFreshFileAndOnlyTheLastFewAreKept) {
    TempDir dir{"burl-log"};
    const std::string log = (dir.path / "burl.log").string();
    for (int run = 1; run <= 7; ++run) {
        // Rotation comes before the sink opens the path, so the previous run's file is moved aside
        // first. Keeping 5, the seventh run ends with run 7 in burl.log, run 6 in .1 and run 3 in
        // .4, while runs 1 and 2 are gone.
        engine::FileLogSink::RotateFiles(log, 5);
        engine::FileLogSink sink(log);
        ASSERT_TRUE(sink.IsOpen());
        sink.Write({engine::LogType::Normal, "run " + std::to_string(run)});
    }
    EXPECT_EQ(ReadFile(log), "run 7\n");
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(ReadFile(log + "." + std::to_string(n)), "run " + std::to_string(7 - n) + "\n");
    EXPECT_FALSE(fs::exists(log + ".5"));
    int files = 0;
    for (auto& e : fs::directory_iterator(dir.path)) files += e.is_regular_file();
    EXPECT_EQ(files, 5);
}

TEST(LogFileTest, ARunWritesAtMostItsLimitAndSaysWhereItStopped) {
    TempDir dir{"burl-log"};
    const std::string log = (dir.path / "burl.log").string();
    {
        // Each of the first lines takes 17 bytes with its newline, so three make 51 and a fourth
        // would make 68, past the limit of 64.
        engine::FileLogSink sink(log, 64);
        for (int i = 0; i < 100; ++i) sink.Write({engine::LogType::Warning, "line " + std::to_string(i)});
    }
    const std::string text = ReadFile(log);
    EXPECT_EQ(text.rfind("[warning] line 0\n[warning] line 1\n[warning] line 2\n", 0), 0u);
    const std::string last = "[warning] The log file reached its limit of 64 bytes; the rest of this run is not written to it\n";
    // Without this guard a shorter text would make the unsigned subtraction below wrap around.
    ASSERT_GE(text.size(), last.size());
    EXPECT_EQ(text.substr(text.size() - last.size()), last);
    EXPECT_LE(text.size(), 64 + last.size());
}

}  // namespace

namespace {

// Debug lines stay out of a run's log unless the run asks for them; then they
// are marked as such, and the other levels still filter as before.
TEST(LogLevelTest, DebugLinesShowOnlyWhenTheMinimumIsDebug) {
    TempDir dir{"burl-log"};
    const std::string log = (dir.path / "burl.log").string();
    const engine::LogType before = engine::Log::MinimumType();
    auto sink = std::make_shared<engine::FileLogSink>(log);
    engine::Log::AddSink(sink);
    for (engine::LogType minimum : {engine::LogType::Normal, engine::LogType::Debug, engine::LogType::Warning}) {
        engine::Log::SetMinimumType(minimum);
        engine::Log::Debug(std::string("detail at ") + engine::LogTypeName(minimum));
        engine::Log::Info(std::string("info at ") + engine::LogTypeName(minimum));
    }
    engine::Log::RemoveSink(sink);
    engine::Log::SetMinimumType(before);
    // Drops the test's own reference after the Log has let go of the sink, so the file is closed
    // before it is read.
    sink.reset();
    EXPECT_EQ(ReadFile(log), "info at info\n[debug] detail at debug\ninfo at debug\n");
}

}  // namespace
