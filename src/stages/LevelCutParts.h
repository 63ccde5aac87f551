#pragma once
// What the cut stage needs on a blank that the blank itself does not carry:
// the spline of its cut path (from the authored outline) and the rigid body of
// its cut-away border. Either is made on first use when the blank lacks it,
// and kept on the blank.
class LevelAsset;

namespace engine {
class Rigidbody;
class SplinePath;
}  // namespace engine

class LevelCutParts {
public:
    // The path object's spline (the outline as a closed polygon in the blank's
    // space when made here), facing the blank's top. Null without a path object.
    static engine::SplinePath* CutPath(LevelAsset& asset);
    // The border's body, kinematic and without gravity until the border is let go.
    static engine::Rigidbody* BorderBody(LevelAsset& asset);
};
