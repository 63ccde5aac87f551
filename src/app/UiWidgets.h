#pragma once
// Small builders for the screens made in code: boxes on the canvas, pictures
// and labels that never take presses, and labelled buttons in light wood.
#include <string>

#include "platform/math/MathTypes.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Scene;
class Text;
}  // namespace engine

namespace uiwidgets {

inline const engine::Color kInk{0.18f, 0.11f, 0.05f, 1.0f};     // dark brown text
inline const engine::Color kButton{0.96f, 0.80f, 0.45f, 1.0f};  // light wood

// A box anchored at one spot of its parent (anchor = pivot), placed `at` from there.
engine::RectTransform* Box(engine::Scene& scene, const std::string& name, engine::RectTransform* parent,
                           engine::Vec2 anchor, engine::Vec2 at, engine::Vec2 size);
// A box on the middle of its parent.
engine::RectTransform* Centred(engine::Scene& scene, const std::string& name, engine::RectTransform* parent,
                               engine::Vec2 at, engine::Vec2 size);
engine::RectTransform* Stretched(engine::Scene& scene, const std::string& name, engine::RectTransform* parent);
// Decorations never take presses: touches go on to what lies below.
engine::Image* Picture(engine::GameObject* o, engine::Color c, const std::string& sprite = {});
engine::Text* TextOn(engine::GameObject* o, const std::string& text, int fontSize, engine::Color c = kInk);
// A label filling its parent.
engine::Text* Label(engine::Scene& scene, engine::RectTransform* parent, const std::string& text, int fontSize,
                    engine::Color c = kInk);
// A light-wood button with its words across it.
engine::Button* MakeButton(engine::Scene& scene, const std::string& name, engine::RectTransform* parent,
                           engine::Vec2 anchor, engine::Vec2 at, engine::Vec2 size, const std::string& text,
                           int fontSize = 56);

// A picture at the left end of a button, inside it, as tall as most of the button.
engine::Image* ButtonIcon(engine::Scene& scene, engine::Button* button, const std::string& sprite);

}  // namespace uiwidgets
