/*
 * Shows an on/off switch's state and passes presses on through OnClick. A press changes nothing
 * here by itself: the look follows when SetOn or SetOff is called.
 */
#include "ui/OptionButton.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

void OptionButton::Awake() {
    engine::WeakRef<OptionButton> self(this);
    if (button)
        button->onClick.Subscribe([self] {
            if (auto* me = self.get()) me->OnClick.Invoke();
        });
}

void OptionButton::SetOn() {
    if (strokeView) strokeView->SetActive(false);
    if (render) render->SetColor(onColor);
    if (knob) knob->SetAnchoredPosition(knobOn);
}

void OptionButton::SetOff() {
    if (strokeView) strokeView->SetActive(true);
    if (render) render->SetColor(offColor);
    if (knob) knob->SetAnchoredPosition(knobOff);
}
