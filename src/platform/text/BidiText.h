#pragma once
// Right-to-left text for a renderer that only lays glyphs out left to right:
// Arabic letters are joined into their contextual presentation forms and the
// line is reordered into display order (GNU FriBidi does both).
#include <string>

namespace engine {

class BidiText {
public:
    // One line of UTF-8 in logical order -> the same line in visual order,
    // shaped. Line breaks are kept: each line is handled on its own.
    static std::string ShapeArabicForDisplay(const std::string& utf8);
    // Whether the shaping library is built in (false: text is returned unchanged).
    static bool Available();
};

}  // namespace engine
