/*
 * Layout arithmetic for labels that knows no font: widths and fit come from functions the caller
 * passes in. SizeForWidestWord is meant to run first, then BalancedWrapWidth at that size, which
 * calls WrapLines repeatedly to find the width for the final WrapLines.
 */
#include "platform/text/TextRasterizer.h"

#include <algorithm>
#include <cmath>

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
            // The first word of a line is taken whatever its width, so an overlong word never
            // leaves an empty line before it.
            if (!line.empty() && widthOf(candidate) > static_cast<float>(wrapWidth)) {
                lines.push_back(line);
                line = w;
            } else {
                line = std::move(candidate);
            }
        };
        for (char32_t c : p) {
            if (c == U' ') {
                // Leading, trailing and repeated spaces vanish here, while the unwrapped path
                // above keeps them.
                if (!word.empty()) place(word);
                word.clear();
            } else {
                word.push_back(c);
            }
        }
        if (!word.empty()) place(word);
        // Pushed even when empty, so blank lines survive: "a\n\nb" gives three lines.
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

float TextRasterizer::WidestWord(const std::u32string& text,
                                 const std::function<float(const std::u32string&)>& widthOf) {
    float widest = 0.0f;
    std::u32string word;
    auto flush = [&] {
        if (!word.empty()) widest = std::max(widest, widthOf(word));
        word.clear();
    };
    for (char32_t c : text) {
        if (c == U' ' || c == U'\n') flush();
        else word.push_back(c);
    }
    flush();
    return widest;
}

int TextRasterizer::BalancedWrapWidth(const std::u32string& text, int wrapWidth, bool overflow,
                                      const std::function<float(const std::u32string&)>& widthOf) {
    if (overflow || wrapWidth <= 0) return wrapWidth;
    const std::size_t lines = WrapLines(text, wrapWidth, overflow, widthOf).size();
    if (lines <= 1) return wrapWidth;
    // Fewer lines never come from a narrower width, so the narrowest width that still
    // gives this many lines is found by halving the range.
    int low = std::min(wrapWidth, static_cast<int>(std::ceil(WidestWord(text, widthOf))));
    // high always keeps the line count. Words 60, 20 and 20 with spaces of 5 wrap at 90 into lines
    // of 85 and 20; the search goes 75, 67, 63, 61, 60 and ends with lines of 60 and 45.
    int high = wrapWidth;
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (WrapLines(text, mid, overflow, widthOf).size() <= lines) high = mid;
        else low = mid + 1;
    }
    return high;
}

int TextRasterizer::SizeForWidestWord(int pixelSize, int wrapWidth, bool overflow,
                                      const std::function<bool(int)>& sizeFits) {
    if (overflow || wrapWidth <= 0) return pixelSize;
    // Sizes shrink by a tenth, rounded down: 40 tries 36, 32, 28 and 25, then stops at 24. That
    // last size is returned without asking sizeFits, so a word may still be too wide.
    const int floor = std::max(1, pixelSize * 3 / 5);
    int size = pixelSize;
    while (size > floor && !sizeFits(size)) size = std::max(floor, size * 9 / 10);
    return size;
}

}  // namespace engine
