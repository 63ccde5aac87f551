#pragma once
// The coin counter in the corner of the screen. Its count-up and coin flights
// come later; for now the screen flow only switches its visibility.
#include "platform/core/Component.h"

namespace engine {
class GameObject;
}

class GoldPanel : public engine::Component {
public:
    engine::GameObject* counterObject = nullptr;  // what is shown or hidden; set in the scene

    bool IsVisible() const { return isVisible_; }
    void SetVisible(bool visible);

private:
    bool isVisible_ = false;
};
