#pragma once
// A store tab: its picture shows the highlighted sprite while its toggle is
// on (Choosen) and the disabled sprite while it is off (NotChoosen).
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace engine {
class Image;
class Toggle;
}  // namespace engine

class StoreTabItem : public engine::Component {
public:
    engine::Toggle* toggle = nullptr;
    engine::Image* image = nullptr;
    std::string highlightedSprite;
    std::string disabledSprite;

    void Choosen();
    void NotChoosen();

    void Awake() override;

private:
    bool wired_ = false;
};
