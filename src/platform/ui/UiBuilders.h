#pragma once
// The few pieces the service and SDK screens are built from: a box placed by
// one anchor, and words that never catch a tap.
#include <string>

#include "platform/math/MathTypes.h"

namespace engine {

class GameObject;
class RectTransform;
class Scene;
class Text;

// A child box whose anchors and pivot both sit at `anchor` of the parent, `at` from there, `size` big.
RectTransform* MakeBox(Scene& scene, const std::string& name, RectTransform* parent, Vec2 anchor, Vec2 at, Vec2 size);
// The same with the anchor in the middle of the parent.
RectTransform* MakeCentredBox(Scene& scene, const std::string& name, RectTransform* parent, Vec2 at, Vec2 size);
// Words on `o` in one size and colour; taps go through them to what is below.
Text* AddWords(GameObject* o, const std::string& text, int size, Color c);
// The words on a child named "Text" that fills `parent`.
Text* MakeWords(Scene& scene, RectTransform* parent, const std::string& text, int size, Color c);

}  // namespace engine
