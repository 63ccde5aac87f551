#pragma once
// New session ids: time-ordered 64-bit numbers from the SDK's id generator.
#include <cstdint>

namespace Kelm::Internal::Utils {

class SessionCounter {
public:
    static std::int64_t GetNewSession();
};

}  // namespace Kelm::Internal::Utils
