#pragma once
// Reads a screenshot with the draw list kept beside it (StateShots) and finds
// what makes a screen hard to read:
//   "overlap"     a text drawn over another text (not over a copy of itself
//                 nearly in place: one label drawn in layers, shadow and letters);
//   "covered"     a picture, opaque enough, drawn over part of a text (a text
//                 under one picture entirely is out of view, not a fault: the
//                 screen beneath a popup; nor are pictures that moved since
//                 the frame before, in flight over the screen);
//   "outside-box" glyphs running out of their text's box;
//   "off-screen"  glyphs running off the screen;
//   "contrast"    text against what is behind it in the picture below 4.5:1
//                 (3:1 for large text).
// Widgets drawn fully transparent, clipped away or entirely off the screen are
// not looked at.
//
// Contrast is measured on the picture's own pixels under the glyphs: the text
// colour (blended by its alpha over the backdrop) against the backdrop, by the
// relative luminance of sRGB. The backdrop is the median, by luminance, of the
// pixels in the glyph box that are far from the text colour (at least half as
// far as the farthest one): that leaves the letters and most of their smooth
// edges out, and the median is what most of the letters stand on. The darkest
// or lightest pixel would judge a text by a stray outline, sparkle or the edge
// of a neighbouring shape instead.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/DrawList.h"

namespace burl {

struct ScreenFault {
    std::string screen;  // the shot ("001840_Finish_OfferPanel")
    std::string widget;  // path of the text concerned
    std::string fault;   // "overlap", "covered", "outside-box", "off-screen", "contrast"
    std::string other;   // path of the widget over it, for "overlap" and "covered"
    double value = 0;    // pixels overlapped or outside, or the contrast ratio
    std::string detail;  // the numbers, for a reader
};

// RGBA from the top row, width * height * 4.
struct ScreenPicture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

struct ScreenCheckRules {
    double minContrast = 4.5;
    double minLargeContrast = 3.0;
    // Large text, in pixels at a screen this wide.
    float referenceWidth = 1080.0f;
    float largePixels = 24.0f;
    float largeBoldPixels = 18.66f;
    float minOpaqueAlpha = 0.5f;  // a picture at least this opaque hides what it covers
    float tolerancePixels = 1.0f;  // rounding: overlaps and overruns up to this are not faults
};

// WCAG 2 relative luminance of an sRGB colour (channels 0..1), and the ratio of two.
double RelativeLuminance(float r, float g, float b);
double ContrastRatio(double luminanceA, double luminanceB);

// Every fault on one screen, in drawing order of the texts concerned.
std::vector<ScreenFault> CheckScreen(const engine::DrawList& list, const ScreenPicture& picture,
                                     const std::string& screen, const ScreenCheckRules& rules = {});

// Every settled "*.png" of a folder with its ".json". A screen left before it settled,
// and the run's last frame, show a fade or a flight half-way and are passed over.
struct ShotFolderCheck {
    std::vector<ScreenFault> faults;
    std::vector<std::string> checked;    // the shots checked, by file name without ".png"
    std::vector<std::string> unsettled;  // the shots passed over
    std::string error;                   // shots that cannot be read ("" when none)
};
ShotFolderCheck CheckShotFolder(const std::string& folder, const ScreenCheckRules& rules = {});

// One line: screen, widget, fault and numbers.
std::string Describe(const ScreenFault& fault);

}  // namespace burl
