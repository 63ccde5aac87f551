#pragma once
// The size and density of the screen the game draws to. The desktop window
// sets it from its drawable size; headless runs keep the phone default.
namespace engine {

// How far each edge of the screen is covered by the system (a notch, rounded
// corners, a home bar), in pixels; nothing that must be seen or touched goes there.
struct ScreenInsets {
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    bool operator==(const ScreenInsets&) const = default;
};

class Screen {
public:
    static int width();   // pixels, at least 1; default 1080
    static int height();  // pixels, at least 1; default 1920
    static float dpi();   // dots per inch, > 0; default 420 (a common phone)

    // Sizes below 1 become 1, so nothing downstream divides by zero.
    static void SetSize(int width, int height);
    // Values that are not positive keep the previous density.
    static void SetDpi(float dpi);
    // The safe area's insets: the browser's CSS env(safe-area-inset-*), none on the desktop.
    static ScreenInsets safeAreaInsets();
    // Values that are not positive become 0.
    static void SetSafeAreaInsets(ScreenInsets insets);
    // Back to 1080 x 1920 at 420 dpi, no insets.
    static void Reset();
};

}  // namespace engine
