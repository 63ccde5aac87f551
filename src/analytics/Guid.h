#pragma once
// Random GUID texts ("3f2b8c1e-9a4d-4f6b-8e2a-5c7d9e1f0a3b", version 4) for
// user ids and record ids. Drawn from the device's own entropy, never from
// the game's seeded random source, so a replayed seed stays the same game.
#include <string>

namespace Kelm::Analytics {

struct Guid {
    static std::string NewGuidText();
};

}  // namespace Kelm::Analytics
