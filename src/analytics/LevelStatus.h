#pragma once
// What happened to a level, as the SDK analytics reports it.
#include <cstdint>

namespace Kelm::Analytics {

enum class LevelStatus : std::int32_t { Fail = 0, Success = 1, Start = 2, Restart = 3, Continue = 4 };

}  // namespace Kelm::Analytics
