#pragma once
// Time-ordered 64-bit ids for the SDK (session ids): one generator with id 0.
#include <cstdint>
#include <memory>

#include "platform/services/IdGenerator.h"
#include "sdk/AutoSingleton.h"

namespace Kelm::Crypto {

class Snowflake : public Components::AutoSingleton<Snowflake> {
public:
    std::int64_t Generate();
    engine::IdGenerator& Generator() { return generator_; }

private:
    friend class Components::AutoSingleton<Snowflake>;
    Snowflake() : generator_(0) {}
    engine::IdGenerator generator_;
};

}  // namespace Kelm::Crypto
