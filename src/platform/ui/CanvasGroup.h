#pragma once
// Fades and gates a whole subtree of widgets at once. Groups nest: alphas
// multiply and the flags are and-ed down the tree, until a group that ignores
// its parents starts afresh. Panels hide by alpha 0, not interactable and not
// blocking, and stay active underneath.
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float a);  // clamped to 0..1
    // Off: buttons and toggles below do not react (they still block presses while blocksRaycasts is on).
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) {
        interactable_ = on;
        Transform::NoteSceneChange();
    }
    // Off: presses go through every widget below to whatever lies underneath.
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool on) {
        blocksRaycasts_ = on;
        Transform::NoteStructureChange();
    }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool on) {
        ignoreParentGroups_ = on;
        Transform::NoteStructureChange();
    }

    // What the enabled groups on `object` and above add up to.
    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect Resolve(const GameObject* object);
    // Folds the enabled groups on one object into the effect inherited from its parent.
    static Effect Apply(const GameObject* object, Effect inherited);

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine
