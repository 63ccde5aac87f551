#pragma once
// The coin counter of the game scene: the counter in the top-right corner with
// its coin icon, its number and the colour shop's "+" button, and above every
// screen the layer the flying coins cross.
namespace engine {
class Button;
class RectTransform;
class Scene;
}  // namespace engine

class GoldPanel;
class UIManager;

// Builds the counter (hidden until the screen flow shows it) on the canvas. shopButton, when given,
// receives the "+" button.
GoldPanel* BuildGoldPanel(engine::Scene& scene, engine::RectTransform* canvas, engine::Button** shopButton = nullptr);

// Points the counter at the screens it watches and where coins earned on them fly from.
void ConnectGoldPanel(GoldPanel& gold, const UIManager& ui);
