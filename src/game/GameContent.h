#pragma once
// The authored data, read from the content folder by name: the item
// catalogue ("catalogue.json") and the levels ("levels/index.json" lists the
// level files of each kind). Meshes and the item materials' pictures are
// made from the vector data while loading; the levels' layer and order
// pictures and the store pictures are drawn the first time they are asked
// for. A file or entry that cannot be used is logged and left out; the game
// starts with whatever remains.
#include <string>
#include <vector>

#include "game/BrushData.h"
#include "game/ColorPaletteData.h"
#include "game/LevelData.h"
#include "game/SignatureData.h"
#include "game/SprayCanData.h"
#include "game/WoodData.h"

class GameData;
class LevelManager;

class GameContent {
public:
    static constexpr const char* kCatalogueName = "catalogue.json";
    static constexpr const char* kLevelIndexName = "levels/index.json";

    // An empty level index name reads the catalogue alone.
    static GameContent Load(const std::string& catalogueName = kCatalogueName,
                            const std::string& levelIndexName = kLevelIndexName);
    // Loaded on first use and kept for the run (scene reloads reuse it).
    static const GameContent& Shared();

    // Copies the catalogues into a fresh player record.
    void FillGameData(GameData& gameData) const;
    // Copies the three level lists into the level manager (before it wakes).
    void FillLevels(LevelManager& levelManager) const;

    std::vector<ColorPaletteData> palettes;
    std::vector<BrushData> brushes;
    std::vector<WoodData> woods;
    std::vector<SprayCanData> sprayCans;
    std::vector<SignatureData> signatures;
    int storeItemCountAtPage = 3;  // store layout the catalogue was sized for

    std::vector<LevelData> generalLevels;
    std::vector<LevelData> premiumLevels;
    std::vector<LevelData> orderLevels;

    int skipped = 0;  // files and entries left out

    // One level file's text into a level (its pictures, drawn on first use, and its blank); false
    // with the reason in error when it cannot be used.
    bool ParseLevel(const std::string& text, const std::string& fileName, LevelData& level, std::string& error) const;

private:
    void LoadCatalogue(const std::string& name);
    void LoadLevels(const std::string& indexName);
};
