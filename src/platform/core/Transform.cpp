/*
 * Keeps the parent and child links and answers world-space questions by walking up them. Nothing
 * in world space is stored: each query multiplies the local values up to the root, so a moved
 * parent shows at once. The world setters go the other way, turning a world value into a local one
 * through the parent's current pose, so place parents before children. Tree edits, and moves of UI
 * objects, also advance the shared version counters that tell others when their results are stale.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace engine {

Transform* Transform::parent() const { return parent_ ? &parent_->transform() : nullptr; }

// Scale applies first, then rotation, then translation. With position (10,0,0), scale 2 and no
// rotation, the local point (1,0,0) lands on (12,0,0) in the parent's space.
Mat4 Transform::localToWorldMatrix() const {
    Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.0f), localScale_);
    return parent_ ? parent_->transform().localToWorldMatrix() * local : local;
}
// Needs non-zero scales from here up to the root; a flattened axis has no inverse.
Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::TransformPoint(const Vec3& p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1.0f)); }
Vec3 Transform::InverseTransformPoint(const Vec3& p) const { return Vec3(worldToLocalMatrix() * Vec4(p, 1.0f)); }
// Leaves out position and scale, so a direction keeps its length.
Vec3 Transform::TransformDirection(const Vec3& d) const { return rotation() * d; }

void Transform::SetLocalPosition(const Vec3& p) {
    // An equal value must not move the counters, or layouts would redo work for nothing.
    if (p == localPosition_) return;
    localPosition_ = p;
    if (!ui_) return;
    // Only a layout above cares where a box sits; elsewhere a move changes
    // just what touches hit.
    if (parent_ && parent_->transform_.placesChildren_)
        NoteLayoutChange();
    else
        NoteSceneChange();
}

Vec3 Transform::position() const {
    return parent_ ? parent_->transform().TransformPoint(localPosition_) : localPosition_;
}
void Transform::SetPosition(const Vec3& world) {
    SetLocalPosition(parent_ ? parent_->transform().InverseTransformPoint(world) : world);
}
Quat Transform::rotation() const {
    return parent_ ? parent_->transform().rotation() * localRotation_ : localRotation_;
}
// With the parent turned 30 degrees about y, a world turn of 90 about y is stored as 60.
void Transform::SetRotation(const Quat& world) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->transform().rotation()) * world : world);
}
Vec3 Transform::lossyScale() const {
    return parent_ ? parent_->transform().lossyScale() * localScale_ : localScale_;
}

// The walk starts at this transform, so it counts as its own child; SetParent relies on that to
// refuse itself as parent.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* np = newParent ? newParent->gameObject() : nullptr;
    if (np == parent_) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a loop
    bool wasActive = owner_->activeInHierarchy();
    // The world pose reads through parent_, so it must be taken before the links change.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    if (parent_) {
        auto& siblings = parent_->transform().children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), owner_), siblings.end());
    }
    parent_ = np;
    if (parent_) parent_->transform().children_.push_back(owner_);
    owner_->RefreshActiveInHierarchy();
    NoteStructureChange();
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vec3 ps = parent_ ? parent_->transform().lossyScale() : Vec3(1);
        // Undoes the new parent's scale per axis: world scale 6 under a parent of 2 stores 3. An
        // axis where the parent is 0 keeps the world value instead of dividing by it.
        localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                           ps.z != 0 ? ws.z / ps.z : ws.z);
    }
    // Comes last, so the scene hears of the change with links and pose settled, and only if the
    // move flipped the activity.
    if (wasActive != owner_->activeInHierarchy() && owner_->scene()) owner_->scene()->OnActivationChanged(owner_);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return &children_[index]->transform();
}

// An empty path gives this transform. Each name takes the first live match among direct children
// and never backtracks: with two children "A", "A/B" looks only under the first.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto* c : cur->children_)
            if (!c->IsDestroyPending() && c->name() == part) {
                next = &c->transform();
                break;
            }
        if (!next) return nullptr;
        cur = next;
        // Without this, npos + 1 would wrap to 0 and the last name would be looked up again one
        // level down.
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->transform().children_;
    return static_cast<int>(std::find(s.begin(), s.end(), owner_) - s.begin());
}

// The index counts places after the object is taken out: in A, B, C, moving A to 1 gives B, A, C.
// Roots are left alone.
void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->transform().children_;
    s.erase(std::remove(s.begin(), s.end(), owner_), s.end());
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, owner_);
    NoteStructureChange();
}
// Any index past the end is clamped to it.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

std::string Transform::Path() const {
    std::string p = owner_->name();
    for (GameObject* o = parent_; o; o = o->transform().parent_) p = o->name() + "/" + p;
    return p;
}

}  // namespace engine
