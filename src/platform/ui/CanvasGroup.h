#pragma once
// Fades and gates a whole subtree of widgets at once. Groups nest: alphas
// multiply and the flags are and-ed down the tree, until a group that ignores
// its parents starts afresh. Panels hide by alpha 0, not interactable and not
// blocking, and stay active underneath.
#include <cstdint>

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
        if (on == interactable_) return;
        interactable_ = on;
        ++version_;
        Transform::NoteSceneChange();
    }
    // Off: presses go through every widget below to whatever lies underneath.
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool on) {
        blocksRaycasts_ = on;
        ++version_;
        Transform::NoteStructureChange();
    }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool on) {
        ignoreParentGroups_ = on;
        ++version_;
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
    // Moves whenever a group's alpha or flags change. What Resolve answers for an object
    // stays the same while this and Transform::structureVersion() (groups added, removed,
    // switched on or off, objects moved in the tree) stay.
    static std::uint64_t version() { return version_; }

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
    static inline std::uint64_t version_ = 1;
};

}  // namespace engine
