// Placeholder until the tween manager lands.
#include "platform/core/FrameSystems.h"
namespace engine::frame {
void TickTweens() {}
void ResetTweens() {}
}  // namespace engine::frame
