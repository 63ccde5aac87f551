#pragma once
// The dye rules shared by the colour shop rows and the paint panel's refill
// popup: when a can counts as empty, and what refilling a palette costs.
class ColorPaletteData;

namespace PaletteRefill {

// True when `fullness` is 0 within float tolerance.
bool IsEmptyFullness(float fullness);

// The coins to fill every colour of `palette` again: the empty share of the
// palette times its refillCost, rounded down. A palette without colours costs 0.
int RefillPrice(const ColorPaletteData& palette);

}  // namespace PaletteRefill
