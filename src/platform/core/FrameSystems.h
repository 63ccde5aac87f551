#pragma once
// The per-frame entry points of the engine's time-driven systems. Each is
// defined by its own folder (input/, routine/, tween/); the engine calls them in
// its fixed frame order and resets them when an engine is created or torn down.
namespace engine::frame {

void BeginInput();              // input/: promote queued touches and keys into this frame
void TickRoutines();            // routine/: resume routines waiting on time, frames or conditions
void TickEndOfFrameRoutines();  // routine/: resume routines waiting for the end of the frame
void TickTweens();              // tween/: advance every live tween and sequence

void ResetInput();
void ResetRoutines();
void ResetTweens();

}  // namespace engine::frame
