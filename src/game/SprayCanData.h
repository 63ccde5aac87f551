#pragma once
#include "game/CustomizableData.h"
#include "platform/core/Prefab.h"

class SprayCanData : public CustomizableData {
public:
    engine::Prefab model;  // builds the 3D spray can the paint stage holds; may be empty
};
