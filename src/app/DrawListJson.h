#pragma once
// A frame's draw list as the JSON written beside each screenshot, and read
// back by the screen checker:
//   {"screen": "Menu_MenuPanel", "frame": 92, "settled": true, "width": 540, "height": 960,
//    "widgets": [{"order": 0, "name": "Title", "path": "Canvas/MenuPanel/Title",
//                 "kind": "text", "rect": [x, y, w, h], "color": [r, g, b, a],
//                 "text": "...", "fontSize": 64, "pixelSize": 32,
//                 "box": [x, y, w, h], "glyphs": [x, y, w, h]}, ...]}
// Rectangles are framebuffer pixels from the top left; colours 0..1 with the
// canvas groups' alpha in a. Texts add "box" (same as "rect") and "glyphs";
// pictures add "sprite" and "opaque" (and, for a picture with see-through parts,
// "opaqueCells" and "uvToPixels", see DrawnWidget); widgets inside a mask add "clip", and
// widgets that moved since the frame before ("in flight") "moving": true.
#include <string>

#include "platform/render/DrawList.h"

namespace burl {

// settled: the screen had stopped moving (not a screen left mid-way, nor the run's end).
std::string DrawListToJson(const engine::DrawList& list, const std::string& screen, long long frame,
                           bool settled = true);
// False (with the reason in error) for a text that is not such a list.
bool DrawListFromJson(const std::string& text, engine::DrawList& list, std::string& screen, std::string& error,
                      bool* settled = nullptr);

}  // namespace burl
