#include "app/UiWidgets.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace uiwidgets {

using engine::RectTransform;

RectTransform* Box(engine::Scene& scene, const std::string& name, RectTransform* parent, engine::Vec2 anchor,
                   engine::Vec2 at, engine::Vec2 size) {
    auto* rt = RectTransform::CreateObject(scene, name, parent);
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    return rt;
}

RectTransform* Centred(engine::Scene& scene, const std::string& name, RectTransform* parent, engine::Vec2 at,
                       engine::Vec2 size) {
    return Box(scene, name, parent, {0.5f, 0.5f}, at, size);
}

RectTransform* Stretched(engine::Scene& scene, const std::string& name, RectTransform* parent) {
    auto* rt = RectTransform::CreateObject(scene, name, parent);
    rt->StretchToParent();
    return rt;
}

engine::Image* Picture(engine::GameObject* o, engine::Color c, const std::string& sprite) {
    auto* image = o->AddComponent<engine::Image>();
    image->SetColor(c);
    if (!sprite.empty()) image->SetSprite(sprite);
    image->SetRaycastTarget(false);
    return image;
}

engine::Text* TextOn(engine::GameObject* o, const std::string& text, int fontSize, engine::Color c) {
    auto* label = o->AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetColor(c);
    label->SetRaycastTarget(false);
    return label;
}

engine::Text* Label(engine::Scene& scene, RectTransform* parent, const std::string& text, int fontSize,
                    engine::Color c) {
    return TextOn(Stretched(scene, "Text", parent)->gameObject(), text, fontSize, c);
}

engine::Button* MakeButton(engine::Scene& scene, const std::string& name, RectTransform* parent, engine::Vec2 anchor,
                           engine::Vec2 at, engine::Vec2 size, const std::string& text, int fontSize) {
    auto* rt = Box(scene, name, parent, anchor, at, size);
    rt->gameObject()->AddComponent<engine::Image>()->SetColor(kButton);
    auto* button = rt->gameObject()->AddComponent<engine::Button>();
    Label(scene, rt, text, fontSize);
    return button;
}

}  // namespace uiwidgets

namespace uiwidgets {

engine::Image* ButtonIcon(engine::Scene& scene, engine::Button* button, const std::string& sprite) {
    auto* rt = button ? button->gameObject()->GetComponent<RectTransform>() : nullptr;
    if (!rt) return nullptr;
    const float height = rt->sizeDelta().y;
    const float side = height * 0.72f, margin = height * 0.12f;
    // The words move over to share the button with the icon.
    if (auto* words = button->gameObject()->GetComponentInChildren<engine::Text>(true))
        if (auto* wordsRect = words->gameObject()->GetComponent<RectTransform>();
            wordsRect && wordsRect != rt && wordsRect->anchorMin() == engine::Vec2(0.0f) &&
            wordsRect->anchorMax() == engine::Vec2(1.0f)) {
            const float inset = side + margin;
            wordsRect->SetSizeDelta({-inset, 0.0f});
            wordsRect->SetAnchoredPosition({inset * 0.5f, 0.0f});
        }
    auto* box = Box(scene, "Icon", rt, {0.0f, 0.5f}, {margin, 0.0f}, {side, side});
    return Picture(box->gameObject(), engine::Color::White(), sprite);
}

}  // namespace uiwidgets
