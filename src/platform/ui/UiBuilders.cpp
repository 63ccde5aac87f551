/*
 * Creates child objects under a parent and sets their placement or label in one call, leaving the
 * returned component for further changes.
 */
#include "platform/ui/UiBuilders.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine {

RectTransform* MakeBox(Scene& scene, const std::string& name, RectTransform* parent, Vec2 anchor, Vec2 at, Vec2 size) {
    auto* rt = RectTransform::CreateObject(scene, name, parent);
    rt->SetAnchors(anchor, anchor);
    // With the pivot on the anchor, `at` runs between matching points: anchor (1, 1) and at (-10,
    // -10) put the box's corner 10 units in from the parent's same corner.
    rt->SetPivot(anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    return rt;
}

RectTransform* MakeCentredBox(Scene& scene, const std::string& name, RectTransform* parent, Vec2 at, Vec2 size) {
    return MakeBox(scene, name, parent, {0.5f, 0.5f}, at, size);
}

Text* AddWords(GameObject* o, const std::string& text, int size, Color c) {
    auto* t = o->AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetColor(c);
    // UIRaycaster leaves it out of its hits, so a label does not cover the button under it.
    t->SetRaycastTarget(false);
    return t;
}

Text* MakeWords(Scene& scene, RectTransform* parent, const std::string& text, int size, Color c) {
    auto* rt = RectTransform::CreateObject(scene, "Text", parent);
    rt->StretchToParent();
    return AddWords(rt->gameObject(), text, size, c);
}

}  // namespace engine
