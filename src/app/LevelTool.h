#pragma once
// The level author's tool behind `burl levels check` and `burl levels sheet`.
//
// check: reads a content folder's level index and every level file itself (not
// through the loader, which stops at the first fault and leaves the level out)
// and reports, per level, what makes it unplayable or ugly:
//   - the file cannot be read or the game would not load it;
//   - an outline that crosses itself or leaves the blank, a signature point
//     outside the outline;
//   - a region of a layer outside the outline;
//   - a layer colour the catalogue does not have, or (in the first levels of
//     the play order) one in a palette a new player does not have yet;
//   - two layers of one colour;
//   - parts of the piece or of a layer thinner than a share of the paint stamp: the shape
//     is rasterised, opened with a disc of that width (eroded, then grown
//     back), and what the disc cannot reach is measured; a sliver, a thin
//     stripe or a needle spike leaves a piece larger than a corner does;
//   - an id used twice, a premium level with an id below 1000 or the reverse.
//
// sheet: draws every level as its finished piece (the wood, the layers in
// their own colours, the finishing lines and the cut outline: the pictures the
// game draws for the piece) in a grid with each level's id and name.
#include <string>
#include <vector>

namespace burl {

struct LevelFault {
    int levelId = 0;       // 0 when the file gives none
    std::string name;      // the level's name, or its file when it has none
    std::string reason;
};

// "level 12 (Bell): the outline crosses itself"
std::string Describe(const LevelFault& fault);

struct LevelCheckOptions {
    std::string contentDir;      // empty: the game's own content folder
    float minWidth = 0.0f;       // board units of a 1 x 1 blank; 0: a sixth of the paint stamp's diameter
    int firstLevelsChecked = 10; // general levels at the start of the play order held to the first palettes
};

struct LevelCheckResult {
    int levelsChecked = 0;
    float minWidth = 0.0f;       // the width parts were held to
    std::vector<LevelFault> faults;
    std::string error;           // the catalogue or the level index cannot be read
};

LevelCheckResult CheckLevels(const LevelCheckOptions& options);

struct LevelSheetResult {
    int levelsDrawn = 0;
    int width = 0, height = 0;   // pixels of the sheet
    std::string error;
};

// Draws the sheet of a content folder's levels (empty: the game's own) into a PNG.
LevelSheetResult DrawLevelSheet(const std::string& outPng, const std::string& contentDir);

}  // namespace burl
