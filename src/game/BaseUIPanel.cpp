/*
 * Shows and hides a panel by recording the new state, then running the virtual hook, then raising
 * the event, which fires even when there is no canvas group.
 */
#include "game/BaseUIPanel.h"

#include "platform/ui/CanvasGroup.h"

void BaseUIPanel::ShowPanel() {
    isShown_ = true;
    OnShowPanel();
    OnPanelShown.Invoke();
}

void BaseUIPanel::HidePanel() {
    isShown_ = false;
    OnHidePanel();
    OnPanelHidden.Invoke();
}

void BaseUIPanel::OnShowPanel() {
    if (!canvasGroup) return;
    canvasGroup->SetAlpha(1.0f);
    canvasGroup->SetInteractable(true);
    canvasGroup->SetBlocksRaycasts(true);
}

void BaseUIPanel::OnHidePanel() {
    if (!canvasGroup) return;
    canvasGroup->SetAlpha(0.0f);
    canvasGroup->SetInteractable(false);
    canvasGroup->SetBlocksRaycasts(false);
}
