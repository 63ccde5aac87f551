#pragma once
// Gives the image on its object a drawn widget picture (a shaded button, a
// card, a bar track, a wooden sign, the workshop wall) at the pixel size the
// box is shown at, and keeps it so: a new screen size or a new box size picks
// the picture of the new size. The image's colour is the picture's colour:
// whatever colour the image is given is taken into the picture and the image
// itself stays white (its alpha still fades it).
//
// On a button the picture follows the button's state: pressed, the face sinks
// and darkens and the words and icon on it sink with it; not interactable,
// it turns grey and its words a readable grey. Nothing changes on a frame
// where nothing moved: the same picture keeps the same name.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/MathTypes.h"
#include "platform/render/UiPictures.h"

namespace engine {

class Canvas;
class Image;
class Selectable;
class Text;

class ImageShape : public Component {
public:
    UiShape shape = UiShape::Button;
    // Corner radius in canvas units; negative: a share of the box's height (see kAutoRadius).
    float radius = -1.0f;
    // Picture pixels per screen pixel (the wall is smooth enough to be drawn at half size).
    float resolution = 1.0f;
    // Buttons: the words and icon on the face ride with it.
    bool liftContent = true;
    // Buttons: the words turn grey while the button is not interactable.
    bool greyWords = true;

    // The widget whose state the picture shows; a Selectable on our object unless set.
    void SetSelectable(Selectable* s);
    UiState state() const { return state_; }
    // The colour the picture is drawn in.
    Color baseColour() const { return base_; }
    // What the picture's name would be now (empty until the box has a size on a canvas).
    std::string PictureName() const;
    // The picture's description now; false until the box has a size on a canvas.
    bool CurrentSpec(UiPictureSpec& spec) const;

    void Awake() override;
    void LateUpdate() override;

private:
    UiState CurrentState() const;
    void TakeColour();
    void Lift(float canvasUnits);
    void GreyWords(bool grey);

    Image* image_ = nullptr;
    WeakRef<Selectable> selectable_;
    bool selectableSet_ = false;
    Canvas* canvas_ = nullptr;
    Color base_ = Color::White();
    UiState state_ = UiState::Normal;
    float lifted_ = 0.0f;  // canvas units the children are moved up by
    struct Words {
        WeakRef<Text> text;
        Color original;
        Color shown;
        bool grey = false;
    };
    std::vector<Words> words_;
    bool wordsFound_ = false;
    UiPictureSpec named_;  // what name_ describes
    std::string name_;
};

}  // namespace engine
