/*
 * Lets a level's pictures go with its last blank, and gives the wooden renderers their material.
 */
#include "game/LevelAsset.h"

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

void LevelAsset::OnDestroy() {
    // With two blanks, the first one destroyed takes the count from 2 to 1 and stops here; the
    // second reaches 0 and releases.
    if (!blanksOfLevel || --*blanksOfLevel > 0) return;
    for (const LazyTexture& picture : levelPictures) picture.Release();
}

void LevelAsset::SetWoodMaterial(const std::shared_ptr<engine::Material>& material, bool isWoodNormalEnabled) {
    if (!material) return;
    std::shared_ptr<engine::Material> used = material;
    if (!isWoodNormalEnabled) {
        used = std::make_shared<engine::Material>(*material);
        used->SetTexture("_BumpMap", nullptr);
    }
    for (auto* r : {innerRenderer, outerRenderer, innerBackRenderer})
        if (r) r->SetSharedMaterial(used);
}
