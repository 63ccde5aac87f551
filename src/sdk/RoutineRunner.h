#pragma once
// Runs the SDK's timed routines on an object that survives scene loads, so a
// routine started by a plain (non-scene) SDK class outlives the scene it was
// started from.
#include "platform/routine/RoutineScheduler.h"
#include "sdk/AutoSingletonMono.h"

namespace Kelm::Components {

class RoutineRunner : public AutoSingletonMono<RoutineRunner> {
public:
    static constexpr const char* kSingletonName = "RoutineRunner";

    void Awake() override;
    engine::RoutineHandle Begin(engine::Routine routine);
    void End(engine::RoutineHandle handle);  // a null handle is ignored
};

}  // namespace Kelm::Components
