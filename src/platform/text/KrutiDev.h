#pragma once
// Hindi in the legacy Kruti Dev 010 font encoding. Kruti Dev text is Latin
// code points that a Kruti Dev face draws as Devanagari glyphs, in visual
// order: the short-i sign comes before its consonant and the reph after its
// syllable. FromUnicode converts Unicode Devanagari to that encoding by the
// usual Unicode-to-Kruti-Dev table; ToUnicode reverses it, which is how the
// renderer draws Kruti Dev text with a Unicode Devanagari face.
#include <string>

namespace engine {

class KrutiDev {
public:
    static std::string FromUnicode(const std::string& utf8);
    static std::string ToUnicode(const std::string& krutiDev);
};

}  // namespace engine
