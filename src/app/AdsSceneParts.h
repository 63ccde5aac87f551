#pragma once
// The ad and debug pieces of the game scene: the testers' options registered
// with the debug console, the console's screen, and the hidden hot-spot that
// opens the mediation debugger.
namespace engine {
class Scene;
}

void BuildAdsSceneParts(engine::Scene& scene);
