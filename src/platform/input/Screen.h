#pragma once
// The size and density of the screen the game draws to. The desktop window
// sets it from its drawable size; headless runs keep the phone default.
namespace engine {

class Screen {
public:
    static int width();   // pixels, at least 1; default 1080
    static int height();  // pixels, at least 1; default 1920
    static float dpi();   // dots per inch, > 0; default 420 (a common phone)

    // Sizes below 1 become 1, so nothing downstream divides by zero.
    static void SetSize(int width, int height);
    // Values that are not positive keep the previous density.
    static void SetDpi(float dpi);
    // Back to 1080 x 1920 at 420 dpi.
    static void Reset();
};

}  // namespace engine
