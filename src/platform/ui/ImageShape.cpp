#include "platform/ui/ImageShape.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace engine {
namespace {

// Corners as a share of the box's height when no radius is given.
float AutoRadius(UiShape shape, float height) {
    switch (shape) {
        case UiShape::Button: return height * 0.26f;
        case UiShape::Card: return std::min(48.0f, height * 0.2f);
        case UiShape::Pill: return height * 0.5f;
        case UiShape::Sign: return height * 0.14f;
        case UiShape::Wood: return 0.0f;
        case UiShape::Round: return height * 0.26f;
        case UiShape::CardFace: return std::min(48.0f, height * 0.2f);
    }
    return 0.0f;
}

std::uint8_t Byte(float v) { return UnitToByte(v); }

// Words on a disabled button: a dark grey with a hint of their own colour, since
// a disabled face is always a light grey (UiPictures::FaceColour), whatever its colour was.
Color Greyed(const Color& c) {
    constexpr float v = 0.22f;
    return {v + (std::min(c.r, 0.4f) - v) * 0.15f, v + (std::min(c.g, 0.4f) - v) * 0.15f,
            v + (std::min(c.b, 0.4f) - v) * 0.15f, c.a};
}

}  // namespace

void ImageShape::SetSelectable(Selectable* s) {
    selectable_ = WeakRef<Selectable>(s);
    selectableSet_ = true;
}

void ImageShape::Awake() {
    image_ = GetComponent<Image>();
    if (!selectableSet_) selectable_ = WeakRef<Selectable>(GetComponent<Selectable>());
    TakeColour();
}

UiState ImageShape::CurrentState() const {
    const Selectable* s = selectable_.get();
    if (!s || shape != UiShape::Button) return UiState::Normal;
    if (!s->IsInteractable()) return UiState::Disabled;
    return s->IsPressed() ? UiState::Pressed : UiState::Normal;
}

void ImageShape::TakeColour() {
    if (!image_) return;
    const Color c = image_->color();
    if (c.r == 1.0f && c.g == 1.0f && c.b == 1.0f) return;  // ours, or white from the start
    base_ = {c.r, c.g, c.b, 1.0f};
    image_->SetColor(Color::White().WithAlpha(c.a));
}

bool ImageShape::CurrentSpec(UiPictureSpec& spec) const {
    auto* rt = GetComponent<RectTransform>();
    Canvas* canvas = canvas_ ? canvas_ : (gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr);
    if (!rt || !canvas) return false;
    Canvas* root = canvas->rootCanvas();
    const float scale = (root ? root->scaleFactor() : 1.0f) * resolution;
    const Vec2 size = rt->rect().size();
    spec.shape = shape;
    spec.width = static_cast<int>(std::lround(size.x * scale));
    spec.height = static_cast<int>(std::lround(size.y * scale));
    if (spec.width < 2 || spec.height < 2) return false;
    spec.width = std::min(spec.width, UiPictures::kMaxSide);
    spec.height = std::min(spec.height, UiPictures::kMaxSide);
    const float r = radius >= 0.0f ? radius : AutoRadius(shape, size.y);
    spec.radius = static_cast<int>(std::lround(r * scale));
    spec.state = state_;
    spec.colour = {Byte(base_.r), Byte(base_.g), Byte(base_.b), 255};
    return true;
}

std::string ImageShape::PictureName() const {
    UiPictureSpec spec;
    return CurrentSpec(spec) ? UiPictures::Name(spec) : std::string();
}

void ImageShape::LateUpdate() {
    if (!image_) return;
    TakeColour();
    // A picture nobody sees is not worth a new name (hidden panels stay at alpha 0), but it
    // gets a first one, so it never shows as a plain box the frame it comes into view.
    const bool seen = image_->EffectiveAlpha() > 0.0f;
    if (!seen && !image_->sprite().empty()) return;
    if (!canvas_) canvas_ = gameObject()->GetComponentInParent<Canvas>();
    // Out of sight a button reads as not interactable (its panel is hidden): it is named as it
    // will look when its panel shows, so the picture drawn ahead is the one that shows.
    state_ = seen ? CurrentState() : UiState::Normal;
    UiPictureSpec spec;
    if (!CurrentSpec(spec)) return;
    // A name is made only when the picture changes; one given by someone else is put back.
    if (!(spec == named_) || name_.empty()) {
        named_ = spec;
        name_ = UiPictures::Name(spec);
    }
    if (image_->sprite() != name_) image_->SetSprite(name_);
    if (shape != UiShape::Button) return;
    if (liftContent) {
        Canvas* root = canvas_ ? canvas_->rootCanvas() : nullptr;
        const float scale = root ? root->scaleFactor() : 1.0f;
        auto* rt = GetComponent<RectTransform>();
        const int height = rt ? static_cast<int>(std::lround(rt->rect().height * scale * resolution)) : 0;
        if (scale > 0.0f && height > 1) Lift(UiPictures::FaceLift(height, state_) / (resolution * scale));
    }
    if (greyWords) GreyWords(state_ == UiState::Disabled);
}

void ImageShape::Lift(float units) {
    if (std::fabs(units - lifted_) < 0.01f) return;
    const float by = units - lifted_;
    lifted_ = units;
    Transform& t = gameObject()->transform();
    for (int i = 0; i < t.childCount(); ++i)
        if (auto* child = t.GetChild(i)->gameObject()->GetComponent<RectTransform>()) {
            Vec2 at = child->anchoredPosition();
            child->SetAnchoredPosition({at.x, at.y + by});
        }
}

void ImageShape::GreyWords(bool grey) {
    if (!wordsFound_) {
        wordsFound_ = true;
        for (Text* t : gameObject()->GetComponentsInChildren<Text>(true))
            words_.push_back({WeakRef<Text>(t), t->color(), t->color(), false});
    }
    for (Words& w : words_) {
        Text* t = w.text.get();
        if (!t) continue;
        // Words given a colour of their own since keep it as the colour to come back to.
        if (!(t->color() == w.shown)) {
            w.original = t->color();
            w.grey = false;
        }
        if (grey == w.grey) continue;
        w.grey = grey;
        t->SetColor(grey ? Greyed(w.original) : w.original);
        w.shown = t->color();
    }
}

}  // namespace engine
