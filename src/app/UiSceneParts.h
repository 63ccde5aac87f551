#pragma once
// The screen UI of the game scene, built in code the way an editor scene would
// hold it: the canvas with every panel (menu, stage panels, shops, chest room,
// challenge, settings), the coin counter, the loading overlay on top, the
// event system that turns touches into presses, the scene's timed-update
// runner and the panel switcher. The game manager must already be in the scene.
namespace engine {
class Scene;
}

void BuildUiSceneParts(engine::Scene& scene);
