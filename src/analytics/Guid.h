#pragma once
// Random GUID texts ("3f2b8c1e-9a4d-4f6b-8e2a-5c7d9e1f0a3b", version 4) for
// user ids and record ids. Drawn from the ids' own stream (IdRandom), never
// from the game's random source, so making an id does not change the game.
#include <string>

namespace Kelm::Analytics {

struct Guid {
    static std::string NewGuidText();
};

}  // namespace Kelm::Analytics
