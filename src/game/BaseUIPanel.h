#pragma once
// Base of every screen panel. A panel is a permanent part of the UI canvas: it
// is never created or destroyed while the game runs, only shown (alpha 1,
// interactable, blocking presses) or hidden (alpha 0, inert, letting presses
// through). A hidden panel stays active and keeps its state and timed work.
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace engine {
class CanvasGroup;
}

class BaseUIPanel : public engine::Component {
public:
    engine::CanvasGroup* canvasGroup = nullptr;  // set in the scene

    engine::Event<> OnPanelShown;   // at the end of ShowPanel
    engine::Event<> OnPanelHidden;  // at the end of HidePanel

    bool IsShown() const { return isShown_; }

    void ShowPanel();
    void HidePanel();

protected:
    // Overrides call the base version first.
    virtual void OnHidePanel();
    virtual void OnShowPanel();

private:
    bool isShown_ = false;
};
