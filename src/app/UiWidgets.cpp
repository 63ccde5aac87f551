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
