/*
 * Takes each id from the shared Snowflake generator, keeping no count itself.
 */
#include "sdk/SessionCounter.h"

#include "sdk/Snowflake.h"

namespace Kelm::Internal::Utils {

std::int64_t SessionCounter::GetNewSession() { return Crypto::Snowflake::Instance().Generate(); }

}  // namespace Kelm::Internal::Utils
