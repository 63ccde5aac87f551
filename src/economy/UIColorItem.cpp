/*
 * Tints the parts of a can picture and sets its dye level from one colour entry.
 */
#include "economy/UIColorItem.h"

#include "game/ColorData.h"
#include "platform/ui/Image.h"

void UIColorItem::Initialize(const ColorData* data) {
    // Stored even when null, which makes later UpdateFill calls do nothing.
    colorData = data;
    if (!data) return;
    if (bodyColorImage) bodyColorImage->SetColor(data->color.WithAlpha(kDyeAlpha));
    for (engine::Image* part : {sprayCanTopImage, sprayCanSeperator, emptyBodyImage})
        if (part) part->SetColor(data->color);
    UpdateFill();
}

void UIColorItem::UpdateFill() {
    if (bodyColorImage && colorData) bodyColorImage->SetFillAmount(colorData->fullness);
}
