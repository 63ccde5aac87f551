#pragma once
// Keeps boxes clear of the screen's safe-area insets (Screen::safeAreaInsets,
// turned into canvas units), so nothing that must be seen or touched sits under
// a notch or a home bar:
//   Inside     a box stretched over its parent, pulled in from every edge: what
//              is anchored to its edges stays clear;
//   FullBleed  a box stretched over an Inside box, reaching back out to the
//              screen's edges (a background, a backdrop);
//   Shift      a box anchored at an edge or a corner of the screen, moved in
//              from the edges it is anchored to.
#include "platform/core/Component.h"
#include "platform/input/Screen.h"
#include "platform/math/MathTypes.h"

namespace engine {

class GameObject;

class SafeArea : public Component {
public:
    enum class Mode { Inside, FullBleed, Shift };
    Mode mode = Mode::Inside;

    // Adds one to `object` in `mode` and fits it at once.
    static SafeArea* Add(GameObject* object, Mode mode);

    void LateUpdate() override { Apply(); }
    // Fits the box now (cheap when nothing changed).
    void Apply();

private:
    ScreenInsets applied_{-1.0f, -1.0f, -1.0f, -1.0f};
    float appliedScale_ = -1.0f;
    Mode appliedMode_ = Mode::Inside;
    bool haveBase_ = false;
    Vec2 base_{0.0f};  // a shifted box's own anchored position
};

}  // namespace engine
