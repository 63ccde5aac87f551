#pragma once
// An eight-digit random number (10000000 to 99999999), from the engine's
// seeded generator so a seeded run repeats it.
namespace Kelm::Internal::Utils {

class RandomUtils {
public:
    static int GetRandomNumber();
};

}  // namespace Kelm::Internal::Utils
