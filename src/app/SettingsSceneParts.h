#pragma once
// The customer-order card and the two settings screens, built in code: the
// order card slides in over the menu, the settings popup sits on the menu
// panel, the settings panel fills the canvas.
namespace engine {
class Scene;
}
class ChallengePanel;
class SettingsPanel;
class SettingsPopup;

void BuildChallengePanel(engine::Scene& scene, ChallengePanel* panel);
void BuildSettingsPopup(engine::Scene& scene, SettingsPopup* popup);
void BuildSettingsPanel(engine::Scene& scene, SettingsPanel* panel);
