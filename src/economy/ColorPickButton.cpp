/*
 * Ties a can's look to its toggle and its dye level, and passes taps on to listeners with the
 * can's palette and colour index. Toggle changes go through OnToggle, dye changes through
 * SetFullness, which also turns the refill button and the pulsing icon on or off.
 */
#include "economy/ColorPickButton.h"

#include "economy/PaletteRefill.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"

void ColorPickButton::Awake() {
    engine::WeakRef<ColorPickButton> self(this);
    if (toggle)
        toggleHandle_ = toggle->onValueChanged.Subscribe([self](bool on) {
            if (auto* me = self.get()) me->OnToggle(on);
        });
    if (colorShopButton)
        shopHandle_ = colorShopButton->onClick.Subscribe([self] {
            if (auto* me = self.get()) me->OnEmptySprayCanClicked.Invoke(me);
        });
    // The subscription reports only later changes, so a toggle that is already on needs its look
    // set here.
    ShowSelected(toggle && toggle->isOn());
}

void ColorPickButton::ShowSelected(bool on) {
    if (selectionIndicator) selectionIndicator->SetActive(on);
    // The height is set outright, to 14 or 0, so repeated calls don't add up.
    if (liftedPart) liftedPart->SetAnchoredPosition({liftedPart->anchoredPosition().x, on ? kLift : 0.0f});
}

void ColorPickButton::OnDestroy() { emptyCanTween.Kill(); }

void ColorPickButton::Initialize(const engine::Color& color, int paletteIndex, int colorIndex) {
    paletteIndex_ = paletteIndex;
    colorIndex_ = colorIndex;
    if (sprayCanColoredBody) sprayCanColoredBody->SetColor(color.WithAlpha(kDyeAlpha));
    if (sprayCanEmptyBody) sprayCanEmptyBody->SetColor(color);
}

void ColorPickButton::SetFullness(float fullness) {
    fullness_ = fullness;
    if (sprayCanColoredBody) sprayCanColoredBody->SetFillAmount(fullness);
    const bool empty = PaletteRefill::IsEmptyFullness(fullness);
    if (emptyCanIcon) emptyCanIcon->SetActive(empty);
    if (colorShopButton) colorShopButton->gameObject()->SetActive(empty);
    if (empty) {
        // A can that is set empty again keeps its running pulse instead of starting a second one.
        if (!emptyCanTween.IsActive()) StartPulse();
    } else {
        emptyCanTween.Kill();
    }
}

// Reads the icon, not the fullness, so a can without an icon reports false even when dry.
bool ColorPickButton::IsEmpty() const { return emptyCanIcon && emptyCanIcon->activeSelf(); }

void ColorPickButton::StartPulse() {
    if (!emptyCanIcon) return;
    engine::Transform& icon = emptyCanIcon->transform();
    engine::Sequence pulse = engine::TweenManager::NewSequence();
    // One round takes 1.2 seconds, 0.6 up to 1.25 and 0.6 down to 0.9.
    pulse.Append(engine::ScaleTo(icon, kPulseUp, kPulseStep)).Append(engine::ScaleTo(icon, kPulseDown, kPulseStep));
    pulse.WithLoops(-1, engine::LoopType::Restart).WithGuard(emptyCanIcon->LifeToken());
    emptyCanTween = pulse;
}

void ColorPickButton::OnToggle(bool isOn) {
    ShowSelected(isOn);
    OnValueChanged.Invoke(isOn, this, paletteIndex_, colorIndex_);
}
