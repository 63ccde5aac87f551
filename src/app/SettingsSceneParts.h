#pragma once
// The customer-order card and the two settings screens, built in code: the
// order card slides in over the menu, the settings popup sits on the menu
// panel, the settings panel fills the canvas and is opened in a level by the
// stages' settings button.
namespace engine {
class Button;
class RectTransform;
class Scene;
}  // namespace engine
class ChallengePanel;
class SettingsPanel;
class SettingsPopup;
class UIManager;

void BuildChallengePanel(engine::Scene& scene, ChallengePanel* panel);
void BuildSettingsPopup(engine::Scene& scene, SettingsPopup* popup);
void BuildSettingsPanel(engine::Scene& scene, SettingsPanel* panel);
// The gear button that opens the settings panel from a stage, hung below the
// box `below` (the stage display's card: it shows and hides with it).
engine::Button* BuildStageSettingsButton(engine::Scene& scene, engine::RectTransform* below, UIManager* ui);
