#pragma once
// The root of a screen UI. Its box is laid out in canvas units: the reference
// size (1080 x 1920) scaled to the screen by matching its width, its height or
// a blend of the two, so a 1080-wide layout keeps its proportions on any phone.
// Expanding instead scales by whichever side is shorter for the reference
// shape, so the canvas always holds the whole 1080 x 1920 box: taller on a
// slim phone, wider on a tablet, never smaller than the layout was made for.
// The root object is placed so that world units under it are screen pixels
// (origin bottom-left); hit tests and effects that fly between widgets work in
// those pixels directly.
//
// A Canvas on an object below another canvas is a nested canvas: it does not
// size anything and, with overrideSorting, draws (and takes presses) by its own
// sorting order. Disabling a canvas hides everything under it.
#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/math/MathTypes.h"

namespace engine {

class RectTransform;

class Canvas : public Component {
public:
    Vec2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vec2 size);  // components below 1 become 1
    // 0 = match the screen's width, 1 = its height, between = a logarithmic blend.
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float match);  // clamped to 0..1
    // True: ignore the match and keep the whole reference box on the screen.
    bool expand() const { return expand_; }
    void SetExpand(bool on);

    // Higher orders draw on top and take presses first.
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) {
        sortingOrder_ = order;
        Transform::NoteStructureChange();
    }
    // Nested canvases only: use our own sorting order instead of the parent canvas's.
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool on) {
        overrideSorting_ = on;
        Transform::NoteStructureChange();
    }

    bool isRootCanvas() const;
    Canvas* rootCanvas();

    // These re-fit the root box to the current screen first, so a resized window shows at once.
    float scaleFactor();  // screen pixels per canvas unit
    Vec2 size();          // the root box in canvas units
    Vec2 ScreenToCanvasPoint(Vec2 screen);  // both from the bottom-left corner
    Vec2 CanvasToScreenPoint(Vec2 canvasPoint);

    // Fits the root box to the screen (cheap when nothing changed). Children keep
    // their anchored positions, so stretched panels follow a new screen size.
    void Refresh();
    // The sorting order this canvas draws with: its own when root or overriding, else its parent canvas's.
    int EffectiveSortingOrder() const;

    void Awake() override;
    void OnEnable() override { Refresh(); }
    void Update() override { Refresh(); }

private:
    Vec2 referenceResolution_{1080.0f, 1920.0f};
    float match_ = 0.0f;
    bool expand_ = false;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    float scale_ = 1.0f;
};

}  // namespace engine
