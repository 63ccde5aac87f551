#pragma once
// The component on a built blank: the parts the stages work on. The pointers
// live exactly as long as the blank (they are its children).
#include <memory>
#include <vector>

#include "game/LazyTexture.h"
#include "platform/core/Component.h"
#include "platform/math/MathTypes.h"

namespace engine {
class GameObject;
class Material;
class MeshRenderer;
class Renderer;
class Texture2D;
class Transform;
}  // namespace engine

class LevelAsset : public engine::Component {
public:
    engine::GameObject* levelShape = nullptr;     // the piece that is cut out
    engine::GameObject* outerBorder = nullptr;    // the border that is cut away (falls after the cut)
    engine::Renderer* cuttingLine = nullptr;      // the printed cutting line
    engine::GameObject* path = nullptr;           // holds the cut path
    engine::Renderer* LastLayer = nullptr;        // finishing lines over the painted piece, hidden until shown
    engine::MeshRenderer* innerRenderer = nullptr;      // wooden top and sides of the shape
    engine::MeshRenderer* outerRenderer = nullptr;      // wooden border
    engine::MeshRenderer* innerBackRenderer = nullptr;  // wooden underside of the shape
    engine::Transform* signaturePos = nullptr;    // where the signature goes

    // The cut path in the blank's own space (closed; first point not repeated).
    std::vector<engine::Vec3> pathPoints;
    // The finishing lines (see-through, along the layers' edges and the outline), shown by LastLayer.
    std::shared_ptr<engine::Texture2D> lastLayerTexture;

    // The level's own pictures (its layers, its order): let go when the last blank
    // of the level is taken down, so a long run does not keep every piece it made.
    std::vector<LazyTexture> levelPictures;
    std::shared_ptr<int> blanksOfLevel;  // blanks of this level alive now, shared by them

    void OnDestroy() override;

    // Gives the wooden surfaces a wood; without normal maps a private copy of
    // the material with its "_BumpMap" removed is used.
    void SetWoodMaterial(const std::shared_ptr<engine::Material>& material, bool isWoodNormalEnabled);
};
