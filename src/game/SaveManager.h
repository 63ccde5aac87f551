#pragma once
// Turns the player's part of GameData into one SaveData record kept as JSON
// under "SaveData" in the stored preferences, and rebuilds the player state
// from it at start-up, repairing selections that no longer exist.
#include "game/SaveData.h"

class GameData;

class SaveManager {
public:
    static constexpr const char* SaveDataId = "SaveData";
    // Where a stored text that could not be read is kept, so it is not lost
    // when the player starts fresh.
    static constexpr const char* UnreadableSaveDataId = "SaveData.Unreadable";

    bool IsNotLoadedEver = true;  // until the first load has completed

    void LoadData(GameData& gameData);
    void SaveData(GameData& gameData);
    void WriteAtPlayerPrefs(const ::SaveData& saveData);
    void ResetSaveData();

    // The stored record, a fresh one when there is none, or a fresh one (and
    // the text kept aside) when the stored text cannot be read.
    ::SaveData ReadStoredRecord();
};
