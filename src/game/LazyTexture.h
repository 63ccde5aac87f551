#pragma once
// A picture that is drawn the first time anyone asks for it and kept from then
// on. Copies share it: every copy of a level hands out the same texture, and
// the sprite library can hand it out under its name too. It reads like the
// shared pointer it replaces (get, ->, *, a test for null), each of which
// draws the picture if it was not drawn yet.
#include <cstddef>
#include <functional>
#include <memory>

namespace engine {
class Texture2D;
}

class LazyTexture {
public:
    using Draw = std::function<std::shared_ptr<engine::Texture2D>()>;

    LazyTexture() = default;
    explicit LazyTexture(Draw draw);

    // The picture, drawn now if it was not yet; null when there is nothing to draw.
    const std::shared_ptr<engine::Texture2D>& shared() const;
    engine::Texture2D* get() const { return shared().get(); }
    engine::Texture2D* operator->() const { return get(); }
    engine::Texture2D& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(const LazyTexture& picture, std::nullptr_t) { return !picture; }
    // Whether the picture has been drawn (asking does not draw it).
    bool drawn() const;
    // Lets the picture go (its pixels are freed once nobody else holds it);
    // the next request draws it again.
    void Release() const;

private:
    struct Cell {
        Draw draw;  // kept, to draw again after a release
        std::shared_ptr<engine::Texture2D> texture;
        bool drawing = false;
    };
    std::shared_ptr<Cell> cell_;
};
