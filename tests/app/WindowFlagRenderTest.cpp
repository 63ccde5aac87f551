/*
 * Checks the window size option at two levels: the parser is called directly with good and bad
 * texts, and the whole program is run as a child process whose screenshots are measured. The child
 * writes its data, pictures and error output into a temporary folder, and the sizes come from the
 * PNG headers without decoding the images.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/AppOptions.h"
#include "support/TempDir.h"

using burltest::ReadFile;
using burltest::TempDir;

namespace {

namespace fs = std::filesystem;

TEST(WindowFlag, ReadsWidthByHeightAndRefusesTheRest) {
    struct Case {
        const char* text;
        int width, height;  // 0: refused
    };
    // Both ends of the range are pinned: 120 and 4096 pass, 119 and 4097 are refused. A capital X
    // also separates the numbers.
    const Case cases[] = {
        {"540x960", 540, 960},  {"390X844", 390, 844}, {"720x960", 720, 960}, {"4096x120", 4096, 120},
        {"540", 0, 0},          {"x960", 0, 0},        {"540x", 0, 0},        {"540x960x2", 0, 0},
        {"-540x960", 0, 0},     {"540 x 960", 0, 0},   {"119x960", 0, 0},     {"540x4097", 0, 0},
        {"99999999999x960", 0, 0},
    };
    for (const Case& c : cases) {
        const auto size = burl::ParseWindowSize(c.text);
        if (c.width == 0) {
            EXPECT_FALSE(size) << c.text;
        } else {
            ASSERT_TRUE(size) << c.text;
            EXPECT_EQ(size->width, c.width) << c.text;
            EXPECT_EQ(size->height, c.height) << c.text;
        }
    }
}

// Width and height from a PNG's header; {0, 0} when it is not one.
std::pair<std::uint32_t, std::uint32_t> PngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char head[24] = {};
    if (!in.read(reinterpret_cast<char*>(head), sizeof head) || head[1] != 'P' || head[2] != 'N' || head[3] != 'G')
        return {0, 0};
    // Width starts at byte 16 and height at byte 20, both big-endian: 00 00 01 86 gives 390.
    // Widening to unsigned first keeps the shift by 24 out of a signed int's sign bit.
    auto be = [&head](int at) {
        return (std::uint32_t(head[at]) << 24) | (std::uint32_t(head[at + 1]) << 16) |
               (std::uint32_t(head[at + 2]) << 8) | std::uint32_t(head[at + 3]);
    };
    return {be(16), be(20)};
}

// An off-screen run asked for a tall phone's shape draws every screenshot at that size.
TEST(WindowFlagRender, AnOffScreenRunDrawsAtTheAskedSize) {
    TempDir dir{"burl-window"};
    const fs::path shots = dir.path / "shots";
    const std::string cmd = std::string("timeout 120 '") + BURL_PROGRAM_PATH + "' --headless --window 390x844 --frames 90 --seed 1" +
                            " --data-dir '" + (dir.path / "data").string() + "' --screenshot-dir '" + shots.string() +
                            "' > /dev/null 2> '" + (dir.path / "err.txt").string() + "'";
    const int rc = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << ReadFile(dir.path / "err.txt");
    const std::string err = ReadFile(dir.path / "err.txt");
    // Reached only after exit status 0, so the text, not the status, tells that nothing could be
    // drawn.
    if (err.find("Nothing to draw with") != std::string::npos) GTEST_SKIP() << "no way to draw here";
    int pictures = 0;
    for (const auto& entry : fs::directory_iterator(shots)) {
        if (entry.path().extension() != ".png") continue;
        ++pictures;
        const auto [w, h] = PngSize(entry.path());
        EXPECT_EQ(w, 390u) << entry.path();
        EXPECT_EQ(h, 844u) << entry.path();
    }
    // An empty folder would pass the loop without a single check.
    EXPECT_GT(pictures, 0) << err;
}

}  // namespace
