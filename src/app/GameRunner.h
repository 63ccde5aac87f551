#pragma once
// Builds the engine and the game scene with the services the options pick, then
// runs frames until a stop condition or a quit request.
#include "app/AppOptions.h"

namespace burl {

int RunGame(const AppOptions& options);

}  // namespace burl
