/*
 * Extends the common customizable item data with a shared signature material.
 */
#pragma once
#include <memory>

#include "game/CustomizableData.h"

namespace engine {
class Material;
}

class SignatureData : public CustomizableData {
public:
    std::shared_ptr<engine::Material> material;  // the stamped signature's look
};
