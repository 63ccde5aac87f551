#pragma once
// Base of the widgets a finger can press (buttons, toggles). The event system
// sends pointer down / up / click; a click is a press and a release on the same
// widget. A widget reacts only while it is interactable, its object is active,
// it is enabled and every canvas group above lets it; otherwise it still takes
// the press (nothing below it reacts) but does nothing with it.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/math/MathTypes.h"
#include "platform/ui/PointerEventData.h"

namespace engine {

class Graphic;

// Tints the target graphic by state (multiplied with its colour by the renderer).
struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

// Sprite names for the states; empty means "keep the image's own sprite".
struct SpriteState {
    std::string highlightedSprite;
    std::string pressedSprite;
    std::string disabledSprite;
};

class Selectable : public Component {
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    // Interactable, active and enabled, and allowed by the canvas groups above.
    bool IsInteractable() const;
    // Held down by a finger that is still over the widget (and the widget is interactable).
    bool IsPressed() const;

    // The graphic the renderer tints by state; defaults to the graphic on our object. May be null.
    Graphic* targetGraphic() const { return targetGraphic_.get(); }
    void SetTargetGraphic(Graphic* g);
    const ColorBlock& colors() const { return colors_; }
    void SetColors(const ColorBlock& c) { colors_ = c; }
    const SpriteState& spriteState() const { return spriteState_; }
    void SetSpriteState(SpriteState s) { spriteState_ = std::move(s); }
    // The tint for the current state: disabled, pressed or normal.
    Color CurrentTint() const;

    // Raised whatever the interactable state, so hold-to-act buttons can track fingers.
    Event<> onPointerDown;
    Event<> onPointerUp;

    // Called by the event system.
    virtual void OnPointerDown(const PointerEventData& e);
    virtual void OnPointerUp(const PointerEventData& e);
    virtual void OnPointerClick(const PointerEventData& e) = 0;
    void SetPointerInside(int fingerId, bool inside);

    void Awake() override;
    void OnDisable() override { pointers_.clear(); }

    // Raised as each widget wakes (on an active object: as it is added; otherwise
    // when its object first becomes active), before it can be pressed, so whoever
    // follows every press hooks new widgets without searching the scene for them.
    static Event<Selectable*>& Woken();

private:
    bool interactable_ = true;
    // What the canvas groups above allow, kept until a group or the tree changes.
    mutable std::uint64_t groupVersion_ = 0, groupStructure_ = 0;
    mutable bool groupInteractable_ = true;
    WeakRef<Graphic> targetGraphic_;
    ColorBlock colors_;
    SpriteState spriteState_;
    std::vector<std::pair<int, bool>> pointers_;  // fingers down on us and whether each is still inside
};

}  // namespace engine
