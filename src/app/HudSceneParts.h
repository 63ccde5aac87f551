#pragma once
// The display over the craft stages (level and progress) and the hand that
// shows each stage's gesture.
namespace engine {
class RectTransform;
class Scene;
}  // namespace engine

class GameManager;
class UIManager;

// Built on the canvas after the stage panels and before the screens that open over them.
void BuildHudSceneParts(engine::Scene& scene, engine::RectTransform* canvas, UIManager* ui, GameManager* game);
