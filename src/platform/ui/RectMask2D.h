#pragma once
// Clips everything below its object to its box: the parts outside are neither
// drawn nor pressable (a scroll view's viewport, so scrolled-away items cannot be tapped).
#include "platform/core/Component.h"

namespace engine {

class RectMask2D : public Component {};

}  // namespace engine
