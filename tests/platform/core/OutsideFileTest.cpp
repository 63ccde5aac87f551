// Outside files are read only when they are regular files within their size
// limit; anything else is refused at once, never waited on or read whole.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/OutsideFile.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using engine::OutsideFile;

namespace {

// There is no timeout here: a read that waited on one of the pipes would hang the test instead of
// failing it.
TEST(OutsideFileTest, ReadsPlainFilesWithinTheLimitAndRefusesTheRestAtOnce) {
    burltest::TempDir dir{"burl-outside"};
    const fs::path plain = dir.path / "plain.json";
    { std::ofstream(plain) << R"({"a":1})"; }
    const fs::path pipe = dir.path / "pipe";
    // A plain blocking open for reading would wait on this pipe until some writer came.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // A pipe whose writer is there but never writes.
    const fs::path heldPipe = dir.path / "held-pipe";
    ASSERT_EQ(::mkfifo(heldPipe.c_str(), 0600), 0);
    // Opening for both reading and writing succeeds with no other end present, where a write-only
    // non-blocking open would fail. The descriptor stays open until every case has run, so a
    // reader of this pipe would never see end of file.
    int writer = ::open(heldPipe.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    // A huge file that takes no disk: refused from its size, not read.
    const fs::path huge = dir.path / "huge.json";
    { std::ofstream(huge) << "{"; }
    // Growing the file only sets its length, here 3221225472 bytes; the ull suffix keeps the shift
    // from overflowing an int.
    fs::resize_file(huge, 3ull << 30);
    const fs::path link = dir.path / "link.json";
    fs::create_symlink(plain, link);

    // One row of the table: the path and limit to read with, and the status and whole error text
    // expected back. The error is empty for a file that is read.
    struct Case {
        const char* what;
        fs::path path;
        std::size_t limit;
        OutsideFile::Status status;
        const char* error;
    };
    // The limit is inclusive: the text {"a":1} is 7 bytes, so a limit of 7 reads it and 6 refuses
    // it. A link is judged by its target, and a missing file has a status of its own, apart from a
    // refusal.
    const Case cases[] = {
        {"plain file", plain, 1024, OutsideFile::Status::Ok, ""},
        {"exactly at the limit", plain, 7, OutsideFile::Status::Ok, ""},
        {"one byte over", plain, 6, OutsideFile::Status::Refused, "7 bytes, over the limit of 6"},
        {"link to a plain file", link, 1024, OutsideFile::Status::Ok, ""},
        {"missing", dir.path / "none.json", 1024, OutsideFile::Status::Missing, "No such file or directory"},
        {"pipe without writer", pipe, 1024, OutsideFile::Status::Refused, "not a regular file (a pipe)"},
        {"pipe that never writes", heldPipe, 1024, OutsideFile::Status::Refused, "not a regular file (a pipe)"},
        {"endless device", "/dev/zero", 1u << 20, OutsideFile::Status::Refused,
         "not a regular file (a character device)"},
        {"folder", dir.path, 1024, OutsideFile::Status::Refused, "not a regular file (a folder)"},
        {"huge", huge, 1u << 20, OutsideFile::Status::Refused, "3221225472 bytes, over the limit of 1048576"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = OutsideFile::Read(c.path, c.limit);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.error, c.error);
        // Anything but Ok must hand back no text, so a caller can't mistake part of a file for its
        // content.
        if (c.status == OutsideFile::Status::Ok) EXPECT_EQ(r.text, R"({"a":1})");
        else EXPECT_TRUE(r.text.empty());
    }
    ::close(writer);
}

}  // namespace
