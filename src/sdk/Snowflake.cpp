/*
 * Passes each request to the generator held by the singleton.
 */
#include "sdk/Snowflake.h"

namespace Kelm::Crypto {

std::int64_t Snowflake::Generate() { return generator_.NextId(); }

}  // namespace Kelm::Crypto
