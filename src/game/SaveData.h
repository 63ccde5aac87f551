#pragma once
// The player's progress as one record, stored as compact JSON with the keys
// in the order of the fields below.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class SaveData {
public:
    // Dye left in one colour of one palette.
    struct ColorData {
        int paletteId = 0;
        int colorId = 0;
        float fullness = 0.0f;  // 0..1
        bool operator==(const ColorData&) const = default;
    };

    std::vector<ColorData> colorSaveData;
    int currentLevel = 0;
    int currentOrderLevel = 0;
    int GeneralLevelCount = 0;
    int playedPremiumLevelCount = 0;
    int selectedBrushId = -1;
    int selectedWoodId = -1;
    int selectedSprayCanId = -1;
    int selectedSignatureId = -1;
    int progressCurrentPercentage = 0;
    int sprayIndexInProgress = -999;
    int currency = 200;
    bool isProgressOver = false;
    std::vector<int> unlockedBrushIds;
    std::vector<int> unlockedWoodIds;
    std::vector<int> unlockedSprayCanIds;
    std::vector<int> unlockedSignatureIds;
    std::vector<int> unlockedPaletteIds;
    std::vector<int> playedOrderLevelIdList;
    bool isFirstFill = true;

    bool operator==(const SaveData&) const = default;

    // Compact JSON, keys in field order.
    std::string ToJson() const;
    // A key that is absent keeps the default of a new record; unknown keys are
    // ignored. Nothing (with the reason in error) when the text is not a JSON
    // object or a known key holds a value of the wrong kind.
    static std::optional<SaveData> FromJson(std::string_view text, std::string* error = nullptr);
};
