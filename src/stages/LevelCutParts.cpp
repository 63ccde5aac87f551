#include "stages/LevelCutParts.h"

#include "game/LevelAsset.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/spline/SplinePath.h"

engine::SplinePath* LevelCutParts::CutPath(LevelAsset& asset) {
    if (!asset.path) return nullptr;
    auto* spline = asset.path->GetComponent<engine::SplinePath>();
    if (!spline) {
        spline = asset.path->AddComponent<engine::SplinePath>();
        // The path object sits at the blank's origin, so the outline's blank-space
        // points are its local points; the blank's fit to the board scales it.
        spline->SetType(engine::SplineType::Linear);
        spline->SetPoints(asset.pathPoints, true);
    }
    // The path's face is the blank's top, which looks along its local -z, whatever
    // way the outline winds: the printed line is laid face up.
    spline->SetFaceNormal({0.0f, 0.0f, -1.0f});
    return spline;
}

engine::Rigidbody* LevelCutParts::BorderBody(LevelAsset& asset) {
    if (!asset.outerBorder) return nullptr;
    if (auto* existing = asset.outerBorder->GetComponent<engine::Rigidbody>()) return existing;
    auto* body = asset.outerBorder->AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    return body;
}
