#pragma once
// Touches, the mouse and keys as seen by this frame.
//
// Everything the player does arrives as queued events (from the desktop window,
// or from a test) and is promoted into the frame's state when the engine begins
// a frame. Each finger shows at most one change per frame, so nothing is lost:
// a press and a release queued before the same frame give a Began frame and
// then an Ended frame; a key pressed and let go between two frames reads down in
// one frame and up in the next.
//
// The mouse is the touch screen seen as one pointer: its left button is held
// while any finger is, goes down when the first finger lands and up when the
// last one lifts (ended or canceled), and its position is the oldest finger's.
// The desktop window feeds its mouse as finger 0. Button 0 going up is the
// "pointer released" of the game code ("when the pointer is released in this
// frame"); widgets get their own pointer-up from the UI's event system.
#include <vector>

#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"
#include "platform/math/MathTypes.h"

namespace engine {

class Input {
public:
    // Fingers on the screen this frame, oldest first (Ended/Canceled ones for one frame).
    static int touchCount();
    // Out of range gives a touch with fingerId -1 and phase Canceled.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    // The touch of a finger this frame, or null.
    static const Touch* FindTouch(int fingerId);

    // Only button 0 exists; other buttons read as never pressed.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Screen pixels from the bottom-left: the oldest finger, else where the pointer was last seen.
    static Vec2 mousePosition();

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    // Feeding. Positions are screen pixels from the bottom-left. A press of a
    // finger that is already down moves it; a move of a finger that is up only
    // moves the hover pointer (finger 0); a release of a finger that is up is dropped.
    static void QueuePress(Vec2 position, int fingerId = 0);
    static void QueueMove(Vec2 position, int fingerId = 0);
    static void QueueRelease(Vec2 position, int fingerId = 0);
    // Every finger that is down reads Canceled in the next frame and is gone after;
    // queued finger events are dropped (the application is leaving the foreground).
    static void CancelAllTouches();
    static void QueueKeyDown(KeyCode key);
    static void QueueKeyUp(KeyCode key);
};

}  // namespace engine
