#include "app/LevelTool.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/render/PngFile.h"
#include "support/BurlProgram.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

const std::string kBroken = std::string(BURL_SOURCE_DIR) + "/tests/app/fixtures/broken-levels";

std::string AllFaults(const burl::LevelCheckResult& r) {
    std::string text;
    for (const auto& f : r.faults) text += burl::Describe(f) + "\n";
    return text;
}

// Each broken level of the fixture has exactly one fault; the good ones none.
TEST(LevelTool, CheckNamesEachBrokenLevelAndItsReason) {
    const burl::LevelCheckResult r = burl::CheckLevels({kBroken});
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_EQ(r.levelsChecked, 12);
    struct Case {
        const char* level;   // "level N (name)"
        const char* reason;  // the start of the reason
    };
    const Case cases[] = {
        {"level 2 (Bowtie)", "the outline crosses itself"},
        {"level 3 (Too big)", "the outline leaves the blank near (0.55, -0.30)"},
        {"level 4 (Stray)", "layer \"Dot\" has a region outside the outline"},
        {"level 5 (No such colour)", "layer \"Dot\" names palette 1 colour 7, which the catalogue does not have"},
        {"level 6 (Locked)", "layer \"Dot\" takes its colour from palette 2, which a new player does not have"},
        {"level 7 (Twins)", "layer \"Dot\" has the colour of layer \"Base\" (#E53935)"},
        {"level 8 (Needle)", "the piece has a part thinner than 0.06 near (-0.00, 0.3"},
        {"level 9 (Hairline)", "layer \"Stripe\" has a part thinner than 0.06"},
        {"level 1 (Again)", "its id is used twice (also by Good)"},
        {"level 50 (Not premium)", "it is listed as premium but its id is below 1000"},
    };
    std::map<std::string, std::vector<std::string>> byLevel;
    for (const auto& f : r.faults) {
        const std::string line = burl::Describe(f);
        byLevel[line.substr(0, line.find(':'))].push_back(line.substr(line.find(':') + 2));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        ASSERT_EQ(byLevel[c.level].size(), 1u) << AllFaults(r);
        EXPECT_EQ(byLevel[c.level][0].rfind(c.reason, 0), 0u) << byLevel[c.level][0];
    }
    // The good square, and the same colour from a later palette once the first ten levels are past.
    EXPECT_EQ(byLevel.count("level 1 (Good)"), 0u) << AllFaults(r);
    EXPECT_EQ(byLevel.count("level 11 (Late)"), 0u) << AllFaults(r);
    EXPECT_EQ(r.faults.size(), std::size(cases)) << AllFaults(r);
}

// The width is the author's to choose: a wider brush finds the stripe and the fixture's 0.2 dot too.
TEST(LevelTool, MinimumWidthCanBeRaised) {
    burl::LevelCheckOptions wide{kBroken, 0.25f};
    const burl::LevelCheckResult r = burl::CheckLevels(wide);
    EXPECT_FLOAT_EQ(r.minWidth, 0.25f);
    bool goodDot = false;
    for (const auto& f : r.faults)
        goodDot |= f.levelId == 1 && f.name == "Good" && f.reason.rfind("layer \"Dot\" has a part thinner than 0.25", 0) == 0;
    EXPECT_TRUE(goodDot) << AllFaults(r);
}

TEST(LevelTool, ShippedLevelsPassTheCheck) {
    const burl::LevelCheckResult r = burl::CheckLevels({});
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_GE(r.levelsChecked, 33);
    EXPECT_TRUE(r.faults.empty()) << AllFaults(r);
}

TEST(LevelTool, MissingIndexIsAnError) {
    burltest::TempDir dir("burl-levels");
    const burl::LevelCheckResult r = burl::CheckLevels({dir.path.string()});
    EXPECT_FALSE(r.error.empty());
    EXPECT_TRUE(r.faults.empty());
}

// The sheet draws the levels the game can load, each in its own cell with its layer colours.
TEST(LevelTool, SheetShowsEveryLoadableLevelInItsColours) {
    burltest::TempDir dir("burl-levels");
    const std::string out = (dir.path / "sheet.png").string();
    const burl::LevelSheetResult sheet = burl::DrawLevelSheet(out, kBroken);
    ASSERT_TRUE(sheet.error.empty()) << sheet.error;
    // The game refuses two of the twelve (the crossing outline and the one leaving the blank); the
    // rest load, faults and all, and are drawn.
    EXPECT_EQ(sheet.levelsDrawn, 10);
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    ASSERT_TRUE(engine::ReadPng(out, w, h, rgba));
    EXPECT_EQ(w, sheet.width);
    EXPECT_EQ(h, sheet.height);
    auto pixel = [&](int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
        return std::array<int, 3>{rgba[i], rgba[i + 1], rgba[i + 2]};
    };
    // The first cell is the good square: red base, blue dot in the middle.
    const int cellW = w / 8;
    const int pieceCentre = 14 + 110;
    EXPECT_EQ(pixel(cellW / 2, pieceCentre), (std::array<int, 3>{0x1E, 0x88, 0xE5}));
    EXPECT_EQ(pixel(cellW / 2 - 50, pieceCentre), (std::array<int, 3>{0xE5, 0x39, 0x35}));
    // Outside the square the cell's own background shows, not the wood or a colour.
    const auto corner = pixel(cellW / 2 - 105, pieceCentre - 105);
    EXPECT_NE(corner, (std::array<int, 3>{0xE5, 0x39, 0x35}));
    EXPECT_GT(corner[0], 200);
}

// The program's own command: a line per fault and exit 1 on the broken set, exit 0 on the shipped one.
TEST(LevelTool, TheCommandExitsByWhatItFound) {
    burltest::TempDir dir("burl-levels");
    const int broken = burltest::RunBurlProgram({"levels", "check", "--content", kBroken}, dir.path / "broken.txt", 60);
    const std::string printed = burltest::ReadFile(dir.path / "broken.txt");
    EXPECT_TRUE(WIFEXITED(broken) && WEXITSTATUS(broken) == 1) << printed;
    EXPECT_NE(printed.find("level 2 (Bowtie): the outline crosses itself\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("12 levels checked"), std::string::npos) << printed;

    const int shipped = burltest::RunBurlProgram({"levels", "check"}, dir.path / "shipped.txt", 60);
    EXPECT_TRUE(WIFEXITED(shipped) && WEXITSTATUS(shipped) == 0) << burltest::ReadFile(dir.path / "shipped.txt");

    const std::string sheet = (dir.path / "sheet.png").string();
    const int drawn = burltest::RunBurlProgram({"levels", "sheet", sheet, "--content", kBroken}, dir.path / "sheet.txt", 60);
    EXPECT_TRUE(WIFEXITED(drawn) && WEXITSTATUS(drawn) == 0) << burltest::ReadFile(dir.path / "sheet.txt");
    EXPECT_TRUE(std::filesystem::exists(sheet));
}

}  // namespace
