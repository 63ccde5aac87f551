#pragma once
// The small display over the craft stages: which level this is, and how far
// the stage has come (the share of bark scraped, how much of the path is
// cut, which layer is being painted and its name). Shown only while a
// scrape, cut or paint stage runs and no screen is open over it.
#include <functional>
#include <string>

#include "platform/core/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class GameManager;

class StageHud : public engine::Component {
public:
    // Scene references (set by the scene builder; any may be null).
    GameManager* gameManager = nullptr;
    engine::GameObject* root = nullptr;  // shown and hidden as a whole
    engine::Text* levelText = nullptr;
    engine::Text* progressText = nullptr;
    std::function<bool()> covered;  // a screen is open over the stage: the display waits under it

    // What the two lines say now; empty when no stage runs.
    std::string LevelLine() const;
    std::string ProgressLine() const;
    // "Layer 2 of 3: Stripe" for the layer being painted (the first before it arrives).
    std::string LayerLine() const;

    void LateUpdate() override;
};
