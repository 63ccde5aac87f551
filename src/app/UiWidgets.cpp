/*
 * Builds pieces of UI in code: boxes, pictures, words, buttons, switch and tab faces, plus two
 * components that keep a screen's look up to date. The builders stack: a box is made first, an
 * image is put on its object, and a shape is then laid over that image, so later steps reuse what
 * earlier ones left there. Decorations go through one picture helper that turns presses off, while
 * parts that must be pressed get their image directly. The two components work in LateUpdate: one
 * eases a second canvas group after a panel's own group, the other renames the camera's background
 * picture when the screen's size changes.
 */
#include "app/UiWidgets.h"

#include <algorithm>

#include "game/BaseUIPanel.h"
#include "platform/core/Time.h"
#include "platform/input/Screen.h"
#include "platform/math/Camera.h"
#include "game/GamePictures.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ToggleSlide.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageShape.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilders.h"

namespace uiwidgets {

using engine::RectTransform;

namespace {
// The icon's side and its margin from the button's left end, as shares of the button's height.
constexpr float kIconSide = 0.72f;
constexpr float kIconMargin = 0.12f;
}  // namespace

RectTransform* Box(engine::Scene& scene, const std::string& name, RectTransform* parent, engine::Vec2 anchor,
                   engine::Vec2 at, engine::Vec2 size) {
    return engine::MakeBox(scene, name, parent, anchor, at, size);
}

RectTransform* Box(engine::Scene& scene, const std::string& name, RectTransform* parent, const Place& place) {
    return engine::MakeBox(scene, name, parent, place.anchor, place.at, place.size);
}

RectTransform* Centred(engine::Scene& scene, const std::string& name, RectTransform* parent, engine::Vec2 at,
                       engine::Vec2 size) {
    return engine::MakeCentredBox(scene, name, parent, at, size);
}

RectTransform* Stretched(engine::Scene& scene, const std::string& name, RectTransform* parent) {
    auto* rt = RectTransform::CreateObject(scene, name, parent);
    rt->StretchToParent();
    return rt;
}

RectTransform* RectOf(const engine::Component* c) {
    return c ? c->gameObject()->GetComponent<RectTransform>() : nullptr;
}

RectTransform* RectOf(const engine::Transform* t) {
    return t ? t->gameObject()->GetComponent<RectTransform>() : nullptr;
}

// Reuses an image already on the object, so it can be called before or after Shaped. An empty
// sprite name leaves the image's current sprite alone; colour and press handling are overwritten
// either way.
engine::Image* Picture(engine::GameObject* o, engine::Color c, const std::string& sprite) {
    // One picture an object: a shape given first already made it.
    auto* image = o->GetComponent<engine::Image>();
    if (!image) image = o->AddComponent<engine::Image>();
    image->SetColor(c);
    if (!sprite.empty()) image->SetSprite(sprite);
    image->SetRaycastTarget(false);
    return image;
}

engine::Image* Filled(engine::Scene& scene, const std::string& name, RectTransform* parent, engine::Vec2 at,
                      engine::Vec2 size, engine::Color c, engine::FillMethod method) {
    // The sprite is left unset here, so a caller that wants one sets it on the returned image.
    auto* image = Picture(Centred(scene, name, parent, at, size)->gameObject(), c);
    image->SetType(engine::ImageType::Filled);
    image->SetFillMethod(method);
    image->SetFillAmount(0.0f);
    return image;
}

// The size asked for is a ceiling: 50 is drawn at 48 and 60 at 56, while 20, below the smallest
// step, stays 20.
engine::Text* TextOn(engine::GameObject* o, const std::string& text, int fontSize, engine::Color c) {
    return engine::AddWords(o, text, type::Step(fontSize), c);
}

engine::Text* Label(engine::Scene& scene, RectTransform* parent, const std::string& text, int fontSize,
                    engine::Color c) {
    return engine::MakeWords(scene, parent, text, type::Step(fontSize), c);
}

engine::Text* Caption(engine::Scene& scene, RectTransform* parent, const std::string& name, engine::Vec2 at,
                      engine::Vec2 size, const std::string& text, int fontSize, engine::Color c) {
    return TextOn(Centred(scene, name, parent, at, size)->gameObject(), text, fontSize, c);
}

// Makes the image if there is none, since the shape is drawn through it. The shape itself is added
// without looking for an earlier one, so call this once for an object.
engine::ImageShape* Shaped(engine::GameObject* o, engine::UiShape shape, float radius) {
    if (!o->GetComponent<engine::Image>()) o->AddComponent<engine::Image>();
    auto* look = o->AddComponent<engine::ImageShape>();
    look->shape = shape;
    look->radius = radius;
    return look;
}

engine::ImageShape* Rounded(engine::GameObject* o, float radius) { return Shaped(o, engine::UiShape::Round, radius); }

// A share of the height, so corners keep their look at any size: a button 100 high gets a radius
// of 26.
float ButtonRadius(float height) { return height * 0.26f; }

engine::Image* Card(engine::GameObject* o, engine::Color colour, float radius) {
    auto* image = Picture(o, colour);
    Shaped(o, engine::UiShape::Card, radius);
    return image;
}

engine::Button* MakeButton(engine::Scene& scene, const std::string& name, RectTransform* parent, engine::Vec2 anchor,
                           engine::Vec2 at, engine::Vec2 size, const std::string& text, int fontSize) {
    auto* rt = Box(scene, name, parent, anchor, at, size);
    // Added directly and not through Picture, which would turn presses off and leave the button
    // with nothing to hit.
    rt->gameObject()->AddComponent<engine::Image>()->SetColor(kButton);
    auto* button = rt->gameObject()->AddComponent<engine::Button>();
    Shaped(rt->gameObject(), engine::UiShape::Button);
    Label(scene, rt, text, fontSize);
    return button;
}

engine::Button* MakeButton(engine::Scene& scene, const std::string& name, RectTransform* parent, const Place& place,
                           const std::string& text, int fontSize) {
    return MakeButton(scene, name, parent, place.anchor, place.at, place.size, text, fontSize);
}

// Without a panel or its group this leaves group_ null, and Follow then does nothing for the life
// of the component. The panel must therefore be set before Start runs.
void PanelFade::Start() {
    if (!panel || !panel->canvasGroup) return;
    // Added after the panel's own group and ignoring what is above, it is the one that counts.
    group_ = gameObject()->AddComponent<engine::CanvasGroup>();
    group_->SetIgnoreParentGroups(true);
    rect_ = gameObject()->GetComponent<RectTransform>();
    // Starting from the panel's present alpha means a panel that is already open shows at once
    // instead of fading in.
    shown_ = panel->canvasGroup->alpha();
    // Shown or hidden, presses follow the panel the moment it changes.
    engine::WeakRef<PanelFade> self(this);
    auto follow = [self] {
        if (auto* me = self.get()) me->Follow(0.0f);
    };
    panel->OnPanelShown.Subscribe(follow);
    panel->OnPanelHidden.Subscribe(follow);
    Follow(0.0f);
}

// Unscaled time keeps the fade running while the game's time is slowed or stopped.
void PanelFade::LateUpdate() { Follow(engine::Time::unscaledDeltaTime()); }

// Moves shown_ towards the panel's own alpha at a fixed rate and copies the press flags at once.
// With dt 0.05 a fade in from 0 reaches 0.25; eased is then 0.4375 and the screen sits 22.5 units
// low. A dt of 0, used by the panel's events, moves no fade but still passes on the flags and
// drops a hidden screen by the full 40 units, ready to rise.
void PanelFade::Follow(float dt) {
    engine::CanvasGroup* main = panel ? panel->canvasGroup : nullptr;
    if (!main || !group_) return;
    const float target = main->alpha();
    if (target > shown_) {
        // Only a fade that starts from fully hidden rises. A panel shown again halfway through
        // fading out keeps its place, as a sudden drop would be seen.
        if (shown_ <= 0.0f) rising_ = true;
        shown_ = std::min(target, shown_ + dt / kInSeconds);
    } else if (target < shown_) {
        // Clearing this makes down zero below, so a screen hidden in mid-rise goes to its resting
        // place and fades out there.
        rising_ = false;
        shown_ = std::max(target, shown_ - dt / kOutSeconds);
    }
    if (shown_ >= 1.0f) rising_ = false;
    const float eased = 1.0f - (1.0f - shown_) * (1.0f - shown_);
    const float down = rising_ ? kRise * (1.0f - eased) : 0.0f;
    if (group_->alpha() != shown_) group_->SetAlpha(shown_);
    if (group_->interactable() != main->interactable()) group_->SetInteractable(main->interactable());
    if (group_->blocksRaycasts() != main->blocksRaycasts()) group_->SetBlocksRaycasts(main->blocksRaycasts());
    // The move is relative: the old offset is taken back and the new one applied, so a position
    // set by other code is kept. Going from 40 to 22.5 raises y by 17.5.
    if (rect_ && risen_ != down) {
        const engine::Vec2 at = rect_->anchoredPosition();
        rect_->SetAnchoredPosition({at.x, at.y + risen_ - down});
        risen_ = down;
    }
}

engine::Image* WallOn(engine::Scene& scene, RectTransform* backdrop, engine::Color colour) {
    auto* wall = Stretched(scene, "Wall", backdrop);
    // First among the siblings is drawn first, so the wall stays under children the backdrop
    // already has.
    wall->transform().SetSiblingIndex(0);
    auto* image = Picture(wall->gameObject(), colour);
    Shaped(wall->gameObject(), engine::UiShape::Wood)->resolution = 0.5f;  // soft: half the pixels draw it as well
    return image;
}

void WallBehind::LateUpdate() {
    // The picture's name changes only with the screen's size.
    if (!camera || (engine::Screen::width() == width_ && engine::Screen::height() == height_)) return;
    width_ = engine::Screen::width();
    height_ = engine::Screen::height();
    engine::UiPictureSpec spec;
    spec.shape = engine::UiShape::Wood;
    // Half of a 1080 by 1920 screen gives 540 by 960; the floor of 2 keeps a tiny or zero-sized
    // screen from asking for an empty picture.
    spec.width = std::max(2, engine::Screen::width() / 2);
    spec.height = std::max(2, engine::Screen::height() / 2);
    spec.colour = engine::Color32::FromColor(colour);
    // Forced opaque, whatever alpha the wall's colour carries.
    spec.colour.a = 255;
    std::string name = engine::UiPictures::Name(spec);
    if (name != camera->backgroundPicture()) camera->SetBackgroundPicture(std::move(name));
}

WallBehind* PutWallBehind(engine::Camera* camera) {
    if (!camera) return nullptr;
    auto* wall = camera->gameObject()->AddComponent<WallBehind>();
    wall->camera = camera;
    return wall;
}

// The track's image is added directly so it keeps taking presses; the tint and the knob's face go
// through Picture and let touches pass to it. The knob's box and its face are separate objects, so
// the box can mark the position while ToggleSlide moves the face after it.
SwitchFace MakeSwitchFace(engine::Scene& scene, RectTransform* rt, float knob, engine::Vec2 knobAt) {
    auto* face = Stretched(scene, "Render", rt);
    auto* render = face->gameObject()->AddComponent<engine::Image>();  // takes the press for the switch
    render->SetSprite(GamePictures::kSwitchTrack);
    // What shows of the track: the same pill over it, blending to the new colour as the knob slides.
    auto* tint = Stretched(scene, "Tint", face);
    auto* trackFace = Picture(tint->gameObject(), engine::Color::White(), GamePictures::kSwitchTrack);
    auto* knobRect = Box(scene, "Knob", rt, anchors::kMiddle, knobAt, {knob, knob});
    knobRect->SetPivot(anchors::kMiddle);
    auto* knobFace = Stretched(scene, "Face", knobRect);
    Picture(knobFace->gameObject(), engine::Color::White(), GamePictures::kSwitchKnob);
    auto* slide = rt->gameObject()->AddComponent<engine::ToggleSlide>();
    slide->knob = knobRect;
    slide->knobFace = knobFace;
    slide->track = render;
    slide->trackFace = trackFace;
    return {render, knobRect};
}

// The chosen look is made second and so lies over the sunk one. Neither takes presses, so the tab
// needs a press target of its own.
engine::Image* MakeTabFace(engine::Scene& scene, RectTransform* rt) {
    auto* back = Stretched(scene, "Back", rt);
    Picture(back->gameObject(), kTabBack);
    Shaped(back->gameObject(), engine::UiShape::Pill);
    auto* mark = Stretched(scene, "On", rt);
    auto* face = Picture(mark->gameObject(), kAccent);
    Shaped(mark->gameObject(), engine::UiShape::Button)->liftContent = false;
    return face;
}

PanelFade* FadeWithPanel(BaseUIPanel* panel) {
    if (!panel) return nullptr;
    auto* fade = panel->gameObject()->AddComponent<PanelFade>();
    // Set right after adding, because Start reads it and does not try again.
    fade->panel = panel;
    return fade;
}

engine::Image* ButtonSign(engine::Scene& scene, engine::Button* button, const std::string& sprite) {
    auto* rt = RectOf(button);
    if (!rt) return nullptr;
    // The height is read from sizeDelta, which is the real height only when the button is not
    // stretched vertically. A button 100 high gets an icon 72 a side.
    const float side = rt->sizeDelta().y * kIconSide;
    auto* box = Box(scene, "Icon", rt, anchors::kMiddle, {0.0f, 0.0f}, {side, side});
    return Picture(box->gameObject(), engine::Color::White(), sprite);
}

// Call this after the button has its words, since they are moved aside here. For a button 400 by
// 100 the icon is 72 with a margin of 12, giving an inset of 84: the words become 316 wide and
// shift right by 42, covering 84 to 400.
engine::Image* ButtonIcon(engine::Scene& scene, engine::Button* button, const std::string& sprite) {
    auto* rt = RectOf(button);
    if (!rt) return nullptr;
    const float height = rt->sizeDelta().y;
    const float side = height * kIconSide, margin = height * kIconMargin;
    // The words move over to share the button with the icon.
    if (auto* words = button->gameObject()->GetComponentInChildren<engine::Text>(true))
        if (auto* wordsRect = words->gameObject()->GetComponent<RectTransform>();
            wordsRect && wordsRect != rt && wordsRect->anchorMin() == engine::Vec2(0.0f) &&
            wordsRect->anchorMax() == engine::Vec2(1.0f)) {
            const float inset = side + margin;
            wordsRect->SetSizeDelta({-inset, 0.0f});
            wordsRect->SetAnchoredPosition({inset * 0.5f, 0.0f});
            // In the room left, the words shrink to one line rather than run under the icon or wrap.
            words->SetHorizontalOverflow(true);
            // Capping at the current size lets the words shrink to fit but not grow.
            words->SetResizeTextMaxSize(words->fontSize());
        }
    auto* box = Box(scene, "Icon", rt, {0.0f, 0.5f}, {margin, 0.0f}, {side, side});
    return Picture(box->gameObject(), engine::Color::White(), sprite);
}

}  // namespace uiwidgets
