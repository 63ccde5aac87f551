#include "platform/text/BidiText.h"

#include <vector>

#include <fribidi.h>

#include "platform/text/Utf8.h"

namespace engine {
namespace {
std::u32string ShapeLine(const std::u32string& line) {
    if (line.empty()) return line;
    std::vector<FriBidiChar> logical(line.begin(), line.end());
    std::vector<FriBidiChar> visual(logical.size() + 1, 0);
    FriBidiParType base = FRIBIDI_PAR_RTL;
    // Shaping joins the letters into presentation forms (and ligatures such as lam-alef,
    // which can make the line shorter); reordering turns it into display order.
    FriBidiLevel ok = fribidi_log2vis(logical.data(), static_cast<FriBidiStrIndex>(logical.size()), &base,
                                      visual.data(), nullptr, nullptr, nullptr);
    if (!ok) return line;
    std::u32string out;
    for (size_t i = 0; i < logical.size(); ++i) {
        char32_t c = visual[i];
        if (c == 0 || c == 0xFEFF) continue;  // a ligature's removed half
        out.push_back(c);
    }
    return out;
}
}  // namespace

bool BidiText::Available() { return true; }

std::string BidiText::ShapeArabicForDisplay(const std::string& utf8) {
    return U32ToUtf8(MapLines(Utf8ToU32(utf8), ShapeLine));
}

}  // namespace engine
