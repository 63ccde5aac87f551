#pragma once
// The cut stage's panel: the hold-to-cut button may be used exactly while the
// cutting line is drawn. Shows a banner on premium levels.
#include "platform/core/Event.h"
#include "game/BaseUIPanel.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

class GameManager;

class CutPanel : public BaseUIPanel {
public:
    engine::Button* PressButton = nullptr;
    engine::Image* premiumBanner = nullptr;
    GameManager* gameManager = nullptr;  // set by the scene builder

    void PressButtonInteractability(bool interactable);

    void Start() override;
    void OnDestroy() override;

private:
    engine::EventHandle lineHandle_;
    engine::EventHandle premiumHandle_;
};
