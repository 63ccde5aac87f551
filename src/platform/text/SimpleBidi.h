#pragma once
// Right-to-left lines without a bidi library, for the browser build (where
// FriBidi cannot be had): Arabic letters are joined into their presentation
// forms (with the lam-alef ligatures), and the line is put in display order
// for a right-to-left paragraph: runs of Arabic or Hebrew read right to left,
// runs of Latin text and numbers keep their own order, spaces and punctuation
// between two runs of one direction take that direction and otherwise the
// paragraph's, and brackets in right-to-left runs are mirrored.
//
// What it cannot do (FriBidi can): explicit embeddings, isolates and marks
// (LRE, RLI, LRM ...), Arabic letters outside the basic, Persian and Urdu
// set, and the finer rules for numbers next to Arabic letters.
#include <string>

namespace engine {

class SimpleBidi {
public:
    // One or more lines of UTF-8 in logical order -> visual order, shaped; each line on its own.
    static std::string ShapeArabicForDisplay(const std::string& utf8);
    static std::u32string ShapeLine(const std::u32string& line);
};

}  // namespace engine
