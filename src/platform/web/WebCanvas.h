#pragma once
// The page's canvas as the game's screen: a WebGL2 context (OpenGL ES 3.0 to
// the renderer), its size, and the browser events that become engine input
// and lifecycle calls:
//   - the page's style keeps the canvas in portrait 9:16, as large as the
//     window allows, letterboxed; its pixels follow its size on screen times
//     the device pixel ratio, up to the 1080 x 1920 the screens are made for;
//   - each touch is a finger, ids from 1 up, reused once lifted; a cancelled
//     touch cancels every finger (the browser took the gesture);
//   - the left mouse button is finger 0 (press, move while held, release, also
//     when released outside the canvas); moving without a button only moves
//     the pointer;
//   - keys the game reads become KeyCode presses (auto-repeat dropped);
//   - the page becoming hidden (another tab, the phone's home button) pauses
//     the engine, cancels the fingers and flushes the preferences; showing it
//     again resumes; leaving the page flushes the preferences.
#include <string>

#include "platform/input/FingerIds.h"
#include "platform/input/KeyCode.h"
#include "platform/math/MathTypes.h"

namespace engine {

class Engine;

class WebCanvas {
public:
    static constexpr int kMaxWidth = 1080;   // pixels the screens are made for
    static constexpr int kMaxHeight = 1920;

    explicit WebCanvas(std::string selector = "#canvas");
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    // False (with the reason in error()) when the browser gives no WebGL2 context.
    bool Open();
    const std::string& error() const { return error_; }
    const std::string& contextVersion() const { return contextVersion_; }

    // Starts turning the page's events into input for this engine.
    void Attach(Engine& engine);
    // Keeps the canvas's pixels and engine::Screen at the canvas's size on screen.
    void UpdateSize();
    int drawableWidth() const { return width_; }
    int drawableHeight() const { return height_; }
    // Whether the page came back or was resized since the last call (draw the next frame).
    bool TakeExposed() {
        const bool was = exposed_;
        exposed_ = false;
        return was;
    }

    // A point in page coordinates (CSS pixels from the window's top-left) in
    // screen pixels from the canvas's bottom-left.
    Vec2 ClientToScreen(double clientX, double clientY) const;
    static KeyCode TranslateKey(const std::string& key);

    // The event handlers (public for the C callbacks).
    void OnTouch(int type, int count, const long* ids, const double* xs, const double* ys, const int* changed);
    void OnMouse(int type, int button, double clientX, double clientY);
    bool OnKey(bool down, const std::string& key, bool repeat);
    void OnVisibility(bool hidden);
    void OnLeave();

private:
    // Hands the page's input and lifecycle events to this canvas, or takes them back.
    void Listen(bool on);

    std::string selector_;
    std::string error_;
    std::string contextVersion_;
    int context_ = 0;
    Engine* engine_ = nullptr;
    int width_ = 0, height_ = 0;
    double cssWidth_ = 0.0, cssHeight_ = 0.0, ratio_ = 0.0;
    double cssInsets_[4] = {-1, -1, -1, -1};  // the safe area's, CSS pixels: left, top, right, bottom
    bool mouseHeld_ = false;
    bool exposed_ = false;
    FingerIds fingers_;  // browser touch ids
};

}  // namespace engine
