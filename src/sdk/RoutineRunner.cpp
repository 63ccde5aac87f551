/*
 * Keeps one runner alive across scenes and starts and stops routines on it.
 */
#include "sdk/RoutineRunner.h"

namespace Kelm::Components {

void RoutineRunner::Awake() {
    AutoSingletonMono<RoutineRunner>::Awake();
    // A duplicate fails this test, so it is not kept.
    if (instance == this) engine::DontDestroyOnLoad(gameObject());
}

engine::RoutineHandle RoutineRunner::Begin(engine::Routine routine) {
    return engine::StartRoutine(*this, std::move(routine));
}

void RoutineRunner::End(engine::RoutineHandle handle) {
    if (handle) engine::StopRoutine(handle);
}

}  // namespace Kelm::Components
