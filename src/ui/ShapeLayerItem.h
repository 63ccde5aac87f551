#pragma once
// One picture in the paint panel's strip of layers still to paint.
#include <string>

#include "platform/core/Component.h"

namespace engine {
class Image;
}

class ShapeLayerItem : public engine::Component {
public:
    engine::Image* layerImage = nullptr;  // may be null
    void UpdateImage(const std::string& sprite);
};
