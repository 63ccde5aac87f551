#pragma once
// Shared set-up of the fuzz targets: no log output (a bad input is expected
// to be logged, thousands of times a second).
#include "platform/core/Log.h"

namespace burlfuzz {
inline void Quiet() {
    engine::Log::ClearSinks();
    engine::Log::SetMinimumType(engine::LogType::Exception);
}
}  // namespace burlfuzz
