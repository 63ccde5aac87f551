#pragma once
// Position, rotation and scale relative to a parent, and the parent/child tree.
// Child order matters: later siblings draw on top and take pointer presses first.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/MathTypes.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}

    GameObject* gameObject() const { return owner_; }

    const Vec3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vec3& p);
    const Quat& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quat& q) {
        if (q == localRotation_) return;
        localRotation_ = q;
        if (ui_) NoteSceneChange();
    }
    const Vec3& localScale() const { return localScale_; }
    void SetLocalScale(const Vec3& s) {
        if (s == localScale_) return;
        localScale_ = s;
        if (ui_) NoteSceneChange();
    }
    Vec3 localEulerAngles() const { return ToEulerDegrees(localRotation_); }
    void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(EulerDegrees(e)); }

    Vec3 position() const;
    void SetPosition(const Vec3& world);
    Quat rotation() const;
    void SetRotation(const Quat& world);
    Vec3 eulerAngles() const { return ToEulerDegrees(rotation()); }
    void SetEulerAngles(const Vec3& e) { SetRotation(EulerDegrees(e)); }
    Vec3 lossyScale() const;

    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const;
    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }

    Transform* parent() const;
    // Keeps the world pose when worldPositionStays, else keeps the local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    // Finds a descendant by a slash-separated path of names ("Panel/Button").
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Transform* ancestor) const;
    // Slash-separated names from the root down to this object.
    std::string Path() const;

    // Moves on every change that can shift or resize what a layout places:
    // positions of UI objects, the tree, activity, components coming, going or
    // switching, box sizes and layout settings. Lay-out work can be skipped while it stands still.
    static std::uint64_t layoutVersion() { return layoutVersion_; }
    static void NoteLayoutChange() {
        ++layoutVersion_;
        ++sceneVersion_;
    }
    // Moves on those changes and on every other one that can change what a
    // touch hits: rotations and scales of UI objects, the screen size, UI hit
    // and sorting flags.
    static std::uint64_t sceneVersion() { return sceneVersion_; }
    static void NoteSceneChange() { ++sceneVersion_; }
    // Moves only on changes to what exists and takes part, not where it is:
    // the tree, activity, components coming, going or switching, and UI hit
    // and sorting flags. (Moves the other two as well.)
    static std::uint64_t structureVersion() { return structureVersion_; }
    static void NoteStructureChange() {
        ++structureVersion_;
        NoteLayoutChange();
    }

private:
    static inline std::uint64_t layoutVersion_ = 1;
    static inline std::uint64_t sceneVersion_ = 1;
    static inline std::uint64_t structureVersion_ = 1;
    friend class GameObject;
    friend class Scene;
    GameObject* owner_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    bool ui_ = false;               // the object is a UI box (it has a RectTransform)
    bool placesChildren_ = false;  // a layout group on the object places its children
};

}  // namespace engine
