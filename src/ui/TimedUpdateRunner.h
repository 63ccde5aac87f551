#pragma once
// The scene-wide runner of per-frame updates for a given time. From the frame
// after the call on, every frame adds the frame time to the elapsed time and
// calls onUpdate with it (never beyond the duration); once the duration is
// reached it stops and calls onCompleted. The routines belong to the runner,
// so they go with the scene.
#include <functional>

#include "platform/core/Component.h"
#include "platform/routine/RoutineScheduler.h"

class TimedUpdateRunner : public engine::Component {
public:
    // The runner of the current scene; null when there is none.
    static TimedUpdateRunner* Instance();

    engine::RoutineHandle UpdateForSeconds(float duration, std::function<void(float)> onUpdate,
                                           std::function<void()> onCompleted = nullptr);
    // Stops one timed update (a null or finished handle does nothing); onCompleted is not called.
    void Stop(engine::RoutineHandle handle);

    void Awake() override;
    void OnDestroy() override;
};
