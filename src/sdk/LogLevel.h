#pragma once
// How much the SDK logger lets through: a line is written when its level is
// at most the logger's level.
#include <cstdint>

namespace Kelm::Components {

enum class LogLevel : std::int32_t { Error = 0, Warning = 1, Info = 2, Debug = 3 };

}  // namespace Kelm::Components
