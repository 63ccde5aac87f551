/*
 * Draws from a half-open range, so 100000000 itself never comes out.
 */
#include "sdk/RandomUtils.h"

#include "platform/core/Random.h"

namespace Kelm::Internal::Utils {

int RandomUtils::GetRandomNumber() { return engine::Random::Range(10000000, 100000000); }

}  // namespace Kelm::Internal::Utils
