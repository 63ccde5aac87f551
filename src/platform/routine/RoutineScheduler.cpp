// Placeholder until the routine scheduler lands.
#include "platform/core/FrameSystems.h"
namespace engine::frame {
void TickRoutines() {}
void TickEndOfFrameRoutines() {}
void ResetRoutines() {}
}  // namespace engine::frame
