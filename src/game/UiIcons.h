#pragma once
// The icons beside the words of the menu's main buttons: play, the colour
// shop and the store. Drawn from shapes in the style of the other button
// icons (a coloured disc with a light sign on it), registered in GameSprites
// as makers, so each is drawn the first time a screen shows it.
#include <memory>
#include <string>

namespace engine {
class Texture2D;
}

class UiIcons {
public:
    static constexpr int kSize = 128;  // pixels a side: drawn larger than any button shows them
    static constexpr const char* kPlay = "IconPlay";
    static constexpr const char* kColours = "IconColours";
    static constexpr const char* kStore = "IconStore";

    // Registers a maker for each icon not registered yet.
    static void RegisterAll();
    // Draws one by name; null for a name that is not one of these.
    static std::shared_ptr<engine::Texture2D> Draw(const std::string& name);
};
