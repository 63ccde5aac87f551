#pragma once
// A label. The renderer lays the glyphs out inside the box by the alignment.
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"

namespace engine {

class Text : public Graphic {
public:
    const std::string& text() const { return text_; }  // UTF-8
    void SetText(std::string text) { text_ = std::move(text); }
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size < 1 ? 1 : size; }  // canvas units, at least 1
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }
    // Font family by name ("" the default face). The renderer falls back to a face that
    // has the glyph for characters the chosen one lacks.
    const std::string& font() const { return font_; }
    void SetFont(std::string name) { font_ = std::move(name); }
    // Overflow: one line per line break, running past the box sideways instead of wrapping.
    bool horizontalOverflow() const { return horizontalOverflow_; }
    void SetHorizontalOverflow(bool on) { horizontalOverflow_ = on; }
    // Best fit: the size may shrink so the text fits its box, never above this (0: off).
    int resizeTextMaxSize() const { return resizeTextMaxSize_; }
    void SetResizeTextMaxSize(int size) { resizeTextMaxSize_ = size < 0 ? 0 : size; }

private:
    std::string text_;
    int fontSize_ = 36;
    TextAnchor alignment_ = TextAnchor::MiddleCenter;
    std::string font_;
    bool horizontalOverflow_ = false;
    int resizeTextMaxSize_ = 0;
};

}  // namespace engine
