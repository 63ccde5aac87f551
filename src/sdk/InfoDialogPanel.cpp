/*
 * Builds and animates a toast. BuildTemplate makes the object tree, Initialize centres the panel
 * and unlocks ShowInfoMessage, which stores the start time and sets the text; Update then turns
 * the elapsed time into an alpha through AlphaAt. Nothing is switched off at the end: the panel
 * just stays at alpha 0.
 */
#include "sdk/InfoDialogPanel.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Kelm::Components {

engine::GameObject* InfoDialogPanel::BuildTemplate(engine::Scene& scene) {
    auto* root = engine::RectTransform::CreateObject(scene, "InfoDialog");
    auto* canvas = root->gameObject()->AddComponent<engine::Canvas>();
    canvas->SetReferenceResolution({1080.0f, 1920.0f});
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(1100);

    auto* panel = engine::RectTransform::CreateObject(scene, "InfoMessagePanel", root);
    panel->SetAnchors({0.5f, 0.2f}, {0.5f, 0.2f});
    panel->SetPivot({0.5f, 0.5f});
    panel->SetSizeDelta({900.0f, 160.0f});
    auto* back = panel->gameObject()->AddComponent<engine::Image>();
    back->SetColor({0.08f, 0.08f, 0.08f, 0.85f});
    back->SetRaycastTarget(false);  // a toast never takes a touch
    auto* group = panel->gameObject()->AddComponent<engine::CanvasGroup>();
    group->SetBlocksRaycasts(false);
    group->SetInteractable(false);

    auto* textRect = engine::RectTransform::CreateObject(scene, "InfoMessageText", panel);
    textRect->StretchToParent();
    auto* text = textRect->gameObject()->AddComponent<engine::Text>();
    text->SetFontSize(48);
    text->SetColor(engine::Color::White());
    text->SetRaycastTarget(false);

    auto* dialog = root->gameObject()->AddComponent<InfoDialogPanel>();
    dialog->infoMessagePanel = group;
    dialog->infoMessageText = text;
    // AddComponent runs Awake before the two fields above are set, so Awake finds no panel and the
    // alpha has to be cleared here.
    group->SetAlpha(0.0f);
    return root->gameObject();
}

void InfoDialogPanel::Awake() {
    if (infoMessagePanel) infoMessagePanel->SetAlpha(0.0f);
}

void InfoDialogPanel::Initialize() {
    if (infoMessagePanel) {
        auto* rt = infoMessagePanel->gameObject()->GetComponent<engine::RectTransform>();
        if (rt) {
            // Moves the panel from the template's anchor height of 0.2 to the centre of its
            // parent.
            rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            rt->SetAnchoredPosition({0.0f, 0.0f});
        }
    }
    initialized_ = true;
}

void InfoDialogPanel::ShowInfoMessage(const std::string& message) {
    if (!initialized_) {
        engine::Log::Error("Info Dialog Panel not initialized. Canceling show info message request.");
        return;
    }
    _showMessageTime = engine::Time::unscaledTime();
    // Hides the old message at once, so the new text is not drawn at the alpha the previous one
    // had reached.
    if (infoMessagePanel) infoMessagePanel->SetAlpha(0.0f);
    if (infoMessageText) infoMessageText->SetText(message);
}

float InfoDialogPanel::AlphaAt(float t) {
    // The limits add up to 0.4, 1.4 and 2.0 seconds: at 0.2 the alpha is 0.2 / 0.4 = 0.5, at 1.0
    // it is 1, and at 1.7 it is 1 - 0.3 / 0.6 = 0.5.
    const float in = ShowMessageFadeInDuration, stay = in + ShowMessageStayDuration,
                out = stay + ShowMessageFadeOutDuration;
    if (t < 0.0f) return 0.0f;
    if (t < in) return t / in;
    if (t < stay) return 1.0f;
    if (t < out) return 1.0f - (t - stay) / ShowMessageFadeOutDuration;
    return 0.0f;
}

void InfoDialogPanel::Update() {
    // A negative start time means no message has been shown yet.
    if (_showMessageTime < 0.0f || !infoMessagePanel) return;
    infoMessagePanel->SetAlpha(AlphaAt(engine::Time::unscaledTime() - _showMessageTime));
}

}  // namespace Kelm::Components
