#pragma once
// Base of every store item record (woods, brushes, spray cans, signatures).
#include <memory>
#include <string>

namespace engine {
class Texture2D;
}

class CustomizableData {
public:
    virtual ~CustomizableData() = default;

    int id = 0;              // stable; stored in the save record; unique within its catalogue
    bool isDefault = false;  // owned from the start (woods: rewritten at start-up from DefaultWoodId)
    std::string storeSprite; // name of the picture in the store and reward screens
    std::shared_ptr<engine::Texture2D> storeSpriteTexture;  // its pixels, drawn at load; may be null
    bool isUnlocked = false;  // runtime only: set by the load and by purchases
    std::string name;         // display name from the catalogue
};
