#pragma once
// A whole game with its screen UI, headless.
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/CanvasGroup.h"
#include "support/GameHarness.h"
#include "ui/UIManager.h"

namespace uitest {

inline UIManager* Ui(burltest::GameHarness& g) { return g.h().scene().FindObjectOfType<UIManager>(true); }

// Shown the way a player sees it: alpha 1, pressable, blocking presses; hidden is the opposite.
inline bool LooksShown(const BaseUIPanel* p) {
    const engine::CanvasGroup* c = p->canvasGroup;
    return p->IsShown() && c && c->alpha() == 1.0f && c->interactable() && c->blocksRaycasts();
}
inline bool LooksHidden(const BaseUIPanel* p) {
    const engine::CanvasGroup* c = p->canvasGroup;
    return !p->IsShown() && c && c->alpha() == 0.0f && !c->interactable() && !c->blocksRaycasts();
}

}  // namespace uitest
