/*
 * Breaks a label's text into the lines to be drawn. The text is cut into paragraphs at line
 * breaks, and each paragraph is filled greedily, word by word, until the next word would pass the
 * width limit. Widths come from the caller's function, so the wrapping depends on no font library.
 */
#include "platform/text/TextRasterizer.h"

namespace engine {

std::vector<std::u32string> TextRasterizer::WrapLines(const std::u32string& text, int wrapWidth, bool overflow,
                                                      const std::function<float(const std::u32string&)>& widthOf) {
    std::vector<std::u32string> lines;
    auto flushParagraph = [&](const std::u32string& p) {
        if (overflow || wrapWidth <= 0) {
            lines.push_back(p);
            return;
        }
        std::u32string line, word;
        auto place = [&](const std::u32string& w) {
            std::u32string candidate = line.empty() ? w : line + U" " + w;
            // An empty line takes its word unmeasured, so an overlong word does not leave a blank
            // line before it.
            if (!line.empty() && widthOf(candidate) > static_cast<float>(wrapWidth)) {
                lines.push_back(line);
                line = w;
            } else {
                line = std::move(candidate);
            }
        };
        for (char32_t c : p) {
            if (c == U' ') {
                if (!word.empty()) place(word);
                word.clear();
            } else {
                word.push_back(c);
            }
        }
        if (!word.empty()) place(word);
        // Pushed even without a word, so blank lines survive: "a\n\nb" gives three lines.
        lines.push_back(line);
    };
    std::u32string paragraph;
    for (char32_t c : text) {
        if (c == U'\n') {
            flushParagraph(paragraph);
            paragraph.clear();
        } else {
            paragraph.push_back(c);
        }
    }
    flushParagraph(paragraph);
    return lines;
}

}  // namespace engine
