#pragma once
// Small builders for the screens made in code: boxes on the canvas, pictures
// and labels that never take presses, and labelled buttons in light wood.
// The boxes and words are the engine's shared builders; these add the game's
// look on top.
#include <string>
#include <vector>

#include "app/UiColours.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/MathTypes.h"
#include "platform/render/UiPictures.h"

class BaseUIPanel;

namespace engine {
class Button;
class Camera;
class CanvasGroup;
class Component;
class GameObject;
class Image;
class ImageShape;
class RectTransform;
class Scene;
class Text;
class Transform;
enum class FillMethod;
}  // namespace engine

namespace uiwidgets {

// The type scale: every word on the screens is drawn at one of these sizes
// (canvas units on the 1080-wide reference screen). The text builders below
// take a size from the layout tables and draw at the largest step of the
// scale not above it, so words never grow past the box they were sized for.
namespace type {
inline constexpr int kTiny = 24, kSmall = 32, kCaption = 40, kBody = 48, kButton = 56, kTitle = 72, kDisplay = 96,
                     kLogo = 160;
inline constexpr int kScale[] = {kTiny, kSmall, kCaption, kBody, kButton, kTitle, kDisplay, kLogo};
// The step a size is drawn at; sizes below the smallest step stay as they are.
constexpr int Step(int size) {
    int step = size;
    for (int s : kScale)
        if (s <= size) step = s;
    return step;
}
}  // namespace type

// The spots of a parent a box is anchored at (x from the left, y from the bottom).
namespace anchors {
constexpr engine::Vec2 kTop{0.5f, 1.0f}, kBottom{0.5f, 0.0f}, kMiddle{0.5f, 0.5f};
constexpr engine::Vec2 kLeft{0.0f, 0.5f}, kRight{1.0f, 0.5f};
constexpr engine::Vec2 kLeftBottom{0.0f, 0.0f}, kRightBottom{1.0f, 0.0f};
constexpr engine::Vec2 kLeftTop{0.0f, 1.0f}, kRightTop{1.0f, 1.0f};
}  // namespace anchors

// Where a box sits in its parent: anchored (with its pivot) at `anchor`, `at` from there, `size` big.
struct Place {
    engine::Vec2 anchor;
    engine::Vec2 at;
    engine::Vec2 size;
};
// A place on the middle of the parent.
constexpr Place Middle(engine::Vec2 at, engine::Vec2 size) { return {anchors::kMiddle, at, size}; }

// A box anchored at one spot of its parent (anchor = pivot), placed `at` from there.
engine::RectTransform* Box(engine::Scene& scene, const std::string& name, engine::RectTransform* parent,
                           engine::Vec2 anchor, engine::Vec2 at, engine::Vec2 size);
engine::RectTransform* Box(engine::Scene& scene, const std::string& name, engine::RectTransform* parent,
                           const Place& place);
// A box on the middle of its parent.
engine::RectTransform* Centred(engine::Scene& scene, const std::string& name, engine::RectTransform* parent,
                               engine::Vec2 at, engine::Vec2 size);
engine::RectTransform* Stretched(engine::Scene& scene, const std::string& name, engine::RectTransform* parent);
// The box of a component's or a transform's object (null for none).
engine::RectTransform* RectOf(const engine::Component* c);
engine::RectTransform* RectOf(const engine::Transform* t);
// Decorations never take presses: touches go on to what lies below. (On an
// object that has an image already, that image is the picture.)
engine::Image* Picture(engine::GameObject* o, engine::Color c, const std::string& sprite = {});
// A picture that fills by `method`, empty at first, in a centred box of its own.
engine::Image* Filled(engine::Scene& scene, const std::string& name, engine::RectTransform* parent, engine::Vec2 at,
                      engine::Vec2 size, engine::Color c, engine::FillMethod method);
engine::Text* TextOn(engine::GameObject* o, const std::string& text, int fontSize, engine::Color c = kInk);
// A label filling its parent.
engine::Text* Label(engine::Scene& scene, engine::RectTransform* parent, const std::string& text, int fontSize,
                    engine::Color c = kInk);
// Words in a centred box of their own, named `name`.
engine::Text* Caption(engine::Scene& scene, engine::RectTransform* parent, const std::string& name, engine::Vec2 at,
                      engine::Vec2 size, const std::string& text, int fontSize, engine::Color c);
// Draws the image on `o` as a widget picture of `shape` in the image's colour,
// at the box's pixel size (a negative radius: the shape's own share of the height).
engine::ImageShape* Shaped(engine::GameObject* o, engine::UiShape shape, float radius = -1.0f);
// A flat picture with rounded corners (a shine over a button or a card, a bar's track).
engine::ImageShape* Rounded(engine::GameObject* o, float radius);
// The corner radius a button of that height is drawn with (canvas units).
float ButtonRadius(float height);
// A card: a shaded, rounded picture of `colour` on `o` with a soft shadow.
engine::Image* Card(engine::GameObject* o, engine::Color colour, float radius = -1.0f);

// A light-wood button with its words across it: rounded and shaded, it sinks
// and darkens while pressed and goes grey while it cannot be used.
engine::Button* MakeButton(engine::Scene& scene, const std::string& name, engine::RectTransform* parent,
                           engine::Vec2 anchor, engine::Vec2 at, engine::Vec2 size, const std::string& text,
                           int fontSize = 56);
engine::Button* MakeButton(engine::Scene& scene, const std::string& name, engine::RectTransform* parent,
                           const Place& place, const std::string& text, int fontSize = 56);

// Fades a panel's screen in and out as the panel is shown and hidden. The
// panel's own group still jumps (the game reads it); a second group on the
// panel, which stands in for it, follows: presses go or stop the moment the
// panel is shown or hidden, the picture fades in over kInSeconds while
// rising into place, and out over kOutSeconds.
class PanelFade : public engine::Component {
public:
    static constexpr float kInSeconds = 0.2f, kOutSeconds = 0.15f;
    static constexpr float kRise = 40.0f;  // canvas units the screen rises by as it fades in

