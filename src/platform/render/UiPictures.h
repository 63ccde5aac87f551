#pragma once
// The pictures the widgets are drawn with: shaded buttons, cards, bar tracks,
// the wooden sign, the workshop wall behind the screens, and plain rounded
// boxes (shines over buttons and cards). Each is drawn at
// the pixel size it is shown at, so it stays crisp on any screen, and its
// name says everything about it ("ui:button:300x90:r24:n:f5cc73"): a widget
// asks for a name, the picture is drawn on the first look-up and kept.
//
// Buttons are drawn in their own colour: a face lighter at the top with a
// gloss, a darker lip below it and a soft shadow under that. Pressed, the face
// sinks onto the lip and darkens and the shadow shrinks; disabled, the colour
// goes grey and flat.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/math/MathTypes.h"
#include "platform/render/Color32.h"

namespace engine {

class Texture2D;

// CardFace: the face of a card of the same size, flat (a shine laid over a card).
enum class UiShape { Button, Card, Pill, Sign, Wood, Round, CardFace };
enum class UiState { Normal, Pressed, Disabled };

struct UiPictureSpec {
    UiShape shape = UiShape::Button;
    int width = 0, height = 0;  // pixels
    int radius = 0;             // corner radius in pixels (clamped to fit)
    UiState state = UiState::Normal;
    Color32 colour{255, 255, 255, 255};  // alpha is ignored: the widget's alpha fades the picture
    bool operator==(const UiPictureSpec&) const = default;
};

class UiPictures {
public:
    static constexpr int kMaxSide = 4096;

    static std::string Name(const UiPictureSpec& spec);
    // False for a name that is not a widget picture's (or has sides outside 1..kMaxSide).
    static bool Parse(const std::string& name, UiPictureSpec& spec);
    // The picture of that name, drawn on the first look-up; null for other names.
    static std::shared_ptr<Texture2D> Find(const std::string& name);
    static std::shared_ptr<Texture2D> Draw(const UiPictureSpec& spec);
    // How many pictures were drawn and are kept.
    static int Count();
    // A widget picture's name whose picture is not drawn yet.
    static bool IsWaiting(const std::string& name);

    // A button of `height` pixels: how far above the picture's middle the
    // middle of its face sits, in pixels (the words and icon on it sit there).
    static float FaceLift(int height, UiState state);
    // The colour a button's face takes in a state (the disabled grey, the pressed shade).
    static Color FaceColour(const Color& base, UiState state);
};

}  // namespace engine
