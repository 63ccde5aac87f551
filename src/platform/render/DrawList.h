#pragma once
// What the UI pass drew in one frame, widget by widget in drawing order. The
// renderer fills one only on frames somebody asked for it (a screenshot being
// kept), so every other frame costs what it did. Rectangles are in framebuffer
// pixels from the top left, as in the picture read back and saved.
#include <string>
#include <vector>

#include "platform/math/MathTypes.h"

namespace engine {

struct PixelRect {
    float x = 0, y = 0, w = 0, h = 0;  // left, top, width, height

    float right() const { return x + w; }
    float bottom() const { return y + h; }
    bool empty() const { return !(w > 0.0f) || !(h > 0.0f); }
    float area() const { return empty() ? 0.0f : w * h; }
    PixelRect Intersect(const PixelRect& o) const;
    bool operator==(const PixelRect&) const = default;
};

struct DrawnWidget {
    std::string name;    // the object's name
    std::string path;    // names from the root canvas down, '/' between them
    std::string kind;    // "image", "text", "button", "toggle"
    int order = 0;       // index in the frame's drawing order
    PixelRect rect;      // what was drawn: an image's geometry, a text's box
    bool clipped = false;
    PixelRect clip;      // the mask it is drawn inside, when clipped
    Color color{1, 1, 1, 1};  // tint with the canvas groups' alpha multiplied in
    bool moving = false; // moved since the frame listed before (set by whoever keeps both)
    // Texts.
    std::string text;
    std::string font;    // family ("" the default face)
    int fontSize = 0;    // canvas units
    int pixelSize = 0;   // the size the label was drawn at (best fit may shrink it)
    PixelRect glyphs;    // the laid-out label
    // Images.
    std::string sprite;  // "" for a plain colour box
    PixelRect opaque;    // the part of the picture that covers what is under it (alpha >= 1/2)
    // A simple picture's opacity cell by cell: kOpaqueCells rows of kOpaqueCells digits,
    // the bottom row of the picture first, each the cell's mean alpha in ninths ('9'
    // solid, '0' clear); and where its corners land: pixel = uvToPixels * (u, v, 1), rows
    // of the 2x3 matrix one after the other. Empty for plain boxes, sliced and filled
    // pictures, and pictures solid all over: those are as opaque as their colour.
    static constexpr int kOpaqueCells = 32;
    std::string opaqueCells;
    float uvToPixels[6] = {0, 0, 0, 0, 0, 0};
    // How opaque the picture is over the pixel whose centre is (x, y), colour included;
    // 0 outside the part that covers and outside its mask.
    float OpacityAt(float x, float y) const;
};

struct DrawList {
    int width = 0, height = 0;  // framebuffer pixels
    std::vector<DrawnWidget> widgets;

    void Clear() {
        width = height = 0;
        widgets.clear();
    }
};

}  // namespace engine
