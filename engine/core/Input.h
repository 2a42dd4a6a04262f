#pragma once
// Touches, mouse and keys for one frame. Screen points are in pixels with the origin at the
// bottom-left and y up (the camera's ScreenToWorldPoint takes them as they are). The left mouse
// button is also reported as touch 0, so touch code works with the mouse in the window.
//
// Backends (SDL events, scripted touches in tests) call the Push* functions; the frame loop calls
// BeginFrame at the start of each frame (the Input phase), which turns last frame's Began/Ended
// into Stationary/removed and clears the per-frame key and button edges.
// The UI event system calls TakeTouch for a touch that started over a UI target: such a touch
// is hidden from the world for its whole life (TouchesForWorld / touchCountForWorld).
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase : uint8_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
    bool takenByUI = false;
};

enum class KeyCode : int32_t { None = 0, Escape = 27, Space = 32, Return = 13, Backspace = 8, F1 = 282 };

class Input {
public:
    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    // Touches that the UI has not taken.
    static int touchCountForWorld();
    static Touch GetTouchForWorld(int index);

    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();

    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    static Vector2 screenSize();

    // --- backend side
    static void BeginFrame();
    static void SetScreenSize(Vector2 size);
    static void PushMouseButton(int button, bool down, Vector2 position);
    static void PushMouseMove(Vector2 position);
    static void PushFinger(int fingerId, TouchPhase phase, Vector2 position);
    static void PushKey(KeyCode key, bool down);
    static void TakeTouch(int fingerId);
    static void Reset();
};

}  // namespace engine
