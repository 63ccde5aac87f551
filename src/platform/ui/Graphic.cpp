/*
 * Finds a graphic's box and canvas through its object and multiplies its own alpha by that of the
 * groups above, which is cached because resolving it walks up the tree.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace engine {

void Graphic::Awake() { RectTransform::Ensure(gameObject()); }

RectTransform* Graphic::rectTransform() const { return gameObject() ? GetComponent<RectTransform>() : nullptr; }

Canvas* Graphic::canvas() const { return gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr; }

float Graphic::EffectiveAlpha() const { return color_.a * GroupAlpha(); }

float Graphic::GroupAlpha() const {
    // The stored versions start at 0 and the group version at 1, so the first call resolves.
    if (groupVersion_ != CanvasGroup::version() || groupStructure_ != Transform::structureVersion()) {
        groupAlpha_ = CanvasGroup::Resolve(gameObject()).alpha;
        groupVersion_ = CanvasGroup::version();
        groupStructure_ = Transform::structureVersion();
    }
    return groupAlpha_;
}

bool Graphic::HitTest(Vec2 screenPoint) const {
    RectTransform* rt = rectTransform();
    return rt && rt->ContainsScreenPoint(screenPoint);
}

}  // namespace engine
