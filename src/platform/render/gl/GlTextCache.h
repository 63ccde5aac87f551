#pragma once
// Labels rendered to GL textures with SDL2_ttf. A label is rasterised once
// per (text, pixel size, wrap width, alignment) and kept while it is drawn;
// labels nobody drew for a second or so are dropped, so a ticking counter
// does not pile up textures.
#include <map>
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class GlTextCache {
public:
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    explicit GlTextCache(std::string fontPath = kDefaultFont);
    ~GlTextCache();
    GlTextCache(const GlTextCache&) = delete;
    GlTextCache& operator=(const GlTextCache&) = delete;

    // White glyphs on transparent; rows stored top line first.
    struct Label {
        unsigned texture = 0;
        int width = 0;   // pixels
        int height = 0;  // pixels
        long long lastUsed = 0;
    };
    // align: 0 left, 1 centre, 2 right (of wrapped lines). wrapWidth 0 wraps only at
    // line breaks. Null for empty text or when the font cannot be opened.
    const Label* Get(const std::string& text, int pixelSize, int wrapWidth, int align);

    // Once per frame: forgets labels unused for a while.
    void EndFrame();
    int size() const { return static_cast<int>(labels_.size()); }

private:
    TTF_Font* Font(int pixelSize);

    std::string fontPath_;
    bool ttfReady_ = false;
    bool failed_ = false;  // the font could not be opened; said once
    std::map<int, TTF_Font*> fonts_;
    std::map<std::string, Label> labels_;
    long long frame_ = 0;
};

}  // namespace engine
