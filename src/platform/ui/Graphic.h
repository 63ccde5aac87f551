#pragma once
// Anything drawn in a canvas. Only graphics take presses: a widget without a
// graphic of its own (or a child graphic) cannot be pressed. raycastTarget off
// makes the graphic transparent to presses (labels over buttons usually are).
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/math/MathTypes.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    float alpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) {
        raycastTarget_ = on;
        Transform::NoteStructureChange();
    }

    RectTransform* rectTransform() const;
    // The nearest canvas above (or on) this object; null when the graphic is outside any canvas.
    Canvas* canvas() const;
    // Colour alpha times the alpha of the canvas groups above: what the renderer blends with.
    float EffectiveAlpha() const;
    // The alpha of the canvas groups above alone (kept until a group or the tree changes).
    float GroupAlpha() const;

    // Whether a screen point hits this graphic's box (no alpha test).
    virtual bool HitTest(Vec2 screenPoint) const;

    void Awake() override;

private:
    Color color_ = Color::White();
    bool raycastTarget_ = true;
    mutable std::uint64_t groupVersion_ = 0, groupStructure_ = 0;
    mutable float groupAlpha_ = 1.0f;
};

}  // namespace engine