    BaseUIPanel* panel = nullptr;

    // How far in the screen shows now: 0 hidden .. 1 shown.
    float shown() const { return shown_; }

    void Start() override;
    void LateUpdate() override;

private:
    void Follow(float dt);

    engine::CanvasGroup* group_ = nullptr;
    engine::RectTransform* rect_ = nullptr;
    float risen_ = 0.0f;  // canvas units the screen is moved down by now
    float shown_ = 0.0f;
    bool rising_ = false;
};
// Gives a panel its fade.
PanelFade* FadeWithPanel(BaseUIPanel* panel);

// A wall of planks in `colour` over a full-screen backdrop, in a child named
// "Wall" (added first, so it lies under the backdrop's other children). The
// backdrop stays a plain box, so the screens under it are still not drawn.
engine::Image* WallOn(engine::Scene& scene, engine::RectTransform* backdrop, engine::Color colour);

// The workshop's wall of painted planks behind what a camera sees, drawn at
// half the screen's pixels (it is soft enough) and again when the screen's size changes.
class WallBehind : public engine::Component {
public:
    engine::Camera* camera = nullptr;
    engine::Color colour = kWall;  // read when the screen's size changes
    void LateUpdate() override;

private:
    int width_ = -1, height_ = -1;  // the screen the picture was named for
};
WallBehind* PutWallBehind(engine::Camera* camera);

// The pictures of an on/off switch in `rt`: the track (its image takes the
// press and the switch's colour; "Render"), a knob of `knob` units a side
// placed `knobAt` from the middle ("Knob"), and what shows of them, which
// slides and blends after them (ToggleSlide).
struct SwitchFace {
    engine::Image* track = nullptr;
    engine::RectTransform* knob = nullptr;
};
SwitchFace MakeSwitchFace(engine::Scene& scene, engine::RectTransform* rt, float knob, engine::Vec2 knobAt);

// A tab's two looks in `rt`: sunk into its card ("Back") and, over it, raised
// in the accent colour ("On"), the picture a tab's toggle shows while chosen.
engine::Image* MakeTabFace(engine::Scene& scene, engine::RectTransform* rt);

// A picture in the middle of a button with no words, as tall as most of the button.
engine::Image* ButtonSign(engine::Scene& scene, engine::Button* button, const std::string& sprite);

// A picture at the left end of a button, inside it, as tall as most of the button.
engine::Image* ButtonIcon(engine::Scene& scene, engine::Button* button, const std::string& sprite);

}  // namespace uiwidgets
