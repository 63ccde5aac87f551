/*
 * Switches one palette's fill indicator, doing nothing when none is set.
 */
#include "economy/ColorPickPalette.h"

#include "platform/ui/Image.h"

void ColorPickPalette::SetActiveFillIndicator(bool on) {
    if (fillIndicator) fillIndicator->SetEnabled(on);
}
