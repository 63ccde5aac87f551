// Placeholder until input lands.
#include "platform/core/FrameSystems.h"
namespace engine::frame {
void BeginInput() {}
void ResetInput() {}
}  // namespace engine::frame
