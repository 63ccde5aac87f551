/*
 * Turns unlock counts into a badge's label and fill: SetNumbers refreshes the stored pair, then
 * SetTextAndFillAmount draws it.
 */
#include "ui/UnlockImageScript.h"

#include <string>

#include "game/GameData.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void UnlockImageScript::SetNumbers() {
    GameData* data = gameData;
    // Without player data the stored numbers are drawn again.
    if (data && type >= 0 && type <= 2) {
        unlockDatas = type == 0   ? data->GetUnlockBrushDatas()
                      : type == 1 ? data->GetUnlockSprayCanDatas()
                                  : data->GetUnlockWoodDatas();
        // The total comes first in the pair but last in the label: {12, 3} gives "3/12" and a fill
        // of 0.25.
        totalNumber = unlockDatas[0];
        unlockedNumber = unlockDatas[1];
    }
    SetTextAndFillAmount(totalNumber, unlockedNumber);
}

void UnlockImageScript::SetTextAndFillAmount(int total, int unlocked) {
    if (unlockTxt) unlockTxt->SetText(std::to_string(unlocked) + "/" + std::to_string(total));
    // An empty catalogue shows an empty fill.
    if (unlockFillImage)
        unlockFillImage->SetFillAmount(total > 0 ? static_cast<float>(unlocked) / static_cast<float>(total) : 0.0f);
}
